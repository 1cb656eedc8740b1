/*
 * Runs each user action through dispatch, which counts nesting depth, routes failures, gives the
 * innermost modal form its step and, only when the outermost dispatch ends, destroys forms queued
 * for release. The modal stack and release queue hold Ref<Form> entries, and entries that have
 * become empty are skipped or dropped.
 */
#include "platform/ui/Application.h"

#include <algorithm>

#include "platform/db/DbError.h"
#include "platform/ui/Form.h"

namespace apuracao::ui {

Application::Application(UiHost& host, std::string title)
    : Component(nullptr, "Application"), host_(&host), title_(std::move(title)) {}

// Destroys owned components from the last one back until none remain.
Application::~Application() {
  // Forms and module-wide objects go while the host is still reachable.
  while (!components().empty()) destroyComponent(*components().back());
}

void Application::dispatch(const std::function<void()>& action) {
  // Raises the depth for its lifetime and lowers it even when a HostFailure leaves the block. With
  // a nested dispatch the counter goes 1, 2, then back to 1, so only the outer call sees 0 and
  // destroys released forms.
  struct Depth {
    int& depth;
    explicit Depth(int& d) : depth(d) { ++depth; }
    ~Depth() { --depth; }
    Depth(const Depth&) = delete;
    Depth& operator=(const Depth&) = delete;
  };
  auto guarded = [this](const std::function<void()>& step) {
    try {
      step();
    } catch (const HostFailure&) {
      throw;
    } catch (const db::Abort&) {
    } catch (...) {
      handleException(std::current_exception());
    }
  };
  {
    Depth depth(dispatchDepth_);
    guarded(action);
    // The modal loop's turn: close the innermost modal form once its result is set.
    if (Form* innermost = modalForm()) guarded([innermost] { innermost->modalStep(); });
  }
  if (dispatchDepth_ == 0) destroyReleased();
}

void Application::handleException(std::exception_ptr failure) {
  if (onException) {
    onException(failure);
    return;
  }
  // With no handler set, db::Abort stays silent and a std::exception shows its text in an error
  // box titled with the application title.
  try {
    std::rethrow_exception(failure);
  } catch (const db::Abort&) {
  } catch (const std::exception& e) {
    messageBox(e.what(), title_, MessageIcon::Error, MessageButtons::Ok);
  }
}

void Application::processMessages() {
  host_->processPendingMessages();
  if (dispatchDepth_ == 0) destroyReleased();
}

ModalResult Application::messageBox(std::string text, std::string caption, MessageIcon icon, MessageButtons buttons) {
  return host_->messageBox({std::move(text), std::move(caption), icon, buttons});
}

Form* Application::activeForm() const { return activeForm_.get(); }

Form* Application::modalForm() const {
  for (auto it = modalStack_.rbegin(); it != modalStack_.rend(); ++it)
    if (*it) return it->get();
  return nullptr;
}

void Application::pushModal(Form& form) { modalStack_.emplace_back(&form); }

void Application::popModal(Form& form) {
  // Also drops empty entries left by forms already gone.
  std::erase_if(modalStack_, [&](const Ref<Form>& f) { return !f || f.get() == &form; });
}

void Application::queueRelease(Form& form) {
  // A form queued twice is destroyed once.
  if (std::ranges::none_of(released_, [&](const Ref<Form>& f) { return f.get() == &form; }))
    released_.emplace_back(&form);
}

void Application::setActiveForm(Form* form) { activeForm_ = form; }

void Application::destroyReleased() {
  while (!released_.empty()) {
    // The entry is copied before it is erased and taken from the front on each pass, so forms
    // queued while another is being destroyed are still handled by this loop.
    Ref<Form> next = released_.front();
    released_.erase(released_.begin());
    if (next && next->owner() != nullptr) next->owner()->destroyComponent(*next);
  }
}

Application& applicationOf(const Component& component) {
  for (const Component* c = &component; c != nullptr; c = c->owner())
    if (auto* app = dynamic_cast<const Application*>(c)) return const_cast<Application&>(*app);
  throw std::logic_error("Component " + component.name() + " belongs to no application");
}

}  // namespace apuracao::ui
