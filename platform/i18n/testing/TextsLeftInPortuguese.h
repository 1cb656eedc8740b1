// For tests of a window's languages: the texts it still shows in Portuguese
// when another language is active. Texts are compared with the same texts in
// Portuguese, component by component, so nothing needs listing twice.
#pragma once

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "platform/i18n/LanguageDispatcher.h"
#include "platform/ui/Component.h"

namespace apuracao::i18n::testing {

// Every text of `root` and of what it owns, in a fixed order, each as "component: text".
inline std::vector<std::string> shownTexts(const ui::Component& root) {
  std::vector<std::string> shown;
  auto collect = [&](const ui::Component& c) {
    for (const std::string& text : c.texts()) shown.push_back(c.name() + ": " + text);
  };
  collect(root);
  root.forEachOwned(collect);
  return shown;
}

// The texts of `root` that read the same in `language` as in Portuguese, as
// "component: text"; texts without a letter and those in `shared` (names,
// codes, words both languages spell alike) do not count. The dispatcher is
// left on `language`.
inline std::vector<std::string> textsLeftInPortuguese(LanguageDispatcher& dispatcher, const ui::Component& root,
                                                      Language language, const std::set<std::string>& shared) {
  dispatcher.setActiveLanguage(language);
  const std::vector<std::string> translated = shownTexts(root);
  dispatcher.setActiveLanguage(Language::Portuguese);
  const std::vector<std::string> portuguese = shownTexts(root);
  dispatcher.setActiveLanguage(language);
  std::vector<std::string> left;
  if (translated.size() != portuguese.size()) left.emplace_back("(the number of texts changed with the language)");
  for (std::size_t i = 0; i < std::min(translated.size(), portuguese.size()); ++i) {
    if (translated[i] != portuguese[i]) continue;
    const std::string text = portuguese[i].substr(portuguese[i].find(": ") + 2);
    const bool hasLetter = std::ranges::any_of(text, [](unsigned char ch) { return std::isalpha(ch) != 0; });
    if (hasLetter && !shared.contains(text)) left.push_back(portuguese[i]);
  }
  return left;
}

}  // namespace apuracao::i18n::testing
