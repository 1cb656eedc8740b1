// Lays out a container's children in creation order:
// - a label followed by an input control, or an input with a caption of its
//   own, is one row of a two-column form (caption beside its control), with
//   the speed buttons that follow the input beside it ("..." of a path);
// - check boxes inside such a block line up with the inputs;
// - consecutive push buttons form a right-aligned row;
// - a tool bar's children form a row from the left;
// - everything else takes the full width, grids, memos and pages the spare height.
// At the top of a window, tool bars and the panels holding them run edge to edge.
#pragma once

#include <vector>

class QWidget;

namespace apuracao::ui {
class Control;
}

namespace apuracao::qt {

class ControlView;

// Strip: a tool strip panel, its children stacked with no room between them.
enum class Arrangement { Window, Column, Row, Strip };

// margin: around a column's content (group boxes and pages have room, panels none).
void layOut(QWidget& area, const std::vector<ControlView*>& children, Arrangement arrangement, int margin = 0);

// Tool bars, and panels that hold one: they run edge to edge at the top of a window.
bool isToolStrip(const ui::Control& control);

}  // namespace apuracao::qt
