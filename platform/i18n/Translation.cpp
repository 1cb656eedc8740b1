#include "platform/i18n/Translation.h"

#include "platform/i18n/LanguageDispatcher.h"
#include "platform/ui/Application.h"

namespace apuracao::i18n {

LanguageDispatcher* languageDispatcherOf(const ui::Component& component) {
  for (ui::Component* c : ui::applicationOf(component).components())
    if (auto* dispatcher = dynamic_cast<LanguageDispatcher*>(c)) return dispatcher;
  return nullptr;
}

std::string translatedText(const ui::Component& component, std::string_view portuguese) {
  if (const LanguageDispatcher* dispatcher = languageDispatcherOf(component)) return dispatcher->text(portuguese);
  return std::string(portuguese);
}

}  // namespace apuracao::i18n
