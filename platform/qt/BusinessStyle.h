// The look of the module's windows: one font, the Fusion style with a light
// palette, white tool strip on top, quiet grids. Applied once by whoever
// creates the QApplication (the host program, the tests).
#pragma once

class QApplication;

namespace apuracao::qt {

void applyBusinessStyle(QApplication& application);

}  // namespace apuracao::qt
