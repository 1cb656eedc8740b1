// The accounting-inconsistency path of the error dialog: a posting that
// failed inside the database ("CTB_ONLINE") is shown as the list of its
// inconsistencies instead of an error message.
//
//   1. PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia records them in
//      INCONSISTENCIA_CONTABILIZACAO (a failure here propagates, nothing else runs);
//   2. TF_ProcessarContabilizacaoInconsistencia opens its query and is shown
//      modally only when there is at least one row;
//   3. whatever happened in 2: the window is released, then zera_inconsistencia
//      and the emptying of the table run as one block. A failure of 2 passes on
//      after 3 ran.
#pragma once

namespace apuracao::db {
class Connection;
}
namespace apuracao::ui {
class Application;
}

namespace apuracao::module {

void ProcessarContabilizacaoInconsistencia(ui::Application& application, db::Connection& dataBase);

}  // namespace apuracao::module
