// Change notification from a dataset to the controls bound to it.
//
// A control registers a callback and keeps the returned handle; dropping the
// handle unregisters it. The handle may outlive the dataset and the dataset may
// outlive the handle: whichever goes first, nothing dangles. A callback removed
// while a notification is being delivered is not called afterwards.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace apuracao::db {

class Field;

// Field is null except for FieldChanged.
enum class DatasetEvent {
  Opened,        // open(), openEmpty(): fields and rows are new (a field may be another object)
  Closed,        // close(): fields hold no values
  Scrolled,      // another record became the current one by navigation or locate()
  FieldChanged,  // the field got a new value in the current record (also calculated fields while editing)
  StateChanged,  // browse/edit/insert changed (edit, post, cancel): read the current record again
  DataChanged,   // records were added, removed, restored or reloaded (insert, delete, cancel of an
                 // insert, cancelUpdates, refresh, enableControls): read everything again
  UpdateRecord,  // post() is about to check and keep the record: write any text typed but not yet
                 // written into its field, so a post while an edit holds the focus keeps the input
};

using DatasetObserver = std::function<void(DatasetEvent event, const Field* field)>;

class DatasetObserverList {
 public:
  std::uint64_t add(DatasetObserver observer);
  void remove(std::uint64_t id);
  void notify(DatasetEvent event, const Field* field) const;

 private:
  std::vector<std::pair<std::uint64_t, std::shared_ptr<DatasetObserver>>> observers_;
  std::uint64_t nextId_ = 1;
};

class ObserverHandle {
 public:
  ObserverHandle() = default;
  ObserverHandle(std::weak_ptr<DatasetObserverList> list, std::uint64_t id) : list_(std::move(list)), id_(id) {}
  ObserverHandle(ObserverHandle&& other) noexcept : list_(std::move(other.list_)), id_(other.id_) { other.id_ = 0; }
  ObserverHandle& operator=(ObserverHandle&& other) noexcept;
  ObserverHandle(const ObserverHandle&) = delete;
  ObserverHandle& operator=(const ObserverHandle&) = delete;
  ~ObserverHandle() { reset(); }

  // Unregisters now.
  void reset();
  [[nodiscard]] bool isActive() const { return id_ != 0 && !list_.expired(); }

 private:
  std::weak_ptr<DatasetObserverList> list_;
  std::uint64_t id_ = 0;
};

}  // namespace apuracao::db
