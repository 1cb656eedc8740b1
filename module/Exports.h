// The plug-in's interface as the host program sees it (libapuracao.so).
//
// Calling order: load the library (the module-wide objects are created then),
// optionally apuracao_set_ui_host, DBSync once with the host's open database
// handle, Ex_F_ApuracaoContabil as often as the user opens the screen,
// LibExit once, then unload. DBSync may be called again with a new handle.
//
// The ignored arguments keep the host's 32-bit integer positions; the handle
// is pointer-sized (an open sqlite3 connection that the host keeps owning).
// Failures of DBSync (missing session table, bad handle) reach the caller as
// C++ exceptions: the host is a C++ program.
#pragma once

#include <cstdint>

struct sqlite3;

namespace apuracao::ui {
class UiHost;
}

extern "C" {

void DBSync(std::int32_t ignored1, sqlite3* handle, std::int32_t ignored3);
// modal: one-byte Boolean, non-zero = modal.
void Ex_F_ApuracaoContabil(std::int32_t ignored, std::uint8_t modal);
void LibExit();

// Where the module's windows, messages, dialogs and reports go, for the
// life of the host (nullptr: back to the console fallback, which writes
// messages to stderr and answers their safe default). The host keeps
// ownership and must keep it alive until the library is unloaded (modeless
// windows live until then); the UiHost is built from the same platform/ui
// headers as the module.
void apuracao_set_ui_host(apuracao::ui::UiHost* host);

using DBSyncFunction = void (*)(std::int32_t, sqlite3*, std::int32_t);
using Ex_F_ApuracaoContabilFunction = void (*)(std::int32_t, std::uint8_t);
using LibExitFunction = void (*)();
using SetUiHostFunction = void (*)(apuracao::ui::UiHost*);
}
