/*
 * Every edit to the lines bumps revision_, which Query compares to decide whether to prepare
 * again.
 */
#include "platform/db/SqlLines.h"
#include "platform/db/Text.h"

#include <stdexcept>

namespace apuracao::db {
namespace {

std::string_view lineTrimmed(std::string_view s) { return db::trimmed(s, " \t\r"); }

}  // namespace

// An index equal to the count appends; any index beyond it throws before anything changes.
void SqlLines::insert(std::size_t index, std::string line) {
  if (index > lines_.size()) throw std::out_of_range("line index out of range");
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(index), std::move(line));
  ++revision_;
}

void SqlLines::set(std::size_t index, std::string line) {
  lines_.at(index) = std::move(line);
  ++revision_;
}

void SqlLines::remove(std::size_t index) {
  if (index >= lines_.size()) throw std::out_of_range("line index out of range");
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(index));
  ++revision_;
}

// Both sides are trimmed of spaces, tabs and carriage returns, so "  WHERE 1=1" with a trailing
// carriage return matches "WHERE 1=1".
std::optional<std::size_t> SqlLines::indexOf(std::string_view text) const {
  for (std::size_t i = 0; i < lines_.size(); ++i)
    if (lineTrimmed(lines_[i]) == lineTrimmed(text)) return i;
  return std::nullopt;
}

std::string SqlLines::text() const {
  std::string joined;
  for (const auto& line : lines_) {
    // A separator goes in only after non-empty output, so leading empty lines vanish: {"", "a"}
    // joins to "a".
    if (!joined.empty()) joined += '\n';
    joined += line;
  }
  return joined;
}

}  // namespace apuracao::db
