// The detail window's saving transaction (`Grava`) on its own, so that a
// change made without the window (the command line closing an assessment)
// is saved exactly as the window saves it.
//
// Begins a transaction (a savepoint inside one already open), posts the row
// (its before-post checks run here), sends the cached changes, runs
// `onCommit(false)`, commits and marks the changes as sent. On any failure the
// guard rolls back, the dataset goes back into edit mode with the user's values
// and the failure is passed on; db::Abort is a refused check.
#pragma once

#include <functional>

namespace apuracao::db {
class Connection;
class Dataset;
}  // namespace apuracao::db

namespace apuracao::framework {

void saveRecord(db::Connection& connection, db::Dataset& dataset,
                const std::function<void(bool deleting)>& onCommit = {});

}  // namespace apuracao::framework
