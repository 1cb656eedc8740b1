// Translator of the window toolkit's own texts (button captions of its
// dialogs, grid menus, ...), `cxLocalizer` of the session data module.
//
// Its file is an INI text: each section is one language, in file order
// (language numbers count from 0); each line NAME=TEXT gives the text of one
// of the toolkit's resource names (quotes around TEXT are dropped). Lines
// starting with ";" or "#" are comments. The translator is inactive until
// switched on; while inactive, or for a name the language lacks, the
// toolkit keeps its own text.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace apuracao::data {

class ToolkitLocalizer {
 public:
  // Replaces the languages with those of the file; throws std::runtime_error when it cannot be read.
  void loadFromFile(const std::filesystem::path& path);

  [[nodiscard]] std::size_t languageCount() const { return languages_.size(); }
  [[nodiscard]] const std::string& languageName(std::size_t index) const { return languages_.at(index).name; }

  // Selects language `index`, or the highest available one when there are fewer.
  void selectLanguage(std::size_t index);
  [[nodiscard]] std::optional<std::size_t> selectedLanguage() const { return selected_; }

  void setActive(bool active) { active_ = active; }
  [[nodiscard]] bool active() const { return active_; }

  // The text for a resource name, or `original` when there is none to use.
  [[nodiscard]] std::string translate(std::string_view name, std::string_view original) const;

 private:
  struct Language {
    std::string name;
    std::map<std::string, std::string, std::less<>> texts;
  };
  std::vector<Language> languages_;
  std::optional<std::size_t> selected_;
  bool active_ = false;
};

}  // namespace apuracao::data
