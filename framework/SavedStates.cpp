/*
 * Records controls' flags with a restore callback each, refusing duplicates and capping the list
 * at kCapacity entries.
 */
#include "framework/SavedStates.h"

#include <algorithm>
#include <stdexcept>

namespace apuracao::framework {

bool SavedStates::save(ui::Component& object, std::string className, bool flag,
                        std::function<void(ui::Component&, bool)> restore) {
  // Duplicates are found by the object's address, so the first recorded flag is the one kept.
  if (std::ranges::any_of(entries_, [&](const Entry& e) { return e.object.get() == &object; })) return false;
  if (entries_.size() >= kCapacity)
    throw std::length_error("The read-only mode records at most 512 controls: " + object.name());
  entries_.push_back({std::move(className), flag, &object, std::move(restore)});
  return true;
}

void SavedStates::restoreAll() {
  // The list is moved out before restoring, so a callback that records again adds to a fresh list
  // instead of the one being walked.
  std::vector<Entry> entries = std::move(entries_);
  entries_.clear();
  // A null reference marks an object destroyed since it was recorded; it is skipped.
  for (Entry& e : entries)
    if (e.object) e.restore(*e.object, e.savedFlag);
}

}  // namespace apuracao::framework
