/*
 * Parses tab-separated translation text into two maps. `entries_` goes from (scope, Portuguese) to
 * the Spanish and English texts, and `reverse_` goes from (scope, language, shown text) back to
 * Portuguese. `add` fills both maps. `translate` looks up forward and `portugueseOf` looks up
 * backward; each tries the given scope before "*" and falls back to the text it was given.
 * `loadFile` reads a whole file and hands it to `parse`, which checks each line before adding it.
 */
#include "platform/i18n/Translations.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace apuracao::i18n {

namespace {
constexpr std::string_view kEverywhere = "*";

std::string unescape(std::string_view cell, std::string_view sourceName, int line) {
  std::string out;
  for (std::size_t i = 0; i < cell.size(); ++i) {
    if (cell[i] != '\\') {
      out += cell[i];
      continue;
    }
    // A backslash at the end of a cell has nothing to escape, so a cell ending in `ab\` throws
    // with the source and line.
    if (++i == cell.size())
      throw std::invalid_argument(std::string(sourceName) + ":" + std::to_string(line) + ": a cell ends with a backslash");
    switch (cell[i]) {
      case 't': out += '\t'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case '\\': out += '\\'; break;
      default:
        // Any other escaped character is rejected. For example, `bad\q` fails, and the message
        // carries the source and line number.
        throw std::invalid_argument(std::string(sourceName) + ":" + std::to_string(line) + ": unknown escape \\" +
                                    cell[i]);
    }
  }
  return out;
}

std::vector<std::string_view> splitTabs(std::string_view line) {
  std::vector<std::string_view> cells;
  std::size_t start = 0;
  while (true) {
    auto tab = line.find('\t', start);
    // When no tab is found, `tab - start` is huge and `substr` clamps it, so the last cell runs to
    // the end of the line. "a\t\tb" gives "a", "", "b", and a trailing tab gives an empty last
    // cell.
    cells.push_back(line.substr(start, tab - start));
    if (tab == std::string_view::npos) return cells;
    start = tab + 1;
  }
}
}  // namespace

void Translations::parse(std::string_view text, std::string_view sourceName) {
  int lineNumber = 0;
  std::size_t start = 0;
  // `<=` makes a last line without a newline count as well. Setting `start` to size+1 ends the
  // loop after that line.
  while (start <= text.size()) {
    auto end = text.find('\n', start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    ++lineNumber;
    start = end == std::string_view::npos ? text.size() + 1 : end + 1;
    // A trailing CR from CRLF files is dropped, so a wanted carriage return must be written as the
    // `\r` escape.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // The UTF-8 byte-order mark is stripped, and only from the first line.
    if (lineNumber == 1 && line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
    if (line.empty() || line.front() == '#') continue;
    auto cells = splitTabs(line);
    // Exactly four cells are required. "*\tSó duas" has two and throws.
    if (cells.size() != 4)
      throw std::invalid_argument(std::string(sourceName) + ":" + std::to_string(lineNumber) +
                                  ": expected 4 tab-separated cells (scope, Portuguese, Spanish, English), found " +
                                  std::to_string(cells.size()));
    std::string scope = unescape(cells[0], sourceName, lineNumber);
    std::string portuguese = unescape(cells[1], sourceName, lineNumber);
    // Empty Spanish or English cells are allowed and mean "no translation".
    if (scope.empty() || portuguese.empty())
      throw std::invalid_argument(std::string(sourceName) + ":" + std::to_string(lineNumber) +
                                  ": the scope and the Portuguese text must not be empty");
    // Lines are added as they are parsed, so when a later line throws, the earlier lines of the
    // same text are already in the table.
    add(std::move(scope), std::move(portuguese), unescape(cells[2], sourceName, lineNumber),
        unescape(cells[3], sourceName, lineNumber));
  }
}

void Translations::loadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("Cannot read the translation file " + path);
  std::ostringstream content;
  content << in.rdbuf();
  parse(content.str(), path);
}

void Translations::add(std::string scope, std::string portuguese, std::string spanish, std::string english) {
  // Only non-empty translations get a reverse entry. When two Portuguese texts share a translation
  // in one scope, the later one wins the reverse lookup.
  if (!spanish.empty()) reverse_[{{scope, static_cast<int>(Language::Spanish)}, spanish}] = portuguese;
  if (!english.empty()) reverse_[{{scope, static_cast<int>(Language::English)}, english}] = portuguese;
  // A repeated scope and Portuguese key overwrites its texts. Reverse entries for its earlier
  // translations stay in `reverse_`.
  entries_[{std::move(scope), std::move(portuguese)}] = {std::move(spanish), std::move(english)};
}

const Translations::Texts* Translations::find(std::string_view scope, std::string_view portuguese) const {
  // An empty scope or "*" skips the scoped lookup and goes straight to "*".
  if (!scope.empty() && scope != kEverywhere) {
    if (auto it = entries_.find(Key{std::string(scope), std::string(portuguese)}); it != entries_.end()) return &it->second;
  }
  if (auto it = entries_.find(Key{std::string(kEverywhere), std::string(portuguese)}); it != entries_.end())
    return &it->second;
  return nullptr;
}

std::string Translations::translate(std::string_view portuguese, Language language, std::string_view scope) const {
  if (language == Language::Portuguese || portuguese.empty()) return std::string(portuguese);
  const Texts* texts = find(scope, portuguese);
  if (texts == nullptr) return std::string(portuguese);
  const std::string& translated = language == Language::Spanish ? texts->spanish : texts->english;
  // An empty cell falls back to the Portuguese text.
  return translated.empty() ? std::string(portuguese) : translated;
}

std::string Translations::portugueseOf(std::string_view shown, Language language, std::string_view scope) const {
  // Text shown in Portuguese, or empty text, is already its own original.
  if (language == Language::Portuguese || shown.empty()) return std::string(shown);
  auto lookup = [&](std::string_view s) -> const std::string* {
    auto it = reverse_.find(std::make_pair(std::make_pair(std::string(s), static_cast<int>(language)), std::string(shown)));
    return it == reverse_.end() ? nullptr : &it->second;
  };
  if (!scope.empty() && scope != kEverywhere)
    if (const std::string* p = lookup(scope)) return *p;
  if (const std::string* p = lookup(kEverywhere)) return *p;
  return std::string(shown);
}

}  // namespace apuracao::i18n
