// `TF_Erro`, the module's error dialog and exception handler: every failure
// that escapes an event handler reaches `Translate`.
//
//   failure                          Translate does
//   silent abandonment (db::Abort)   nothing
//   message holding "CTB_ONLINE"     the accounting-inconsistency path; no dialog
//   (case-sensitive)
//   any other                        keeps the raw text in sMensagemTecnica, asks the
//                                    database for the user's text (MENSAGEM_ERRO)
//                                    into Memo1, shows the dialog modally
//
// Failures of Translate itself (the message look-up failing) are not caught.
#pragma once

#include <exception>
#include <functional>
#include <string>

#include "platform/ui/Buttons.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Form.h"
#include "platform/ui/Menu.h"

namespace apuracao::db {
class Connection;
}

namespace apuracao::module {

class TF_Erro : public ui::Form {
 public:
  static constexpr const char* kCtbOnline = "CTB_ONLINE";

  // The connection of "Data_Base", looked up when a failure arrives (the
  // dialog is created before the data module that holds it).
  using DataBase = std::function<db::Connection&()>;

  TF_Erro(ui::Component& owner, std::string name, DataBase dataBase);

  ui::Memo& Memo1{create<ui::Memo>("Memo1")};
  ui::PopupMenu& PopupMenu1{create<ui::PopupMenu>("PopupMenu1")};
  ui::MenuItem& Fechar1{create<ui::MenuItem>("Fechar1", PopupMenu1, "Fechar", "Enter")};
  ui::MenuItem& Copiarinformaestcnicas1{
      create<ui::MenuItem>("Copiarinformaestcnicas1", PopupMenu1, "Copiar informações técnicas")};
  ui::SpeedButton& SpeedButton1{create<ui::SpeedButton>("SpeedButton1", "&OK")};

  // The raw message of the last failure shown.
  std::string sMensagemTecnica;

  void Translate(ui::Component& sender, std::exception_ptr failure);
  void SpeedButton1Click() { setModalResult(ui::ModalResult::Ok); }
  void Fechar1Click() { setModalResult(ui::ModalResult::Ok); }
  void Copiarinformaestcnicas1Click();

  // What "Copiar informações técnicas" puts on the clipboard.
  [[nodiscard]] std::string technicalInformation() const;

 private:
  DataBase dataBase_;
};

}  // namespace apuracao::module
