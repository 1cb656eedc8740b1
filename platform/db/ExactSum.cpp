#include "platform/db/ExactSum.h"

#include <sqlite3.h>

#include <cstring>

#include "platform/db/Decimal.h"
#include "platform/db/SqliteValues.h"

namespace apuracao::db {
namespace {

// Zeroed memory from sqlite3_aggregate_context is a valid empty state. The
// context is only 8-byte aligned, so the 128-bit mantissa is copied in and out.
struct SumState {
  unsigned char mantissa[sizeof(Decimal::Mantissa)];
  int scale;
  // Separates a group of only nulls, which gives null, from a group whose values sum to zero.
  bool any;
};

Decimal load(const SumState& state) {
  Decimal::Mantissa m;
  std::memcpy(&m, state.mantissa, sizeof m);
  return Decimal::fromMantissa(m, state.scale);
}

void step(sqlite3_context* context, int, sqlite3_value** arguments) {
  // A null is skipped before the context is allocated, so an all-null group reaches final with no
  // state, or with any still false.
  if (sqlite3_value_type(arguments[0]) == SQLITE_NULL) return;
  auto* state = static_cast<SumState*>(sqlite3_aggregate_context(context, sizeof(SumState)));
  if (state == nullptr) return sqlite3_result_error_nomem(context);
  try {
    Decimal sum = load(*state) + fromSqliteValue(arguments[0]).asDecimal();
    const Decimal::Mantissa m = sum.mantissa();
    std::memcpy(state->mantissa, &m, sizeof m);
    state->scale = sum.scale();
    state->any = true;
  } catch (const std::exception& e) {
    // An overflow or unreadable value makes the statement fail with the exception's message; the
    // stored sum stays as it was before that value.
    sqlite3_result_error(context, e.what(), -1);
  }
}

void final(sqlite3_context* context) {
  auto* state = static_cast<SumState*>(sqlite3_aggregate_context(context, 0));
  if (state == nullptr || !state->any) return sqlite3_result_null(context);
  // Trailing zero decimals are dropped first: 1.50 plus 2.50 is handed over as 4.
  setResult(context, load(*state).normalized());
}

}  // namespace

bool registerExactSum(sqlite3* handle) {
  sqlite3_stmt* probe = nullptr;
  bool present = false;
  if (sqlite3_prepare_v2(handle, "SELECT 1 FROM pragma_function_list WHERE name = 'dsum'", -1, &probe, nullptr) ==
      SQLITE_OK)
    present = sqlite3_step(probe) == SQLITE_ROW;
  sqlite3_finalize(probe);
  if (present) return false;
  return sqlite3_create_function_v2(handle, "DSUM", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nullptr, step,
                                    final, nullptr) == SQLITE_OK;
}

void unregisterExactSum(sqlite3* handle) noexcept {
  sqlite3_create_function_v2(handle, "DSUM", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nullptr, nullptr,
                             nullptr, nullptr);
}

}  // namespace apuracao::db
