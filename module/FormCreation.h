// Creating a window the application owns, without leaving a half-made one
// behind: when the creation step fails the window is destroyed again (its
// destruction step runs, as for any window) and the failure passes on.
#pragma once

#include <functional>

#include "platform/ui/Application.h"
#include "platform/ui/Form.h"

namespace apuracao::module {

template <class T>
T& createOwnedWindow(ui::Application& application, const std::function<T&()>& create) {
  const std::size_t before = application.components().size();
  try {
    return create();
  } catch (...) {
    if (application.components().size() > before) application.destroyComponent(*application.components().back());
    throw;
  }
}

// Destroys a window now unless it is already gone.
inline void destroyWindow(const ui::Ref<ui::Form>& window) {
  if (window && window->owner() != nullptr) window->owner()->destroyComponent(*window);
}

}  // namespace apuracao::module
