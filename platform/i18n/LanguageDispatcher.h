// The language dispatcher (`siLangDispatcher_Main`): the active language and
// the forms and data modules whose texts follow it.
//
// A registered component and everything it owns show their texts (captions,
// hints, list items, menu items, column captions: Component::texts) in the
// active language; registering translates at once, switching re-translates
// every registered component. The code keeps writing Portuguese: texts it sets
// later follow at the next switch, or at once through translateNow; messages
// it shows go through text().
//
// Translation is keyed by the Portuguese text: a shown text is first mapped
// back to its Portuguese original (a text that is no known translation counts
// as Portuguese), then forward to the new language. Nothing is remembered per
// component, so components created or changed at any time translate the same.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/i18n/Language.h"
#include "platform/i18n/Translations.h"
#include "platform/ui/Component.h"

namespace apuracao::i18n {

class LanguageDispatcher : public ui::Component {
 public:
  // Starts with the built-in translations and Portuguese active.
  LanguageDispatcher(ui::Component& owner, std::string name);
  LanguageDispatcher();  // without an owner (tests, tools)

  [[nodiscard]] Language activeLanguage() const { return active_; }
  // 1..3; anything else selects Portuguese.
  void setActiveLanguage(int number) { setActiveLanguage(languageFromNumber(number)); }
  void setActiveLanguage(Language language);

  // Adds the entries of a translation file (they win over the built-in ones)
  // and re-translates what is registered.
  void loadFile(const std::string& path);
  [[nodiscard]] const Translations& translations() const { return translations_; }

  // scope: the translation scope of the component's entries; empty takes the
  // form's class name for a form, else "*" only.
  void registerComponent(ui::Component& root, std::string scope = {});
  void unregisterComponent(ui::Component& root);
  // Re-translates one registered component now (after code changed its texts).
  void translateNow(ui::Component& root);

  // A message text in the active language.
  [[nodiscard]] std::string text(std::string_view portuguese) const;

 private:
  struct Registered {
    ui::Ref<ui::Component> root;
    std::string scope;
  };
  void retranslate(const Registered& entry, Language from, Language to) const;

  Translations translations_;
  Language active_ = Language::Portuguese;
  std::vector<Registered> registered_;
};

}  // namespace apuracao::i18n
