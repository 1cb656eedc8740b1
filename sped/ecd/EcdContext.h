// What every record writer of an ECD run reads: the layout, the session, the
// company, the period, the assessment, the book type, the line writer, and the
// chart of accounts (loaded once per run). Value lists 3 to 6 and 20/21 live in the
// session, filled by the run and the pre-pass before the records that read them.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <string_view>

#include "platform/db/Date.h"
#include "sped/SpedWriter.h"
#include "sped/ecd/AccountChart.h"
#include "sped/ecd/BookType.h"
#include "sped/ecd/BranchSet.h"
#include "sped/ecd/EcdLayout.h"
#include "sped/ecd/EcdParameters.h"

namespace apuracao::db {
class Connection;
}

namespace apuracao::sped::ecd {

// Value-list keys the ECD statements read.
namespace lists {
inline constexpr std::int64_t kAuxiliaryBranch = 1;
inline constexpr std::int64_t kBranches = 3;
inline constexpr std::int64_t kConsolidatedBranches = 4;
inline constexpr std::int64_t kStatementAccounts = 5;  // K200 parents and J150 accounts
inline constexpr std::int64_t kChartParents = 6;       // I050 parents
inline constexpr std::int64_t kResultEnd = 20;
inline constexpr std::int64_t kResultStart = 21;
}  // namespace lists

struct EcdContext {
  const EcdLayout& layout;
  db::Connection& connection;
  const EcdParameters& parameters;
  SpedWriter& writer;
  std::int64_t company = 0;
  db::Date initialDate;
  db::Date finalDate;
  std::int64_t assessmentId = 0;
  BookType bookType;
  std::string accountantName;  // CONTADOR_NOME of the first fiscal-year configuration of the period
  const AccountChart& chart;
  const BranchSet& branches;  // value list 3, for the streams that test each row here
  // A record group written on another thread (its own connection and writer)
  // reports no progress, which belongs to the window's thread, and ends at a
  // stop request instead.
  bool reportsProgress = true;
  std::stop_token stop;

  // Tells the caller what is being written and lets pending window messages run.
  void progress(std::string_view recordCode) const;
  // The same, every so many lines inside a long stream of records; off the
  // window's thread, the point where a stop request ends the group.
  void progressEvery(std::string_view recordCode, std::int64_t lines) const;
};

// Thrown inside a record group whose run was stopped (its other parts failed).
struct EcdGroupStopped : std::runtime_error {
  EcdGroupStopped() : std::runtime_error("record group stopped") {}
};

}  // namespace apuracao::sped::ecd
