/*
 * Keeps the registered roots and re-translates their texts whenever the active language or the
 * translation table changes. Every path ends in `retranslate`. It maps each shown text back to
 * Portuguese under the language it was shown in, then forward to the target language, for the root
 * and everything it owns, and writes back only the texts that changed. Entries whose Ref has
 * become null, that is destroyed components, are dropped before each full pass.
 */
#include "platform/i18n/LanguageDispatcher.h"

#include <algorithm>

#include "platform/ui/Form.h"

namespace apuracao::i18n {

LanguageDispatcher::LanguageDispatcher(ui::Component& owner, std::string name)
    : Component(&owner, std::move(name)), translations_(builtInTranslations()) {}

LanguageDispatcher::LanguageDispatcher() : Component(nullptr, "siLangDispatcher"), translations_(builtInTranslations()) {}

void LanguageDispatcher::setActiveLanguage(Language language) {
  // Switching to the language already active makes no pass. Texts that code changed since the last
  // pass are handled by `translateNow`.
  if (language == active_) return;
  Language from = active_;
  active_ = language;
  std::erase_if(registered_, [](const Registered& r) { return !r.root; });
  // The loop runs over a copy, so it is not disturbed if `registered_` changes while texts are
  // being set.
  for (const Registered& entry : std::vector<Registered>(registered_)) retranslate(entry, from, active_);
}

void LanguageDispatcher::loadFile(const std::string& path) {
  // The file is loaded into a copy, so a throw leaves both `translations_` and the shown texts
  // untouched.
  Translations updated = translations_;
  updated.loadFile(path);
  // Shown texts are mapped back with the table that produced them, forward with the new one.
  std::erase_if(registered_, [](const Registered& r) { return !r.root; });
  // There are two passes. First the old table maps the shown texts back to Portuguese, then the
  // new table maps them forward. Example: "&New" shown in English becomes "&Novo", then "&Create"
  // from the loaded file.
  for (const Registered& entry : registered_) retranslate(entry, active_, Language::Portuguese);
  translations_ = std::move(updated);
  for (const Registered& entry : registered_) retranslate(entry, Language::Portuguese, active_);
}

void LanguageDispatcher::registerComponent(ui::Component& root, std::string scope) {
  if (scope.empty())
    if (auto* form = dynamic_cast<ui::Form*>(&root)) scope = form->className();
  auto it = std::ranges::find_if(registered_, [&](const Registered& r) { return r.root.get() == &root; });
  // Registering the same root again only replaces its scope and adds no duplicate entry.
  if (it == registered_.end()) registered_.push_back({&root, scope});
  else it->scope = scope;
  // The root is read as showing Portuguese. `portugueseOf` with Portuguese returns each text
  // unchanged.
  retranslate({&root, scope}, Language::Portuguese, active_);
}

void LanguageDispatcher::unregisterComponent(ui::Component& root) {
  std::erase_if(registered_, [&](const Registered& r) { return !r.root || r.root.get() == &root; });
}

void LanguageDispatcher::translateNow(ui::Component& root) {
  auto it = std::ranges::find_if(registered_, [&](const Registered& r) { return r.root.get() == &root; });
  // With from and to both set to the active language, texts already translated map to themselves,
  // while Portuguese texts that code wrote since are translated.
  if (it != registered_.end()) retranslate(*it, active_, active_);
}

std::string LanguageDispatcher::text(std::string_view portuguese) const {
  return translations_.translate(portuguese, active_);
}

void LanguageDispatcher::retranslate(const Registered& entry, Language from, Language to) const {
  if (!entry.root) return;
  auto apply = [&](ui::Component& c) {
    std::vector<std::string> texts = c.texts();
    if (texts.empty()) return;
    bool changed = false;
    for (std::string& t : texts) {
      // Example: the shown text "&Nuevo" with `from` Spanish maps back to "&Novo", then forward to
      // "&New" when `to` is English.
      std::string next = translations_.translate(translations_.portugueseOf(t, from, entry.scope), to, entry.scope);
      if (next != t) {
        t = std::move(next);
        changed = true;
      }
    }
    if (changed) c.setTexts(texts);
  };
  apply(*entry.root);
  entry.root->forEachOwned(apply);
}

}  // namespace apuracao::i18n
