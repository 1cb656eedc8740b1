#include "sped/ecf/TaxPeriods.h"

#include <algorithm>
#include <cstdio>

namespace apuracao::sped::ecf {
namespace {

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

// A00, and A01–A12 for the months covered when the assessment keeps reduction balances.
void addAnnualPeriods(const EcfAssessment& a, std::vector<TaxPeriod>& periods) {
  periods.push_back({a.initialDate, a.finalDate, code('A', 0)});
  if (a.reductionBalances != "B") return;
  for (int month = a.initialDate.month(); month <= a.finalDate.month(); ++month) {
    const db::Date start = month == 1 ? db::Date(a.initialDate.year(), 1, 1) : a.initialDate;
    const db::Date end = month == 12 ? a.finalDate : db::Date(a.finalDate.year(), month, 1).lastOfMonth();
    periods.push_back({start, end, code('A', month)});
  }
}

std::vector<TaxPeriod> inCodeOrder(std::vector<TaxPeriod> periods) {
  std::ranges::stable_sort(periods, {}, &TaxPeriod::code);
  return periods;
}

}  // namespace

std::vector<TaxPeriod> balancePeriods(const EcfAssessment& assessment) {
  std::vector<TaxPeriod> periods;
  if (!assessment.keepsBooks()) return periods;
  if (assessment.quarterly())
    addCoveredQuarters(assessment, periods);
  else if (assessment.annual())
    addAnnualPeriods(assessment, periods);
  return inCodeOrder(std::move(periods));
}

std::vector<TaxPeriod> statementPeriods(const EcfAssessment& assessment) {
  std::vector<TaxPeriod> periods;
  if (assessment.quarterly()) {
    if (assessment.periodTaxation == "R") addCoveredQuarters(assessment, periods);
  } else if (assessment.annual()) {
    addAnnualPeriods(assessment, periods);
  }
  return inCodeOrder(std::move(periods));
}

std::vector<TaxPeriod> taxBookPeriods(const EcfAssessment& assessment) {
  std::vector<TaxPeriod> periods;
  if (!assessment.keepsBooks()) return periods;
  const int startYear = assessment.initialDate.year();
  const int endYear = assessment.finalDate.year();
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

}  // namespace apuracao::sped::ecf
