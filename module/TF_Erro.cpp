/*
 * Shows a failure that escaped an event handler, or diverts it. Translate learns the failure's
 * type by rethrowing it and sends 'CTB_ONLINE' messages to the inconsistency path. For any other
 * failure it fills Memo1 through the database's MENSAGEM_ERRO and opens the dialog modally. The
 * popup item copies technicalInformation, which joins Memo1's lines with sMensagemTecnica.
 */
#include "module/TF_Erro.h"

#include <vector>

#include "module/InconsistencyPath.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/ui/UiHost.h"

namespace apuracao::module {

TF_Erro::TF_Erro(ui::Component& owner, std::string name, DataBase dataBase)
    : ui::Form(owner, std::move(name), "TF_Erro"), dataBase_(std::move(dataBase)) {
  setCaption("Mensagem");
  Memo1.setParent(this);
  Memo1.setReadOnly(true);
  Memo1.setPopupMenu(&PopupMenu1);
  SpeedButton1.setParent(this);
  setActiveControl(&Memo1);  // Enter reaches "Fechar" through the memo's menu
  SpeedButton1.onClick = [this](ui::Component&) { SpeedButton1Click(); };
  Fechar1.onClick = [this](ui::Component&) { Fechar1Click(); };
  Copiarinformaestcnicas1.onClick = [this](ui::Component&) { Copiarinformaestcnicas1Click(); };
}

void TF_Erro::Translate(ui::Component& /*sender*/, std::exception_ptr failure) {
  std::string message;
  try {
    // Catch clauses are tried in order, so the specific ones stay above std::exception.
    std::rethrow_exception(failure);
  } catch (const db::Abort&) {
    return;
  } catch (const ui::HostFailure&) {
    throw;  // a broken host is no user's failure
  } catch (const std::exception& e) {
    message = e.what();
  } catch (...) {
    message = "Exceção desconhecida.";
  }

  if (message.find(kCtbOnline) != std::string::npos) {
    ProcessarContabilizacaoInconsistencia(application(), dataBase_());
    return;
  }

  // This is set before the look-up, so if MENSAGEM_ERRO fails it already holds the new text while
  // Memo1 keeps the earlier one.
  sMensagemTecnica = message;
  {
    db::Query query(dataBase_(), "select MENSAGEM_ERRO(:1) MENSAGEM from dual");
    query.setParam("1", message);
    query.open();
    Memo1.setText(query.field("MENSAGEM").asText());
  }
  showModal();
}

std::string TF_Erro::technicalInformation() const {
  std::vector<std::string> shown = Memo1.lines();
  // 'uma linha\n' gives the lines 'uma linha' and '', and only the first is written.
  if (!shown.empty() && shown.back().empty()) shown.pop_back();  // a final line break opens no line
  std::string text = "****** Mensagem Exibida ******\n";
  for (const std::string& line : shown) text += line + "\n";
  text += "\n****** Mensagem Técnica ******\n";
  text += sMensagemTecnica;
  return text;
}

void TF_Erro::Copiarinformaestcnicas1Click() { host().setClipboardText(technicalInformation()); }

}  // namespace apuracao::module
