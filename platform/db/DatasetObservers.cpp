#include "platform/db/DatasetObservers.h"

#include <algorithm>

namespace apuracao::db {

std::uint64_t DatasetObserverList::add(DatasetObserver observer) {
  const std::uint64_t id = nextId_++;
  observers_.emplace_back(id, std::make_shared<DatasetObserver>(std::move(observer)));
  return id;
}

void DatasetObserverList::remove(std::uint64_t id) {
  std::erase_if(observers_, [id](const auto& entry) { return entry.first == id; });
}

void DatasetObserverList::notify(DatasetEvent event, const Field* field) const {
  // Callbacks may add or remove observers: walk a snapshot of the ids and call
  // only those still registered when their turn comes.
  std::vector<std::uint64_t> ids;
  ids.reserve(observers_.size());
  for (const auto& entry : observers_) ids.push_back(entry.first);
  for (const std::uint64_t id : ids) {
    auto it = std::find_if(observers_.begin(), observers_.end(), [id](const auto& entry) { return entry.first == id; });
    if (it == observers_.end()) continue;
    const std::shared_ptr<DatasetObserver> observer = it->second;  // alive while it runs
    if (*observer) (*observer)(event, field);
  }
}

ObserverHandle& ObserverHandle::operator=(ObserverHandle&& other) noexcept {
  if (this != &other) {
    reset();
    list_ = std::move(other.list_);
    id_ = other.id_;
    other.id_ = 0;
  }
  return *this;
}

void ObserverHandle::reset() {
  if (id_ != 0)
    if (auto list = list_.lock()) list->remove(id_);
  list_.reset();
  id_ = 0;
}

}  // namespace apuracao::db
