/*
 * Connects one dataset to any number of linked controls and to the onStateChange and onDataChange
 * handlers. The source observes its dataset and sends each event through forward(), which drops
 * everything while disabled and turns UpdateRecord into calls of the links' update callbacks;
 * other events go through deliver() to every link's changed callback and then to the handlers. The
 * link registry is held by shared_ptr while handles keep a weak_ptr and an id, so a handle that
 * outlives its source finds nothing to remove.
 */
#include "platform/ui/DataSource.h"

#include <algorithm>
#include <utility>

namespace apuracao::ui {

// Registry of link callbacks keyed by increasing ids; ids start at 1, so id 0 in a handle means no
// link.
class DataLinks {
 public:
  struct Link {
    DataLinkChanged changed;
    std::function<void()> update;
  };

  std::uint64_t add(Link link) {
    std::uint64_t id = nextId_++;
    links_.emplace_back(id, std::make_shared<Link>(std::move(link)));
    return id;
  }
  void remove(std::uint64_t id) {
    std::erase_if(links_, [id](const auto& entry) { return entry.first == id; });
  }
  // Snapshots the ids first, so a callback may add or remove links: removed ones are skipped and
  // ones added during the pass are not visited.
  template <class Fn>
  void forEach(Fn&& fn) const {
    std::vector<std::uint64_t> ids;
    for (const auto& entry : links_) ids.push_back(entry.first);
    for (std::uint64_t id : ids) {
      auto it = std::ranges::find_if(links_, [id](const auto& entry) { return entry.first == id; });
      if (it == links_.end()) continue;
      std::shared_ptr<Link> link = it->second;  // alive while it runs
      fn(*link);
    }
  }

 private:
  std::vector<std::pair<std::uint64_t, std::shared_ptr<Link>>> links_;
  std::uint64_t nextId_ = 1;
};

DataLinkHandle::DataLinkHandle(DataLinkHandle&& other) noexcept : links_(std::move(other.links_)), id_(other.id_) {
  // A zeroed id makes the moved-from handle's reset and destructor remove nothing.
  other.id_ = 0;
}

DataLinkHandle& DataLinkHandle::operator=(DataLinkHandle&& other) noexcept {
  if (this != &other) {
    // Releases the link this handle held before taking over the other's.
    reset();
    links_ = std::move(other.links_);
    id_ = other.id_;
    other.id_ = 0;
  }
  return *this;
}

void DataLinkHandle::reset() {
  // The lock fails once the source and its registry are gone, and then there is nothing to remove.
  if (auto links = links_.lock(); links && id_ != 0) links->remove(id_);
  links_.reset();
  id_ = 0;
}

DataSource::DataSource(Component& owner, std::string name, db::Dataset* dataset)
    : Component(&owner, std::move(name)), links_(std::make_shared<DataLinks>()) {
  setDataset(dataset);
}

DataSource::~DataSource() = default;

// Returns dataset_ only while the observer handle is active, the state in which the dataset counts
// as still existing.
db::Dataset* DataSource::dataset() const { return observed_.isActive() ? dataset_ : nullptr; }

void DataSource::watch() {
  // Unregisters from the previous dataset before observing the new one.
  observed_.reset();
  if (dataset_ == nullptr) return;
  observed_ = dataset_->addObserver([this](db::DatasetEvent event, const db::Field* field) { forward(event, field); });
}

void DataSource::setDataset(db::Dataset* dataset) {
  // Compares with dataset(), so setting the same pointer again after it stopped being observed
  // still re-watches; null always passes through.
  if (dataset == this->dataset() && dataset != nullptr) return;
  dataset_ = dataset;
  watch();
  notify(Change::Data);
  // Goes through forward(), so a disabled source tells its links nothing.
  forward(active() ? db::DatasetEvent::Opened : db::DatasetEvent::Closed, nullptr);
}

void DataSource::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  notify(Change::Enabled);
  // Calls deliver() directly: forward() would drop the Closed sent when the source has just been
  // disabled.
  deliver(active() ? db::DatasetEvent::Opened : db::DatasetEvent::Closed, nullptr);
}

bool DataSource::active() const {
  db::Dataset* d = dataset();
  return enabled_ && d != nullptr && d->isActive();
}

db::DatasetState DataSource::state() const { return active() ? dataset()->state() : db::DatasetState::Inactive; }

bool DataSource::edit() {
  if (!active()) return false;
  db::Dataset& d = *dataset();
  // Already editing or inserting counts as success without calling edit() again.
  if (d.state() == db::DatasetState::Edit || d.state() == db::DatasetState::Insert) return true;
  if (!autoEdit_) return false;
  d.edit();
  // Re-reads the state because the dataset's edit() may leave it in browse state.
  return d.state() == db::DatasetState::Edit || d.state() == db::DatasetState::Insert;
}

void DataSource::updateRecord() {
  links_->forEach([](const DataLinks::Link& link) {
    if (link.update) link.update();
  });
}

DataLinkHandle DataSource::link(DataLinkChanged onChanged, std::function<void()> onUpdate) {
  std::uint64_t id = links_->add({std::move(onChanged), std::move(onUpdate)});
  return {links_, id};
}

void DataSource::forward(db::DatasetEvent event, const db::Field* field) {
  if (!enabled_) return;
  // UpdateRecord is not announced as a change; it only asks the links to write their pending
  // texts.
  if (event == db::DatasetEvent::UpdateRecord) return updateRecord();
  deliver(event, field);
}

void DataSource::deliver(db::DatasetEvent event, const db::Field* field) {
  links_->forEach([&](const DataLinks::Link& link) {
    if (link.changed) link.changed(event, field);
  });
  switch (event) {
    case db::DatasetEvent::StateChanged:
      if (onStateChange) onStateChange(*this);
      break;
    case db::DatasetEvent::Opened:
    case db::DatasetEvent::Closed:
      if (onStateChange) onStateChange(*this);
      // Opening also counts as a data change, reported with a null field; closing reports only a
      // state change.
      if (onDataChange && event == db::DatasetEvent::Opened) onDataChange(*this, nullptr);
      break;
    case db::DatasetEvent::FieldChanged:
    case db::DatasetEvent::Scrolled:
    case db::DatasetEvent::DataChanged:
      if (onDataChange) onDataChange(*this, field);
      break;
    case db::DatasetEvent::UpdateRecord: break;  // handled in forward()
  }
}

}  // namespace apuracao::ui
