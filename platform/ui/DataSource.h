// Data sources (`DS_MainTable`): the link between a dataset and the controls
// that show and edit its current row.
//
// A data source does not own its dataset; it notices when the dataset is
// destroyed and then behaves as if it had none. Controls link to the data
// source, not to the dataset, so one setDataset() moves every control.
// Disabled, the source shows its controls nothing and lets nobody edit.
// autoEdit: a user typing into a bound control of a dataset in browse state
// puts it in edit state first.
//
// Bound edits keep the typed text and write it into the field when the focus
// leaves them; updateRecord() writes all pending texts at once, for code that
// posts while an edit still holds the focus.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/Dataset.h"
#include "platform/ui/Component.h"
#include "platform/ui/Events.h"

namespace apuracao::ui {

// What a linked control is told: the dataset's event, or Closed/Opened when the
// source is disabled/enabled or switches datasets.
using DataLinkChanged = std::function<void(db::DatasetEvent event, const db::Field* field)>;

class DataLinks;

// Keeps a control linked to a data source; unlinks when destroyed (safe in either order).
class DataLinkHandle {
 public:
  DataLinkHandle() = default;
  DataLinkHandle(std::weak_ptr<DataLinks> links, std::uint64_t id) : links_(std::move(links)), id_(id) {}
  DataLinkHandle(DataLinkHandle&& other) noexcept;
  DataLinkHandle& operator=(DataLinkHandle&& other) noexcept;
  DataLinkHandle(const DataLinkHandle&) = delete;
  DataLinkHandle& operator=(const DataLinkHandle&) = delete;
  ~DataLinkHandle() { reset(); }
  void reset();

 private:
  std::weak_ptr<DataLinks> links_;
  std::uint64_t id_ = 0;
};

class DataSource : public Component {
 public:
  DataSource(Component& owner, std::string name, db::Dataset* dataset = nullptr);
  ~DataSource() override;

  // nullptr when none was set or when it was destroyed.
  [[nodiscard]] db::Dataset* dataset() const;
  void setDataset(db::Dataset* dataset);
  [[nodiscard]] bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  [[nodiscard]] bool autoEdit() const { return autoEdit_; }
  void setAutoEdit(bool autoEdit) { autoEdit_ = autoEdit; }

  // Enabled, with an open dataset: the controls show its data.
  [[nodiscard]] bool active() const;
  // The dataset's state; Inactive when the source is not active.
  [[nodiscard]] db::DatasetState state() const;
  // For a user about to change a value: true when the dataset is (or, through
  // autoEdit, was just put) in edit or insert state.
  bool edit();
  // Writes the pending text of every linked control into the record.
  void updateRecord();

  // onChanged runs for each event; onUpdate writes a pending edit (may be empty).
  [[nodiscard]] DataLinkHandle link(DataLinkChanged onChanged, std::function<void()> onUpdate = {});

  // After a record moved, the data were reloaded, or `field` (not null) changed.
  std::function<void(Component& sender, const db::Field* field)> onDataChange;
  NotifyEvent onStateChange;

 private:
  void forward(db::DatasetEvent event, const db::Field* field);
  void deliver(db::DatasetEvent event, const db::Field* field);
  void watch();

  db::Dataset* dataset_ = nullptr;
  db::ObserverHandle observed_;
  bool enabled_ = true;
  bool autoEdit_ = true;
  std::shared_ptr<DataLinks> links_;
};

}  // namespace apuracao::ui
