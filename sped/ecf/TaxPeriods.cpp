/*
 * Builds the lists of dated periods for the ECF's K030, L030 and M030 records. One private
 * builder, periodsOf, picks by the layout's period scheme and by whether the assessment is
 * quarterly or annual, then hands the work to a helper that appends quarters or months.
 * taxBookPeriods builds its fixed calendar list directly. Every public list goes through
 * inCodeOrder before it is returned. rangeOf reduces any of these lists to its overall first and
 * last day.
 */
#include "sped/ecf/TaxPeriods.h"

#include <algorithm>
#include <cstdio>

namespace apuracao::sped::ecf {
namespace {

// Pads the number to two digits, so ('T', 1) gives "T01" and ('A', 0) gives "A00". Four bytes hold
// the three characters plus the terminator.
std::string code(char kind, int number) {
  char text[4];
  std::snprintf(text, sizeof text, "%c%02d", kind, number);
  return text;
}

// T01–T04 cut to the months the period covers.
void addCoveredQuarters(const EcfAssessment& a, std::vector<TaxPeriod>& periods) {
  const db::Date& start = a.initialDate;
  const db::Date& end = a.finalDate;
  const int first = start.month();
  const int last = end.month();
  // A quarter is kept only if it overlaps the covered months. For a period from 15/05 to 31/12,
  // first is 5: T01 is skipped, T02 runs 15/05–30/06, and T03 and T04 are whole quarters.
  if (first <= 3)
    periods.push_back({first == 1 ? db::Date(start.year(), 1, 1) : start,
                       last >= 3 ? db::Date(end.year(), 3, 31) : end, code('T', 1)});
  if (first <= 6 && last >= 4)
    periods.push_back({first <= 4 ? db::Date(start.year(), 4, 1) : start,
                       last >= 6 ? db::Date(end.year(), 6, 30) : end, code('T', 2)});
  if (first <= 9 && last >= 7)
    periods.push_back({first <= 7 ? db::Date(start.year(), 7, 1) : start,
                       last >= 9 ? db::Date(end.year(), 9, 30) : end, code('T', 3)});
  if (last >= 10) periods.push_back({first <= 10 ? db::Date(start.year(), 10, 1) : start, end, code('T', 4)});
}

// A00, and A01–A12 for the months covered.
void addCoveredMonths(const EcfAssessment& a, bool withMonths, std::vector<TaxPeriod>& periods) {
  periods.push_back({a.initialDate, a.finalDate, code('A', 0)});
  if (!withMonths) return;
  // The months are cumulative. For a period starting 01/03, A03 runs 01/03–31/03 and A04 runs
  // 01/03–30/04. Only A01 is forced to start on 01/01, and only A12 ends on the period's end.
  for (int month = a.initialDate.month(); month <= a.finalDate.month(); ++month) {
    const db::Date start = month == 1 ? db::Date(a.initialDate.year(), 1, 1) : a.initialDate;
    const db::Date end = month == 12 ? a.finalDate : db::Date(a.finalDate.year(), month, 1).lastOfMonth();
    periods.push_back({start, end, code('A', month)});
  }
}

// The calendar quarters (T04 to `lastDay`), up to the quarter of `lastMonth`.
void addCalendarQuarters(const EcfAssessment& a, int lastMonth, db::Date lastDay, std::vector<TaxPeriod>& periods) {
  const int startYear = a.initialDate.year();
  const int endYear = a.finalDate.year();
  const db::Date ends[] = {db::Date(endYear, 3, 31), db::Date(endYear, 6, 30), db::Date(endYear, 9, 30), lastDay};
  // The loop keeps a quarter while its first month is at or before lastMonth. With lastMonth 8
  // that gives T01–T03, and T03 still ends 30/09, because only the fourth end comes from lastDay.
  for (int quarter = 0; quarter < 4 && quarter * 3 + 1 <= lastMonth; ++quarter)
    periods.push_back({db::Date(startYear, quarter * 3 + 1, 1), ends[quarter], code('T', quarter + 1)});
}

// A00, and every month from 01/01 of the start year up to `lastMonth`.
void addCalendarMonths(const EcfAssessment& a, int lastMonth, std::vector<TaxPeriod>& periods) {
  periods.push_back({a.initialDate, a.finalDate, code('A', 0)});
  for (int month = 1; month <= lastMonth; ++month)
    periods.push_back({db::Date(a.initialDate.year(), 1, 1), db::Date(a.finalDate.year(), month, 1).lastOfMonth(),
                       code('A', month)});
}

// The periods of the layout's scheme; quarters only when `withQuarters`.
std::vector<TaxPeriod> periodsOf(const EcfAssessment& a, const EcfLayout& layout, bool withQuarters) {
  std::vector<TaxPeriod> periods;
  const bool quarterly = a.quarterly();
  // An assessment that is neither quarterly nor annual gets no periods.
  if (!quarterly && !a.annual()) return periods;
  // A quarterly assessment gets nothing when quarters are not wanted, which is the case for L030
  // unless FORMA_TRIB_PER is "R".
  if (quarterly && !withQuarters) return periods;
  switch (layout.periods) {
    case EcfPeriodScheme::Covered:
      if (quarterly)
        addCoveredQuarters(a, periods);
      else
        addCoveredMonths(a, a.reductionBalances == "B" || layout.monthlyBalancesAlways, periods);
      break;
    case EcfPeriodScheme::Calendar:
      if (quarterly)
        addCalendarQuarters(a, 12, db::Date(a.finalDate.year(), 12, 31), periods);
      else
        addCalendarMonths(a, 12, periods);
      break;
    case EcfPeriodScheme::CalendarToEnd:
      if (quarterly)
        addCalendarQuarters(a, a.finalDate.month(), a.finalDate, periods);
      else
        addCalendarMonths(a, a.finalDate.month(), periods);
      break;
  }
  return periods;
}

std::vector<TaxPeriod> inCodeOrder(std::vector<TaxPeriod> periods) {
  // Sorting the two-digit codes as text gives A00…A12 before T01…T04, since 'A' sorts before 'T'.
  // The sort is stable, so periods with equal codes keep the order they were built in.
  std::ranges::stable_sort(periods, {}, &TaxPeriod::code);
  return periods;
}

}  // namespace

std::vector<TaxPeriod> balancePeriods(const EcfAssessment& assessment, const EcfLayout& layout) {
  // Without full bookkeeping there are no K030 periods at all.
  if (!assessment.keepsBooks()) return {};
  return inCodeOrder(periodsOf(assessment, layout, true));
}

std::vector<TaxPeriod> statementPeriods(const EcfAssessment& assessment, const EcfLayout& layout) {
  // Quarters are requested only when the period's taxation is "R"; the annual branch is built
  // either way.
  return inCodeOrder(periodsOf(assessment, layout, assessment.periodTaxation == "R"));
}

std::vector<TaxPeriod> taxBookPeriods(const EcfAssessment& assessment) {
  std::vector<TaxPeriod> periods;
  if (!assessment.keepsBooks()) return periods;
  const int startYear = assessment.initialDate.year();
  const int endYear = assessment.finalDate.year();
  // All four quarters are always written here, whatever months the assessment covers. Only T04
  // ends on the assessment's own end date.
  if (assessment.quarterly()) {
    periods.push_back({db::Date(startYear, 1, 1), db::Date(endYear, 3, 31), code('T', 1)});
    periods.push_back({db::Date(startYear, 4, 1), db::Date(endYear, 6, 30), code('T', 2)});
    periods.push_back({db::Date(startYear, 7, 1), db::Date(endYear, 9, 30), code('T', 3)});
    periods.push_back({db::Date(startYear, 10, 1), assessment.finalDate, code('T', 4)});
  } else if (assessment.annual()) {
    periods.push_back({assessment.initialDate, assessment.finalDate, code('A', 0)});
    for (int month = 1; month <= 12; ++month)
      periods.push_back({db::Date(startYear, 1, 1),
                         month == 12 ? assessment.finalDate : db::Date(endYear, month, 1).lastOfMonth(),
                         code('A', month)});
  }
  return inCodeOrder(std::move(periods));
}

PeriodRange rangeOf(std::span<const TaxPeriod> periods) {
  // front() needs a non-empty span. Seeding from the first period means min and max never compare
  // against an empty date.
  PeriodRange range{periods.front().start, periods.front().end};
  for (const TaxPeriod& period : periods) {
    range.from = std::min(range.from, period.start);
    range.to = std::max(range.to, period.end);
  }
  return range;
}

}  // namespace apuracao::sped::ecf
