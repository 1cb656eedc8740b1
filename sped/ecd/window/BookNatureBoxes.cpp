#include "sped/ecd/window/BookNatureBoxes.h"

#include "platform/ui/Buttons.h"

namespace apuracao::sped::ecd {
namespace {

// Boxes [first, last] (1-based) enabled or unchecked and disabled.
void setRange(const std::array<ui::CheckBox*, 12>& boxes, std::size_t first, std::size_t last, bool enabled) {
  for (std::size_t box = first; box <= last; ++box) {
    if (!enabled) boxes[box - 1]->setChecked(false);
    boxes[box - 1]->setEnabled(enabled);
  }
}

}  // namespace

void applyBookType(std::string_view bookType, const std::array<ui::CheckBox*, 12>& boxes) {
  if (bookType == "G") {
    setRange(boxes, 1, 12, false);
  } else if (bookType == "R" || bookType == "B") {
    setRange(boxes, 1, 10, true);
    setRange(boxes, 11, 12, false);
  } else if (bookType == "A" || bookType == "Z") {
    setRange(boxes, 1, 10, false);
    setRange(boxes, 11, 12, true);
  }
}

}  // namespace apuracao::sped::ecd
