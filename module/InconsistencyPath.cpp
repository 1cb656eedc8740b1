/*
 * grava_inconsistencia runs first. The inconsistency window then opens modally only when its query
 * returns rows. Finally zera_inconsistencia and the emptying of INCONSISTENCIA_CONTABILIZACAO run
 * in one transaction. The reset runs whether the window succeeds or fails.
 */
#include "module/InconsistencyPath.h"

#include <exception>

#include "module/FormCreation.h"
#include "module/TF_ProcessarContabilizacaoInconsistencia.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Application.h"

namespace apuracao::module {
namespace {

// zera_inconsistencia and the emptying of the table, all or nothing.
void resetInconsistencies(db::Connection& dataBase) {
  db::Transaction transaction(dataBase);
  dataBase.call("KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia");
  dataBase.execute("DELETE FROM INCONSISTENCIA_CONTABILIZACAO");
  // Commit is reached only when both the call and the delete succeeded.
  transaction.commit();
}

void showInconsistencies(ui::Application& application, db::Connection& dataBase) {
  auto& window = createOwnedWindow<TF_ProcessarContabilizacaoInconsistencia>(
      application, [&]() -> TF_ProcessarContabilizacaoInconsistencia& {
        return application.create<TF_ProcessarContabilizacaoInconsistencia>(
            "F_ProcessarContabilizacaoInconsistencia", dataBase);
      });
  const ui::Ref<ui::Form> created = &window;
  try {
    // Closing before opening makes the query read the rows just written by grava_inconsistencia.
    window.Q_Inconsistencia.close();
    window.Q_Inconsistencia.open();
    // With no rows, the window is destroyed without ever being shown.
    if (!window.Q_Inconsistencia.isEmpty()) window.showModal();
  } catch (...) {
    destroyWindow(created);
    throw;
  }
  destroyWindow(created);
}

}  // namespace

void ProcessarContabilizacaoInconsistencia(ui::Application& application, db::Connection& dataBase) {
  dataBase.call("KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia");
  try {
    showInconsistencies(application, dataBase);
  } catch (...) {
    // The window's failure is the one the user must hear of; the reset still runs.
    const std::exception_ptr failure = std::current_exception();
    try {
      // A failure of the reset is swallowed so that the window's failure is the one rethrown.
      resetInconsistencies(dataBase);
    } catch (...) {
    }
    std::rethrow_exception(failure);
  }
  resetInconsistencies(dataBase);
}

}  // namespace apuracao::module
