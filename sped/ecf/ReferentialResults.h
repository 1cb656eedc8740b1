// L300's income statement on the referential chart, per period.
//
// The codes are those of the referential accounts valid over the whole period
// (validity start not after its start, end, or the period's end when open, not
// before its end) that are mapped to active accounts of the company in the
// first-level class of an active result account closed in the period (items
// of a closing entry, ORIGEM 9, dated in it). A code's movement is the signed
// sum (debits positive, credits negative) of the items of the entry-item view
// of the company dated in the period, on result accounts, of entries that are
// not closing entries, whose referential code begins with the code and whose
// validity covers the period. Each code counts once; codes whose movement is
// zero are left out.
//
// Up to layout 6 the codes are those the server's referential function names
// for the accounts at the period's start, and the items (and the closing test)
// are those of the closing day only; in layouts 1 and 2 the referential rows
// are those whose validity lies inside the period.
//
// What the periods read is read once, by day, for the range they all lie in;
// each period's statement is then made in memory.
#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/db/Decimal.h"
#include "platform/db/Value.h"
#include "sped/ecf/DailyMovements.h"
#include "sped/ecf/ResultItems.h"
#include "sped/ecf/TaxPeriods.h"

namespace apuracao::sped::ecf {

struct EcfContext;

struct ReferentialResult {
  std::string code;
  std::string description;
  std::string type;
  db::Value level;
  db::Decimal movement;  // debits minus credits
};

class ReferentialResults {
 public:
  static ReferentialResults load(const EcfContext& context, std::span<const TaxPeriod> periods);

  // In code order.
  [[nodiscard]] std::vector<ReferentialResult> of(const TaxPeriod& period) const;

 private:
  // A referential row's validity: from its start, to its end (open when none).
  struct Validity {
    db::Date from;
    std::optional<db::Date> to;
    friend auto operator<=>(const Validity&, const Validity&) = default;
  };
  struct Candidate {
    ReferentialResult text;  // code, description, type, level
    Validity validity;
    char firstClass = 0;     // the first character of the mapped account's classification
  };

  [[nodiscard]] bool counts(const Validity& validity, const TaxPeriod& period) const;
  // The days whose items the period counts: the period, or its closing day; none without one.
  [[nodiscard]] std::optional<std::pair<db::Date, db::Date>> daysOf(const TaxPeriod& period) const;

  bool closingDayOnly_ = false;
  bool validInside_ = false;
  std::map<std::string, db::Date> closingDays_;                // by PER_APUR
  std::map<db::Date, std::vector<Candidate>> candidates_;      // by the day their accounts are mapped at
  DailyMovements<char> closedClasses_;                         // closing items of result accounts, by class
  const DailyMovements<std::int64_t>* days_ = nullptr;          // the run's result items (ResultItems)
  const std::vector<ReferentialMapping>* mappings_ = nullptr;
};

}  // namespace apuracao::sped::ecf
