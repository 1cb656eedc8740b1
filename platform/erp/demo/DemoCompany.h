// A realistic Brazilian demo company written into an ERP database: a head
// office with two branches and an affiliated company, a five-level chart of
// accounts mapped to the referential chart, histories, cost centres, the
// fiscal-year configuration and closing of one year, a full year of balanced
// entries closed into the period result (ORIGEM 9), one closed assessment of
// that year (its partners, one of them abroad, two late entries of the year
// before and, unless turned off, a consolidated bookkeeping with two further
// companies of the group and its LALUR and LACS books) and one open assessment
// of the next, and one database user with full rights. The same options always
// give the same rows.
#pragma once

#include <cstdint>

namespace apuracao::db {
class Connection;
}

namespace apuracao::erp {

struct DemoOptions {
  int scale = 1;               // multiplies the entries (about 20,000 per unit) and grows the chart
  std::uint64_t seed = 1;
  int year = 2024;             // the year of the entries and of the closed assessment
  std::int64_t entries = 0;    // number of entries of the year; 0 = about 20,000 x scale
  bool consolidation = true;   // the closed assessment keeps a consolidated bookkeeping (DemoConsolidation.h)
  bool lalur = true;           // the closed assessment keeps its LALUR and LACS books (DemoLalur.h)
};

struct DemoSummary {
  std::int64_t companyCode = 0;   // the head office
  std::int64_t accounts = 0;
  std::int64_t entries = 0;
  std::int64_t items = 0;
  std::int64_t closedAssessment = 0;
  std::int64_t openAssessment = 0;
};

// Writes the demo company into a database that holds the ERP schema and reference
// data but no company yet. Runs inside the caller's transaction, if any.
DemoSummary generateDemoCompany(db::Connection& connection, const DemoOptions& options);

}  // namespace apuracao::erp
