// `RegistroAlterado`: whether the current record of a dataset holds changes
// the user has not saved, the question behind "Dados alterados. Deseja gravar
// o registro?".
#pragma once

namespace apuracao::db {
class Dataset;
}

namespace apuracao::data {

// False for a missing, closed or empty dataset. Otherwise true at the first
// field, in order, that is a large object or memo whose content was modified;
// or, in edit state, whose value as text (null as empty text) differs from its
// old value as text; or, in insert state, is not null.
bool RegistroAlterado(const db::Dataset* dataset);

}  // namespace apuracao::data
