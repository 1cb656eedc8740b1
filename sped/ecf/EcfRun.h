// The ECF run, one for every layout: the company's branches (value list 3),
// the assessment's parameters, the blocks written into a working file, and
// the finished file put in place of the target.
//
// States:
//   checking   the target (a file, never the database), the assessment and
//              its company → throws, nothing written
//   writing    the blocks into a working file beside the target, from one
//              consistent snapshot of the database → throws; the working file
//              is removed and the target left as it was
//   replacing  the finished working file renamed over the target → Completed
//              (on failure: throws, the target untouched, the working file removed)
//
// What differs between layouts is the EcfLayout's; everything else is here.
#pragma once

#include "sped/ecf/EcfLayout.h"
#include "sped/ecf/EcfParameters.h"

namespace apuracao::db {
class Connection;
}

namespace apuracao::sped::ecf {

EcfResult runEcf(db::Connection& connection, const EcfParameters& parameters, const EcfLayout& layout);

}  // namespace apuracao::sped::ecf
