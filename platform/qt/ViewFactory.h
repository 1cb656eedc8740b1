// The view of each control kind (most derived kind first).
#pragma once

#include <memory>

class QWidget;

namespace apuracao::ui {
class Control;
}

namespace apuracao::qt {

class ControlView;
class FormWindow;

std::unique_ptr<ControlView> makeView(FormWindow& window, ui::Control& control, QWidget& parent);

}  // namespace apuracao::qt
