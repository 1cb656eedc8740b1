/*
 * Reads the INI file line by line into a fresh list of languages, each a name plus a map from
 * resource name to text, and swaps the list in whole. A language must then be selected and the
 * translator switched on before translate returns anything but the original text.
 */
#include "data/ToolkitLocalizer.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "platform/db/Text.h"

namespace apuracao::data {
namespace {

std::string_view blankTrimmed(std::string_view text) { return db::trimmed(text, " \t\r"); }

}  // namespace

void ToolkitLocalizer::loadFromFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read the translation file \"" + path.string() + "\"");
  std::vector<Language> languages;
  std::string raw;
  bool firstLine = true;
  while (std::getline(file, raw)) {
    std::string_view line = raw;
    // Only the first line may carry the UTF-8 byte-order mark; trimming "\r" as a blank also
    // accepts CRLF line ends.
    if (firstLine && line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);  // byte-order mark
    firstLine = false;
    line = blankTrimmed(line);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[' && line.back() == ']') {
      languages.push_back({std::string(blankTrimmed(line.substr(1, line.size() - 2))), {}});
      continue;
    }
    const auto equals = line.find('=');
    // Pairs before the first section and lines without "=" are skipped.
    if (languages.empty() || equals == std::string_view::npos) continue;
    std::string_view text = blankTrimmed(line.substr(equals + 1));
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    // A name repeated within a section keeps its last text.
    languages.back().texts.insert_or_assign(std::string(blankTrimmed(line.substr(0, equals))), std::string(text));
  }
  languages_ = std::move(languages);
  // The old selection is dropped because its index may not exist in the new list.
  selected_.reset();
}

void ToolkitLocalizer::selectLanguage(std::size_t index) {
  if (languages_.empty()) {
    selected_.reset();
    return;
  }
  // The index is clamped: with 3 languages, index 7 selects language 2.
  selected_ = std::min(index, languages_.size() - 1);
}

std::string ToolkitLocalizer::translate(std::string_view name, std::string_view original) const {
  if (!active_ || !selected_) return std::string(original);
  const auto& texts = languages_[*selected_].texts;
  // The map's transparent comparator lets the string_view be looked up without building a string.
  const auto it = texts.find(name);
  return it == texts.end() ? std::string(original) : it->second;
}

}  // namespace apuracao::data
