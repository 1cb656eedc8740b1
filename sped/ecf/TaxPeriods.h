// The tax periods of an ECF: K030 (balances), L030 (referential statements)
// and M030 (LALUR and LACS), each a start, an end and a code PER_APUR, in
// code order (A00, A01 … A12, T01 … T04).
//
// K030, as the layout draws them (EcfPeriodScheme):
//   Covered: quarters T01–T04 for a quarterly assessment, each only when it
//     overlaps the months the period covers and cut to the period; for an
//     annual one A00 over the whole period and, with monthly reduction
//     balances (MES_BAL_RED "B", or always where the layout says so), A01–A12
//     for the months covered, each from the period's start (A01 from 01/01)
//     to the month's end (A12 to the period's end);
//   Calendar: every calendar quarter (T04 to 31/12), or A00 and every month
//     A01–A12 from 01/01 of the start year;
//   CalendarToEnd: as Calendar up to the period's end month, T04 to the
//     period's end.
// Only under full bookkeeping.
// L030: as K030, but quarters only when FORMA_TRIB_PER is "R", and whatever
// the bookkeeping.
// M030: calendar quarters, or A00 and A01–A12 from 01/01, whatever months
// the period covers. Only under full bookkeeping.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/db/Date.h"
#include "sped/ecf/EcfAssessment.h"
#include "sped/ecf/EcfLayout.h"

namespace apuracao::sped::ecf {

struct TaxPeriod {
  db::Date start;
  db::Date end;
  std::string code;  // PER_APUR
  friend bool operator==(const TaxPeriod&, const TaxPeriod&) = default;
};

std::vector<TaxPeriod> balancePeriods(const EcfAssessment& assessment, const EcfLayout& layout);    // K030
std::vector<TaxPeriod> statementPeriods(const EcfAssessment& assessment, const EcfLayout& layout);  // L030
std::vector<TaxPeriod> taxBookPeriods(const EcfAssessment& assessment);    // M030

// The days from the earliest start to the latest end of `periods` (not empty).
struct PeriodRange {
  db::Date from;
  db::Date to;
};
PeriodRange rangeOf(std::span<const TaxPeriod> periods);

}  // namespace apuracao::sped::ecf
