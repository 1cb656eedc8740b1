// The closed assessment's tax books, as a Lucro Real industrial company keeps
// them: its LALUR and LACS period rows (made by the server's own creation
// procedures), the part A lines of the year filled (the profit before each tax
// from the books, non-deductible provisions, fines and expenses added, the
// reversal of provisions and an equity-method gain excluded, last years' tax
// loss compensated within the 30% limit, and the totals), the CSLL expense and
// non-necessary advertising linked to their accounts and entries, and two part
// B accounts: the tax loss (IRPJ) and the non-deductible provisions (both
// taxes) with their entries on the lines that move them; and its L210 cost
// composition, whose cost of goods sold is the books' (the assessment then
// keeps monthly suspension balances, ECF_MES_BAL_RED "B", which brings L210
// into its ECF). The open assessment's rows are left for the page to create
// when the user first opens it.
#pragma once

#include <cstdint>

#include "platform/erp/demo/DemoChart.h"

namespace apuracao::db {
class Connection;
}

namespace apuracao::erp {

// Fills nothing unless the assessment is annual Lucro Real (ECF_FORMA_TRIBUTACAO 1 or 2,
// ECF_FORMA_APURACAO "A"); `chart` is the head office's, its entries already written.
void writeDemoLalur(db::Connection& connection, const DemoChart& chart, std::int64_t assessment);

}  // namespace apuracao::erp
