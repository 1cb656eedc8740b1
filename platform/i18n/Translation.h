// How a component reaches the language dispatcher: the module-wide dispatcher
// is a component owned by the application; windows register with it when
// created and show their messages through it. Without a dispatcher (tools,
// most tests) everything stays Portuguese.
#pragma once

#include <string>
#include <string_view>

namespace apuracao::ui {
class Component;
}

namespace apuracao::i18n {

class LanguageDispatcher;

// The first language dispatcher owned by the component's application, or nullptr.
LanguageDispatcher* languageDispatcherOf(const ui::Component& component);

// A message text in the active language.
std::string translatedText(const ui::Component& component, std::string_view portuguese);

}  // namespace apuracao::i18n
