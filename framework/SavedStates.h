// What the detail window's read-only mode changed, so that it can be put back:
// per control its class, the enabled (buttons, menu items) or read-only (data
// grids) flag it had, and the control itself.
//
// A control is recorded once: recording it again (the read-only mode entered a
// second time before a restore) keeps the state it had before the first time,
// so the restore always returns to the user's original state.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Component.h"

namespace apuracao::framework {

class SavedStates {
 public:
  static constexpr std::size_t kCapacity = 512;

  struct Entry {
    std::string className;
    bool savedFlag = false;
    ui::Ref<ui::Component> object;
    std::function<void(ui::Component&, bool)> restore;
  };

  // Records the object's flag and how to put it back; false when it was recorded
  // already. Throws std::length_error past kCapacity entries.
  bool save(ui::Component& object, std::string className, bool flag, std::function<void(ui::Component&, bool)> restore);
  // Puts every recorded flag back (objects destroyed meanwhile are skipped) and empties the record.
  void restoreAll();
  [[nodiscard]] std::size_t count() const { return entries_.size(); }
  [[nodiscard]] const std::vector<Entry>& entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;
};

}  // namespace apuracao::framework
