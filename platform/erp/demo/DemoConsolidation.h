// The demo company's consolidated bookkeeping for its closed assessment: two
// further head companies of the group, each with a small chart and a year of
// balanced entries closed into its retained earnings, the three companies
// taking part in the consolidation, mappings of the head office's analytic
// accounts to theirs (most to both, two to one only, so the chart shows them
// incomplete) and the intercompany balances and sales eliminated.
#pragma once

#include <cstdint>

#include "platform/erp/demo/DemoChart.h"

namespace apuracao::db {
class Connection;
}

namespace apuracao::erp {

// `chart` is the head office's, already written for `company`; `assessment` is
// its closed assessment of `year`. Keys continue after those already used.
void writeDemoConsolidation(db::Connection& connection, const DemoChart& chart, std::int64_t company,
                            std::int64_t assessment, int year);

}  // namespace apuracao::erp
