// One assessment changed without its windows (the command line): the list
// window's record for the assessment's company, standing on that assessment
// in edit, with the save checks fed what the detail window shows for the
// row, and saved by the detail window's transaction.
//
// The detail window's inputs for a row nobody retyped: the "Responsável
// Legal" buttons as the row's flags, the qualification look-ups on the row's
// entries (within the same lists the window offers), and the ECD layout of
// the row's start date.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "assessment/AssessmentSave.h"
#include "platform/db/Dataset.h"

namespace apuracao::db {
class Connection;
}

namespace apuracao::assessment {

// What the detail window would pass to the save for the record as it stands.
DetailInputs detailInputsOf(db::Connection& connection, const db::Dataset& record);

class StoredAssessmentEdit {
 public:
  // Nothing when no assessment has that identifier.
  static std::unique_ptr<StoredAssessmentEdit> open(db::Connection& connection, std::int64_t assessmentId);

  explicit StoredAssessmentEdit(db::Connection& connection);
  StoredAssessmentEdit(const StoredAssessmentEdit&) = delete;
  StoredAssessmentEdit& operator=(const StoredAssessmentEdit&) = delete;

  [[nodiscard]] db::Dataset& record() { return record_; }
  // The saving transaction; db::Abort when a check refused (its texts in saveErrors()).
  void save();
  [[nodiscard]] const std::vector<std::string>& saveErrors() const { return saveErrors_; }

 private:
  db::Connection& connection_;
  db::Dataset record_;
  std::vector<std::string> saveErrors_;
};

}  // namespace apuracao::assessment
