// L300's income statement on the referential chart for one period.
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
#pragma once

#include <string>
#include <vector>

#include "platform/db/Decimal.h"
#include "platform/db/Value.h"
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

// In code order.
std::vector<ReferentialResult> referentialResults(const EcfContext& context, const TaxPeriod& period);

}  // namespace apuracao::sped::ecf
