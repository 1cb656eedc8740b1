/*
 * Turns toolkit colours into Qt colours. A fixed colour is built from its RGB value, while a
 * system colour picks a role from the palette it is given, so it follows the window's look.
 */
#include "platform/qt/ColorMapping.h"

namespace apuracao::qt {

QColor toQColor(ui::Color color, const QPalette& palette) {
  if (!color.isSystem()) return QColor::fromRgb(static_cast<QRgb>(color.rgbValue()));
  switch (color.systemColor()) {
    case ui::SystemColor::Window: return palette.color(QPalette::Base);
    case ui::SystemColor::WindowText: return palette.color(QPalette::Text);
    case ui::SystemColor::Menu:
    case ui::SystemColor::ButtonFace:
    // None, menus and button faces all take the palette's Window role.
    case ui::SystemColor::None: return palette.color(QPalette::Window);
    case ui::SystemColor::ScrollBar: return palette.color(QPalette::Mid);
    case ui::SystemColor::Tooltip: return palette.color(QPalette::ToolTipBase);
  }
  // This covers any value that is not one of the listed enumerators.
  return palette.color(QPalette::Window);
}

// Every system colour counts as a default. Only fixed RGB colours count as the control's own
// colour.
bool isDefaultColor(ui::Color color) { return color.isSystem(); }

}  // namespace apuracao::qt
