// The defaults of a new assessment and the parameters it takes over from the
// company's most recent assessment (the one with the latest start date).
#pragma once

#include <cstdint>

namespace apuracao::db {
class Connection;
class Dataset;
}  // namespace apuracao::db

namespace apuracao::assessment {

// Fills the dataset's new record (insert state): identifier from the
// sequence, company, creation date and user, the column defaults, then the
// copied columns of the company's latest assessment by start date. Returns
// that assessment's identifier, or 0 when the company has none.
//
// Numbers are copied as numbers, so a null becomes 0, except
// ECF_PROCURADOR_COD_QUALIF, copied only when set; texts are copied as they
// are; the signatories' names and documents are never copied.
std::int64_t fillNewAssessment(db::Dataset& record, db::Connection& connection, std::int64_t company);

}  // namespace apuracao::assessment
