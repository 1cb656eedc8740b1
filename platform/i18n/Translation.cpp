/*
 * Finds the language dispatcher through the component's application and uses it for message texts.
 * When there is no dispatcher, the Portuguese text is returned unchanged.
 */
#include "platform/i18n/Translation.h"

#include "platform/i18n/LanguageDispatcher.h"
#include "platform/ui/Application.h"

namespace apuracao::i18n {

LanguageDispatcher* languageDispatcherOf(const ui::Component& component) {
  return ui::moduleObject<LanguageDispatcher>(ui::applicationOf(component));
}

std::string translatedText(const ui::Component& component, std::string_view portuguese) {
  if (const LanguageDispatcher* dispatcher = languageDispatcherOf(component)) return dispatcher->text(portuguese);
  return std::string(portuguese);
}

}  // namespace apuracao::i18n
