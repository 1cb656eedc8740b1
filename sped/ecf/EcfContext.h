// What every record writer of an ECF run reads: the layout, the session, the
// assessment's parameters, the line writer and the company's chart of
// accounts (loaded once) with the aggregates of its periods and its result
// items by day. Value list 3
// holds the company's branches.
#pragma once

#include <cstdint>
#include <string_view>

#include "sped/SpedWriter.h"
#include "sped/ecd/AccountChart.h"
#include "sped/ecf/EcfAssessment.h"
#include "sped/ecf/EcfLayout.h"
#include "sped/ecf/EcfParameters.h"
#include "sped/ecf/PeriodAggregates.h"
#include "sped/ecf/ResultItems.h"

namespace apuracao::db {
class Connection;
}

namespace apuracao::sped::ecf {

// Value-list key of the company's branches (0 = head office).
inline constexpr std::int64_t kBranchList = 3;

struct EcfContext {
  const EcfLayout& layout;
  db::Connection& connection;
  const EcfParameters& parameters;
  SpedWriter& writer;
  const EcfAssessment& assessment;
  const ecd::AccountChart& chart;
  PeriodAggregates& aggregates;
  ResultItems& results;

  // Tells the caller what is being written and lets pending window messages run.
  void progress(std::string_view recordCode) const;
};

}  // namespace apuracao::sped::ecf
