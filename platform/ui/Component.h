// Components: named objects with an owner, a tag and a place in their owner's
// creation order.
//
// Ownership: an owner holds its components as unique_ptr and destroys them in
// reverse creation order, each after its `beforeDestruction` step ran. Anything
// else refers to a component through a `Ref`, a weak reference that becomes
// empty when the component is destroyed, or through a plain pointer whose
// lifetime the owner guarantees.
//
// Observation: `observe` returns a subscription; a change of a component is
// reported to its own observers and to those of every owner above it.
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ui/Change.h"

namespace apuracao::ui {

class Component;

// Component, field and column names compare without regard to ASCII case.
bool sameName(std::string_view a, std::string_view b);

namespace detail {
class RefBase {
 public:
  RefBase() = default;
  RefBase(const RefBase& other) { attach(other.target_); }
  RefBase& operator=(const RefBase& other);
  ~RefBase() { detach(); }

 protected:
  void attach(Component* target);
  void detach();
  Component* target_ = nullptr;

 private:
  friend class apuracao::ui::Component;
};
}  // namespace detail

// A weak reference to a component; empty once the component is destroyed.
template <class T>
class Ref : public detail::RefBase {
 public:
  Ref() = default;
  Ref(T* target) { attach(target); }  // NOLINT: a Ref stands where a pointer would
  Ref& operator=(T* target) {
    detach();
    attach(target);
    return *this;
  }
  [[nodiscard]] T* get() const { return static_cast<T*>(target_); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return target_ != nullptr; }
};

// Ends an observation when destroyed (or reset); safe after the component is gone.
class Subscription {
 public:
  Subscription() = default;
  Subscription(Component& source, std::uint64_t id);
  Subscription(Subscription&& other) noexcept;
  Subscription& operator=(Subscription&& other) noexcept;
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { reset(); }
  void reset();

 private:
  Ref<Component> source_;
  std::uint64_t id_ = 0;
};

using ChangeHandler = std::function<void(const ChangeEvent&)>;

class Component {
 public:
  Component(Component* owner, std::string name);
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  [[nodiscard]] const std::string& name() const { return name_; }
  void setName(std::string name);
  [[nodiscard]] Component* owner() const { return owner_; }
  [[nodiscard]] std::intptr_t tag() const { return tag_; }
  void setTag(std::intptr_t tag);
  // Position in the owner's creation order, counted from 0; never reused.
  [[nodiscard]] int creationIndex() const { return creationIndex_; }

  // Creates a component owned by this one. T's constructor takes (Component& owner,
  // std::string name, args...). Names are unique among one owner's components
  // (empty names excepted); a duplicate throws std::invalid_argument.
  template <std::derived_from<Component> T, class... Args>
  T& create(std::string name, Args&&... args) {
    auto child = std::make_unique<T>(*this, std::move(name), std::forward<Args>(args)...);
    T& ref = *child;
    adopt(std::move(child));
    return ref;
  }

  // Owned components in creation order.
  [[nodiscard]] const std::vector<Component*>& components() const { return order_; }
  // Owned component by name (case-insensitive, as the module's names are), or nullptr.
  [[nodiscard]] Component* findComponent(std::string_view name) const;
  template <class T>
  [[nodiscard]] T* find(std::string_view name) const {
    return dynamic_cast<T*>(findComponent(name));
  }
  // Every component owned directly or below, depth first, in creation order.
  void forEachOwned(const std::function<void(Component&)>& visit) const;

  // Destroys an owned component now (its beforeDestruction step first).
  void destroyComponent(Component& child);

  [[nodiscard]] Subscription observe(ChangeHandler handler);

  // Texts a translator may replace (captions, hints, items, column captions),
  // in a fixed order; setTexts receives a list of the same length.
  [[nodiscard]] virtual std::vector<std::string> texts() const { return {}; }
  virtual void setTexts(const std::vector<std::string>& /*texts*/) {}

 protected:
  // Runs once the component is owned (for forms: their creation event).
  virtual void created() {}
  // Runs before the component and the ones it owns are destroyed (for forms: OnDestroy).
  virtual void beforeDestruction() {}
  void notify(Change what);

 private:
  friend class detail::RefBase;
  friend class Subscription;
  struct Observer {
    std::uint64_t id;
    ChangeHandler handler;
  };

  void adopt(std::unique_ptr<Component> child);
  void destroyOwned();
  void clearRefs();
  void unobserve(std::uint64_t id);
  void deliver(const ChangeEvent& event);

  Component* owner_;
  std::string name_;
  std::intptr_t tag_ = 0;
  int creationIndex_ = -1;
  int nextCreationIndex_ = 0;
  bool destroying_ = false;
  std::vector<std::unique_ptr<Component>> owned_;
  std::vector<Component*> order_;
  std::vector<detail::RefBase*> refs_;
  std::vector<Observer> observers_;
  std::uint64_t nextObserverId_ = 1;
};

}  // namespace apuracao::ui
