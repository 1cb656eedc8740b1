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
#include <vector>

namespace apuracao::db {

class Field;

enum class DatasetEvent {
  Opened,        // the dataset was opened: fields and rows are new
  Closed,        // the dataset was closed: fields hold no values
  Scrolled,      // another record became the current one
  FieldChanged,  // the field passed along got a new value in the current record
  StateChanged,  // browse/edit/insert changed (post, cancel, edit, insert)
  DataChanged,   // rows were added, removed or reloaded: read everything again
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
