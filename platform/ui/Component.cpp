/*
 * Keeps the ownership tree, weak references and change observation in step. An owner holds each
 * child twice: as a unique_ptr in owned_ and as a raw pointer in order_, which fixes creation
 * order. Each Ref registers itself in its target's refs_, so that destroying the target can empty
 * every Ref at once. A change travels from the component up through its owners, and each of them
 * runs its observers. A Subscription ends its observation by removing its id through unobserve.
 */
#include "platform/ui/Component.h"

#include <algorithm>
#include <stdexcept>

namespace apuracao::ui {

// std::ranges::equal returns false when the lengths differ. Only 'A'..'Z' are lowered and all
// other bytes must match exactly, so "Edit1" and "EDIT1" are the same name.
bool sameName(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(x) == lower(y);
  });
}

namespace detail {
// Without this guard, self-assignment would run detach first, which empties target_, and attach
// would then read nullptr from other.
RefBase& RefBase::operator=(const RefBase& other) {
  if (this != &other) {
    detach();
    attach(other.target_);
  }
  return *this;
}

// Registering here lets the target's clearRefs empty this reference when the target is destroyed.
void RefBase::attach(Component* target) {
  target_ = target;
  if (target_ != nullptr) target_->refs_.push_back(this);
}

void RefBase::detach() {
  if (target_ != nullptr) std::erase(target_->refs_, this);
  target_ = nullptr;
}
}  // namespace detail

Subscription::Subscription(Component& source, std::uint64_t id) : source_(&source), id_(id) {}

Subscription::Subscription(Subscription&& other) noexcept : source_(other.source_), id_(other.id_) {
  other.source_ = nullptr;
  other.id_ = 0;
}

Subscription& Subscription::operator=(Subscription&& other) noexcept {
  if (this != &other) {
    reset();
    // Going through get() uses Ref's pointer assignment, which registers source_ in the new
    // target's refs_.
    source_ = other.source_.get();
    id_ = other.id_;
    other.source_ = nullptr;
    other.id_ = 0;
  }
  return *this;
}

// If the component is already gone, clearRefs has emptied source_, so unobserve is skipped.
void Subscription::reset() {
  if (source_) source_->unobserve(id_);
  source_ = nullptr;
  id_ = 0;
}

Component::Component(Component* owner, std::string name) : owner_(owner), name_(std::move(name)) {}

// Refs to this component are emptied before its owned components are destroyed, so they read empty
// throughout that destruction.
Component::~Component() {
  clearRefs();
  destroyOwned();
}

// Duplicates are looked up without regard to case among the owner's components. Renaming "edit1"
// to "Edit1" finds the component itself and is allowed.
void Component::setName(std::string name) {
  if (name == name_) return;
  if (owner_ != nullptr && !name.empty()) {
    if (auto* other = owner_->findComponent(name); other != nullptr && other != this)
      throw std::invalid_argument("A component named " + name + " already exists");
  }
  name_ = std::move(name);
  notify(Change::Name);
}

void Component::setTag(std::intptr_t tag) {
  if (tag == tag_) return;
  tag_ = tag;
  notify(Change::Tag);
}

Component* Component::findComponent(std::string_view name) const {
  if (name.empty()) return nullptr;
  for (Component* c : order_)
    if (sameName(c->name_, name)) return c;
  return nullptr;
}

void Component::forEachOwned(const std::function<void(Component&)>& visit) const {
  // The loop walks a copy of order_, so a visitor that adds components does not invalidate the
  // iteration. Each child is visited before the components it owns.
  for (Component* c : std::vector<Component*>(order_)) {
    visit(*c);
    c->forEachOwned(visit);
  }
}

// A duplicate name throws before any index is taken, so the rejected child uses up no creation
// index. Observers see Created before the component's own created() hook runs.
void Component::adopt(std::unique_ptr<Component> child) {
  if (!child->name_.empty() && findComponent(child->name_) != nullptr)
    throw std::invalid_argument("A component named " + child->name_ + " already exists");
  child->creationIndex_ = nextCreationIndex_++;
  Component& c = *child;
  order_.push_back(&c);
  owned_.push_back(std::move(child));
  c.notify(Change::Created);
  c.created();
}

void Component::destroyComponent(Component& child) {
  auto it = std::ranges::find_if(owned_, [&](const auto& p) { return p.get() == &child; });
  if (it == owned_.end()) throw std::invalid_argument("Component " + child.name_ + " is not owned here");
  // The destroying_ flag makes a second call for the same child a no-op while its destruction
  // steps are still running.
  if (child.destroying_) return;
  child.destroying_ = true;
  child.beforeDestruction();
  child.notify(Change::Destroying);
  child.clearRefs();
  // The steps above may have destroyed siblings: find the child again.
  it = std::ranges::find_if(owned_, [&](const auto& p) { return p.get() == &child; });
  // The child is taken out of owned_ and order_ before it is deleted, so its destructor, and the
  // destruction of its own components, never find it listed.
  std::unique_ptr<Component> doomed = std::move(*it);
  owned_.erase(it);
  std::erase(order_, &child);
  doomed.reset();
}

void Component::destroyOwned() {
  // Reverse creation order: later components may refer to earlier ones.
  while (!order_.empty()) destroyComponent(*order_.back());
}

void Component::clearRefs() {
  // The target_ fields are cleared directly, not through detach, so the loop does not erase from
  // refs_ while it walks it.
  for (detail::RefBase* ref : refs_) ref->target_ = nullptr;
  refs_.clear();
}

Subscription Component::observe(ChangeHandler handler) {
  // Ids start at 1 and only grow, so the id 0 held by an empty or moved-from Subscription matches
  // no observer.
  std::uint64_t id = nextObserverId_++;
  observers_.push_back({id, std::move(handler)});
  return {*this, id};
}

void Component::unobserve(std::uint64_t id) {
  std::erase_if(observers_, [id](const Observer& o) { return o.id == id; });
}

// Ids are copied first and each one is looked up again before its handler runs. An observer
// removed during delivery is skipped, and one added during delivery does not get this event.
void Component::deliver(const ChangeEvent& event) {
  if (observers_.empty()) return;
  std::vector<std::uint64_t> ids;
  ids.reserve(observers_.size());
  for (const auto& o : observers_) ids.push_back(o.id);
  for (std::uint64_t id : ids) {
    auto it = std::ranges::find_if(observers_, [id](const Observer& o) { return o.id == id; });
    if (it == observers_.end()) continue;
    ChangeHandler handler = it->handler;  // the observer may unsubscribe while it runs
    handler(event);
  }
}

void Component::notify(Change what) {
  ChangeEvent event{*this, what};
  // A change to an edit on a form owned by the application reaches the edit's observers first,
  // then the form's, then the application's.
  for (Component* c = this; c != nullptr; c = c->owner_) c->deliver(event);
}

}  // namespace apuracao::ui
