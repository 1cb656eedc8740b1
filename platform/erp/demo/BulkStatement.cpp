/*
 * Wraps one prepared statement for repeated inserts. The constructor rewrites ?N as :N, prepares
 * the statement once and records which parameter number fills each position the engine reports.
 * The bind calls store values by number, and run lays them out by engine position, executes, and
 * then clears them.
 */
#include "platform/erp/demo/BulkStatement.h"

#include <algorithm>
#include <cstdlib>

#include "platform/db/Backend.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

namespace apuracao::erp {

std::string centsText(std::int64_t cents) {
  const bool negative = cents < 0;
  // Negating in unsigned arithmetic keeps INT64_MIN from overflowing. Example: -5 gives magnitude
  // 5 and fraction 5, which becomes "-0.05".
  const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
  const std::uint64_t fraction = magnitude % 100;
  // Appended piece by piece: g++ 12 at -O3 reports a false -Wrestrict inside "text" + std::string.
  std::string text(negative ? "-" : "");
  text.append(std::to_string(magnitude / 100)).append(fraction < 10 ? ".0" : ".").append(std::to_string(fraction));
  return text;
}

namespace {

// "?1" as ":1": the named form both engines take.
std::string namedParameters(std::string_view sql) {
  std::string text(sql);
  bool quoted = false;
  // Each single quote toggles the flag, so question marks inside string literals stay as they are.
  // A doubled quote toggles twice and leaves the state unchanged.
  for (char& c : text) {
    if (c == '\'') quoted = !quoted;
    if (c == '?' && !quoted) c = ':';
  }
  return text;
}

}  // namespace

BulkStatement::BulkStatement(db::Connection& connection, std::string_view sql)
    : connection_(connection), statement_(connection.prepare(namedParameters(sql))) {
  std::size_t count = 0;
  for (const std::string& name : statement_->parameterNames()) {
    // Each name is the N of a :N marker. count ends as the highest N, so values_ has a slot for
    // every number up to it.
    const auto number = static_cast<std::size_t>(std::stoul(name));
    if (number == 0) throw db::DbError("parameter numbers start at 1");
    positions_.push_back(number - 1);
    count = std::max(count, number);
  }
  values_.resize(count);
}

BulkStatement::~BulkStatement() = default;

BulkStatement& BulkStatement::set(int index, db::Value value) {
  if (index < 1 || static_cast<std::size_t>(index) > values_.size())
    throw db::DbError("no parameter ?" + std::to_string(index));
  values_[static_cast<std::size_t>(index) - 1] = std::move(value);
  return *this;
}

BulkStatement& BulkStatement::bind(int index, std::int64_t value) { return set(index, value); }
BulkStatement& BulkStatement::bind(int index, std::string_view text) { return set(index, std::string(text)); }
BulkStatement& BulkStatement::bindNull(int index) { return set(index, db::Value()); }
BulkStatement& BulkStatement::bindCents(int index, std::int64_t cents) { return bind(index, centsText(cents)); }

void BulkStatement::run() {
  std::vector<db::Value> ordered;
  ordered.reserve(positions_.size());
  for (std::size_t position : positions_) ordered.push_back(std::move(values_[position]));
  connection_.beforeStatement(statement_->text());
  try {
    if (statement_->start(ordered))
      while (statement_->next()) {
      }
  } catch (...) {
    // Values are reset on both paths, so a failed row leaves nothing for the next one. A slot
    // never set binds as the default Value, the same value bindNull stores.
    statement_->finish();
    std::fill(values_.begin(), values_.end(), db::Value());
    throw;
  }
  statement_->finish();
  std::fill(values_.begin(), values_.end(), db::Value());
}

}  // namespace apuracao::erp
