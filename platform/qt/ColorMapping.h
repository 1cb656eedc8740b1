// The toolkit's colours on the desktop's palette: system colours take the
// palette's shade, fixed colours their RGB value.
#pragma once

#include <QColor>
#include <QPalette>

#include "platform/ui/Color.h"

namespace apuracao::qt {

QColor toQColor(ui::Color color, const QPalette& palette);

// Whether the control's colour is its kind's default, which the style draws.
bool isDefaultColor(ui::Color color);

}  // namespace apuracao::qt
