// A year of the demo company's bookkeeping: the opening balances, day-to-day
// entries drawn from a few business templates (sales, receipts, purchases,
// payments, production, expenses), the monthly payroll, taxes, depreciation
// and interest, the quarterly income-tax provisions, and the closing entry
// (ORIGEM 9) of 31 December that carries every result account into the
// period result, branch by branch; then two entries of the year before,
// booked late, that the year's assessment reports as late entries. Every
// entry balances: amounts are whole cents, debits equal credits.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/erp/demo/DemoChart.h"
#include "platform/erp/demo/DemoRandom.h"

namespace apuracao::db {
class Connection;
}

namespace apuracao::erp {

struct DemoHistories {
  std::int64_t opening, sale, receipt, purchase, payment, production, costOfSales, expense, payroll, taxes,
      depreciation, financial, incomeTax, closing;
};

struct JournalSetup {
  const DemoChart& chart;
  std::int64_t company = 0;
  int year = 0;
  std::int64_t entries = 0;                // day-to-day entries wanted in the year (fixed ones come on top)
  std::int64_t amountScale = 1;            // multiplies the opening balances
  std::vector<std::int64_t> branches;      // ID_FILIAL of the items; 0 = head office (stored as null)
  std::vector<std::int64_t> costCentres;
  DemoHistories histories{};
};

// An entry of the year before that the year's books report late, with why.
struct LateEntry {
  std::int64_t entry = 0;  // ID_LANCAMENTO_CONTABIL
  std::string reason;
};

struct JournalTotals {
  std::int64_t entries = 0;
  std::int64_t items = 0;
  std::vector<LateEntry> lateEntries;
};

JournalTotals writeDemoJournal(db::Connection& connection, const JournalSetup& setup, DemoRandom& random);

}  // namespace apuracao::erp
