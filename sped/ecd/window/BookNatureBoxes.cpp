/*
 * Applies a one-character book type to the twelve nature boxes by asking BookType for each box's
 * rule, using the box's number from 1 to 12; text of any other length changes nothing.
 */
#include "sped/ecd/window/BookNatureBoxes.h"

#include "platform/ui/Buttons.h"
#include "sped/ecd/BookType.h"

namespace apuracao::sped::ecd {

void applyBookType(std::string_view bookType, const std::array<ui::CheckBox*, 12>& boxes) {
  if (bookType.size() != 1) return;
  const BookType type{bookType.front()};
  for (int box = 1; box <= 12; ++box) {
    const std::optional<bool> available = type.natureAvailable(box);
    if (!available) continue;  // a type without rules leaves the boxes as they are
    ui::CheckBox& checkBox = *boxes[static_cast<std::size_t>(box - 1)];
    // An unavailable box is cleared before it is disabled, so no hidden check reaches
    // runParameters.
    if (!*available) checkBox.setChecked(false);
    checkBox.setEnabled(*available);
  }
}

}  // namespace apuracao::sped::ecd
