// The steps of the run before anything is written: each check either passes
// or gives the message (box kind and the input it is about) that stops the run.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/Date.h"
#include "sped/ecd/BookType.h"
#include "sped/ecd/EcdParameters.h"

namespace apuracao::db {
class Connection;
}

namespace apuracao::sped::ecd {

// Either date before `firstAccepted`, or empty (an empty date edit holds a
// date long past), is refused.
std::optional<EcdMessage> checkPeriodCutOff(const EcdParameters& parameters, const db::Date& firstAccepted);

// Value list 3 ← the ID_FILIAL of each branch code typed (0 for the head
// office), looked up among the active branches of the head company. Lines of
// blanks are skipped; a memo without text leaves the list as it was. Throws
// DbError for a code that is not a number.
std::optional<EcdMessage> fillBranchList(db::Connection& connection, std::int64_t headCompany,
                                         const std::vector<std::string>& lines);

// Value list 4 ← for a consolidated bookkeeping, the active own branches of the
// assessment's consolidated companies, and 0; emptied otherwise.
void fillConsolidatedBranches(db::Connection& connection, std::int64_t assessmentId);

// Dates, order number and target name, in the window's order.
std::optional<EcdMessage> checkFields(const EcdParameters& parameters);

std::optional<EcdMessage> checkBookNatures(const BookType& bookType, const std::array<bool, 12>& boxes);

// For the layouts that ask it: book types R and B need the accountant's name
// of the period's fiscal-year configuration.
std::optional<EcdMessage> checkAccountantName(const BookType& bookType, const std::string& accountantName,
                                              std::int64_t company);

}  // namespace apuracao::sped::ecd
