// The table of translated texts, keyed by the Portuguese text.
//
// File format (UTF-8, one entry a line, cells separated by tabs):
//
//   # comment
//   scope <TAB> Portuguese <TAB> Spanish <TAB> English
//
// scope "*" applies everywhere; any other scope (a form's class name, such as
// "TF_Print_Form5") applies only to the components registered under it and
// wins over "*". An empty cell means "no translation": the Portuguese text
// stays. In cells, "\t", "\n", "\r" and "\\" stand for a tab, a line break, a carriage return and a
// backslash. Later entries replace earlier ones with the same scope and key.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/i18n/Language.h"

namespace apuracao::i18n {

class Translations {
 public:
  // Adds the entries of a file's text; throws std::invalid_argument naming the
  // source and line of a malformed line.
  void parse(std::string_view text, std::string_view sourceName);
  // Reads and parses a file; throws std::runtime_error when it cannot be read.
  void loadFile(const std::string& path);
  void add(std::string scope, std::string portuguese, std::string spanish, std::string english);

  // The text in `language`; the Portuguese text itself when there is no translation.
  [[nodiscard]] std::string translate(std::string_view portuguese, Language language, std::string_view scope = {}) const;
  // The Portuguese text behind a text shown in `language`; the text itself when it is no known translation.
  [[nodiscard]] std::string portugueseOf(std::string_view shown, Language language, std::string_view scope = {}) const;
  [[nodiscard]] std::size_t size() const { return entries_.size(); }

 private:
  struct Texts {
    std::string spanish;
    std::string english;
  };
  using Key = std::pair<std::string, std::string>;  // scope, Portuguese
  [[nodiscard]] const Texts* find(std::string_view scope, std::string_view portuguese) const;

  std::map<Key, Texts, std::less<>> entries_;
  // (scope, language, shown text) → Portuguese
  std::map<std::pair<std::pair<std::string, int>, std::string>, std::string, std::less<>> reverse_;
};

// The translations shipped with the module (platform/i18n/translations/*.tsv).
const Translations& builtInTranslations();

}  // namespace apuracao::i18n
