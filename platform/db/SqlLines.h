// A statement's text held as lines, as the screens build and change it line by
// line (inserting conditions after a marker line, replacing an ORDER BY).
#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace apuracao::db {

class SqlLines {
 public:
  SqlLines() = default;
  SqlLines(std::initializer_list<std::string> lines) : lines_(lines) {}

  void add(std::string line) { lines_.push_back(std::move(line)); ++revision_; }
  void insert(std::size_t index, std::string line);
  void set(std::size_t index, std::string line);
  void remove(std::size_t index);
  void clear() { lines_.clear(); ++revision_; }
  void assign(std::vector<std::string> lines) { lines_ = std::move(lines); ++revision_; }

  [[nodiscard]] std::size_t count() const { return lines_.size(); }
  [[nodiscard]] const std::string& operator[](std::size_t index) const { return lines_.at(index); }
  [[nodiscard]] const std::vector<std::string>& lines() const { return lines_; }
  // Index of the first line that holds `text` after trimming blanks, or nothing.
  [[nodiscard]] std::optional<std::size_t> indexOf(std::string_view text) const;
  // The lines joined with line breaks.
  [[nodiscard]] std::string text() const;
  // Changes on every edit, so a prepared statement knows it is stale.
  [[nodiscard]] std::size_t revision() const { return revision_; }

 private:
  std::vector<std::string> lines_;
  std::size_t revision_ = 0;
};

}  // namespace apuracao::db
