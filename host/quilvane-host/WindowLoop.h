// The host's event loop for a modeless run: QApplication::exec() while one
// of the application's windows is visible, ended once the last one hides.
// The module's windows are top-level widgets of the host's QApplication;
// the host sees them only as that.
#pragma once

namespace apuracao::host {

// exec()'s exit code, or 0 at once when no window is visible.
int runWhileAWindowIsVisible();

}  // namespace apuracao::host
