#include "framework/RecordSave.h"

#include "platform/db/Dataset.h"
#include "platform/db/Transaction.h"

namespace apuracao::framework {

void saveRecord(db::Connection& connection, db::Dataset& dataset, const std::function<void(bool deleting)>& onCommit) {
  try {
    db::Transaction transaction(connection);
    dataset.post();
    dataset.applyUpdates();
    if (onCommit) onCommit(false);
    transaction.commit();
    dataset.commitUpdates();
  } catch (...) {
    try {
      // The user's values are still the record's: edit mode puts the user back on them.
      if (dataset.isActive() && !dataset.isEmpty()) dataset.edit();
    } catch (...) {
      // The save's own failure is the one to report.
    }
    throw;
  }
}

}  // namespace apuracao::framework
