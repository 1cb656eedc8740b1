// Working and temporary files that earlier runs to the same target left when
// they were killed (kill -9, a power cut): removed at the start of the next run.
//
// A live run holds an exclusive lock on each of its files (OutputFile.h), so a
// file whose lock can be taken belongs to no live run. Files younger than a
// minute are left alone: a run that has just created its file may not hold
// the lock yet. Nothing else in the folder is touched.
#pragma once

#include "sped/SpedFileNames.h"

namespace apuracao::sped {

// Returns the number of files removed; never throws (leftovers are no reason to stop a run).
int removeStaleRunFiles(const SpedFileNames& names);

}  // namespace apuracao::sped
