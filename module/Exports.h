// The plug-in's interface as the host program sees it (libapuracao.so): C
// functions of plain C types, nothing else. No C++ object crosses it, so a
// host and a plug-in built at different times, with different compilers or
// none (a host in another language), still work together.
//
// Calling order: load the library (the module-wide objects are created then),
// DBSync once with the host's open database handle, Ex_F_ApuracaoContabil as
// often as the user opens the screen, LibExit once, then unload. DBSync may
// be called again with a new handle.
//
// What the host hands over: the database handle (an open sqlite3 connection,
// or with DBSyncPostgresql an open libpq connection, that the host keeps
// owning; the module sets its client encoding to UTF8 and its date style to
// ISO) and, in the session rows of that database, the
// company and the language. The ignored arguments keep the host's 32-bit
// integer positions.
//
// Windows: the library brings its own (Qt, see platform/qt/PluginWindows.h).
// In a host running a QApplication they are top-level windows of it; in a
// host without one, on a display, the library starts its own QApplication
// and ends it at LibExit; without a display it writes its messages to stderr
// and answers them with their safe default. A modeless window lives until
// LibExit and needs the host's event loop to respond.
//
// Failures never leave the functions: they are shown to the user as the
// module shows any failure (its error window or message box, stderr without
// windows).
#pragma once

#include <cstdint>

struct sqlite3;
struct pg_conn;

extern "C" {

void DBSync(std::int32_t ignored1, sqlite3* handle, std::int32_t ignored3);
// DBSync for a host whose session is on a PostgreSQL server.
void DBSyncPostgresql(std::int32_t ignored1, pg_conn* handle, std::int32_t ignored3);
// modal: one-byte Boolean, non-zero = modal.
void Ex_F_ApuracaoContabil(std::int32_t ignored, std::uint8_t modal);
void LibExit();

using DBSyncFunction = void (*)(std::int32_t, sqlite3*, std::int32_t);
using DBSyncPostgresqlFunction = void (*)(std::int32_t, pg_conn*, std::int32_t);
using Ex_F_ApuracaoContabilFunction = void (*)(std::int32_t, std::uint8_t);
using LibExitFunction = void (*)();
}
