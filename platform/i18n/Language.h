// The user-interface languages: 1 Portuguese (the texts the code holds),
// 2 Spanish, 3 English.
#pragma once

#include <string_view>

namespace apuracao::i18n {

enum class Language { Portuguese = 1, Spanish = 2, English = 3 };

// 1..3 name a language; anything else gives Portuguese.
constexpr Language languageFromNumber(int number) {
  return (number >= 1 && number <= 3) ? static_cast<Language>(number) : Language::Portuguese;
}

constexpr std::string_view languageName(Language language) {
  switch (language) {
    case Language::Portuguese: return "Portuguese";
    case Language::Spanish: return "Spanish";
    case Language::English: return "English";
  }
  return "Portuguese";
}

}  // namespace apuracao::i18n
