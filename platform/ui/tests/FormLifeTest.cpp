/*
 * Drives a modal name dialog and the window that opens it through a ScriptedHost. The host
 * supplies the modal scripts, message-box answers, file choices and pending-message actions that
 * the code under test asks for. Each FormLife test gets its own host and application, and every
 * script or answer must be queued before the click that consumes it. The tests check that messages
 * and modal forms are recorded, that anything unscripted or unanswered throws HostFailure, and
 * that handler exceptions reach the application. They also check that owners destroy their
 * components with OnDestroy first, then the last created first.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/db/DbError.h"
#include "platform/ui/Application.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/Form.h"
#include "platform/ui/ScriptedHost.h"
#include "platform/ui/User.h"

namespace ui = apuracao::ui;
using ui::ModalResult;

namespace {

// A dialog that asks for a name, and the window that opens it.
struct NameDialog : ui::Form {
  NameDialog(ui::Component& owner, std::string name) : Form(owner, std::move(name), "TF_Nome") {
    edtNome = &create<ui::Edit>("edtNome");
    edtNome->setParent(this);
    bOk = &create<ui::Button>("B_OK", "&OK");
    bOk->setParent(this);
    // OK has no click handler: its modal result alone ends showModal with Ok, as the first script
    // relies on.
    bOk->setModalResult(ModalResult::Ok);
    bSair = &create<ui::Button>("B_Sair", "&Sair");
    bSair->setParent(this);
    // close() leaves the modal result at Cancel, which is the case onCloseQuery asks about.
    bSair->onClick = [this](ui::Component&) { close(); };
    // Closing with a changed name asks first, as the detail windows do.
    onCloseQuery = [this](ui::Component&, bool& canClose) {
      // Only a Cancel close with a non-empty name asks, so closing with OK records just the later
      // confirmation message.
      if (modalResult() != ModalResult::Cancel || edtNome->text().empty()) return;
      auto answer = application().messageBox("Dados alterados. Deseja gravar o registro?", "",
                                             ui::MessageIcon::Confirmation, ui::MessageButtons::YesNoCancel);
      // Yes and No both let the dialog go; only Cancel keeps it open, as the second script checks
      // with visible().
      canClose = answer != ModalResult::Cancel;
    };
  }
  ui::Edit* edtNome;
  ui::Button* bOk;
  ui::Button* bSair;
};

struct MainForm : ui::Form {
  MainForm(ui::Component& owner, std::string name) : Form(owner, std::move(name), "TF_Principal") {
    bNovo = &create<ui::Button>("B_Novo", "&Novo");
    bNovo->setParent(this);
    bNovo->onClick = [this](ui::Component&) {
      // A script that threw leaves the previous dialog alive, because the destroy at the end was
      // skipped, and creating a second "F_Nome" under this owner would then fail.
      if (auto* left = findComponent("F_Nome")) destroyComponent(*left);  // after a failed script
      auto& dialog = create<NameDialog>("F_Nome");
      // Returns only after the host's script for "TF_Nome" has closed the form.
      if (dialog.showModal() == ModalResult::Ok) {
        chosen = dialog.edtNome->text();
        application().messageBox("Gravado: " + chosen, "Apuração Contábil");
      }
      // Reached on every normal return, whether or not OK was chosen; an exception from showModal
      // or the message box skips it.
      destroyComponent(dialog);
    };
  }
  ui::Button* bNovo;
  std::string chosen;
};

struct FormLife : ::testing::Test {
  ui::ScriptedHost host;
  // Declared after host, so the application is built from an existing host and destroyed before
  // it.
  ui::Application app{host, "Apuração Contábil"};
};

}  // namespace

TEST_F(FormLife, ModalScriptsRunAndEveryMessageIsRecorded) {
  auto& main = app.create<MainForm>("F_Principal");
  main.show();
  host.onModal("TF_Nome", [](ui::Form& f) {
    auto& d = dynamic_cast<NameDialog&>(f);
    ui::user::type(*d.edtNome, "Filial 2");
    ui::user::click(*d.bOk);
  });
  // An answer keyed by its exact text, consumed by the message box shown after OK.
  host.answer("Gravado: Filial 2", ModalResult::Ok);
  ASSERT_TRUE(ui::user::click(*main.bNovo));
  EXPECT_EQ(main.chosen, "Filial 2");
  // The dialog itself is not a message; it is listed separately in modalForms().
  ASSERT_EQ(host.messages().size(), 1u);
  EXPECT_EQ(host.messages()[0], (ui::MessageRequest{"Gravado: Filial 2", "Apuração Contábil",
                                                    ui::MessageIcon::Information, ui::MessageButtons::Ok}));
  EXPECT_EQ(host.modalForms(), std::vector<std::string>{"TF_Nome"});
  // Empty means every queued script and answer was consumed.
  EXPECT_TRUE(host.unused().empty());
  EXPECT_TRUE(main.active()) << "the window below a modal form is active again";

  // Sair with a typed name asks; Cancel keeps the dialog open, No lets it go.
  main.chosen.clear();
  host.onModal("TF_Nome", [this](ui::Form& f) {
    auto& d = dynamic_cast<NameDialog&>(f);
    ui::user::type(*d.edtNome, "X");
    // Answers without text are taken in order: this Cancel goes to the question raised by Sair.
    host.answer(ModalResult::Cancel);
    ui::user::click(*d.bSair);
    EXPECT_TRUE(d.visible());
    // The second question, raised by closing the window, gets No and lets the dialog close.
    host.answer(ModalResult::No);
    ui::user::closeWindow(d);
    EXPECT_FALSE(d.visible());
  });
  ui::user::click(*main.bNovo);
  EXPECT_EQ(main.chosen, "");
  // Messages are not cleared between scripts: the earlier "Gravado" plus two questions make 3, and
  // no new "Gravado" appears because the dialog closed with Cancel.
  EXPECT_EQ(host.messages().size(), 3u);
}

TEST_F(FormLife, WhatTheTestDidNotExpectFailsClearly) {
  auto& main = app.create<MainForm>("F_Principal");
  main.show();

  // A modal form with no script.
  try {
    // No script is queued for "TF_Nome" yet, so showModal itself throws.
    ui::user::click(*main.bNovo);
    FAIL() << "no failure";
  } catch (const ui::HostFailure& e) {
    EXPECT_NE(std::string(e.what()).find("TF_Nome"), std::string::npos) << e.what();
  }

  // A message box with no answer names its text, even inside a modal script.
  host.onModal("TF_Nome", [](ui::Form& f) {
    auto& d = dynamic_cast<NameDialog&>(f);
    ui::user::type(*d.edtNome, "Y");
    ui::user::click(*d.bOk);
  });
  try {
    // The dialog closes with Ok, but nothing answers the "Gravado: Y" box; the failure quotes that
    // text.
    ui::user::click(*main.bNovo);
    FAIL() << "no failure";
  } catch (const ui::HostFailure& e) {
    EXPECT_NE(std::string(e.what()).find("\"Gravado: Y\""), std::string::npos) << e.what();
  }

  // A queued answer for another text, and an answer that is no button of the box.
  host.answer("Outra mensagem", ModalResult::Ok);
  // The only queued answer is for another text, so it matches nothing here.
  EXPECT_THROW(app.messageBox("Gravado"), ui::HostFailure);
  host.answer(ModalResult::Yes);
  // A one-argument messageBox offers only Ok, so a queued Yes is rejected.
  EXPECT_THROW(app.messageBox("Gravado"), ui::HostFailure);

  // A script that leaves its form open.
  host.onModal("TF_Nome", [](ui::Form&) {});
  // The script returns with the form still open; the exception skips the destroy in the click
  // handler, which is why F_Nome is still there below.
  EXPECT_THROW(ui::user::click(*main.bNovo), ui::HostFailure);
  EXPECT_TRUE(main.findComponent("F_Nome") != nullptr) << "the caller never got control back";
}

TEST_F(FormLife, FailuresInHandlersReachTheApplicationAndAbortIsSilent) {
  auto& main = app.create<MainForm>("F_Principal");
  main.show();
  // The exception escapes onClick, yet the click still reports true: the application shows it as
  // an Error message box, which needs the answer queued next.
  main.bNovo->onClick = [](ui::Component&) { throw std::runtime_error("ORA-00001: unique constraint"); };
  host.answer("ORA-00001: unique constraint", ModalResult::Ok);
  EXPECT_TRUE(ui::user::click(*main.bNovo));
  EXPECT_EQ(host.messages().back().icon, ui::MessageIcon::Error);

  main.bNovo->onClick = [](ui::Component&) { throw apuracao::db::Abort(); };
  // db::Abort is swallowed without any message box, so the count stays at the one Error message.
  EXPECT_TRUE(ui::user::click(*main.bNovo));
  EXPECT_EQ(host.messages().size(), 1u);

  std::vector<std::string> seen;
  // With onException set, the exception is handed here instead of being shown, so no answer is
  // queued for it.
  app.onException = [&](std::exception_ptr e) {
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& x) {
      seen.emplace_back(x.what());
    }
  };
  main.bNovo->onClick = [](ui::Component&) { throw std::runtime_error("CTB_ONLINE"); };
  ui::user::click(*main.bNovo);
  EXPECT_EQ(seen, std::vector<std::string>{"CTB_ONLINE"});
}

TEST_F(FormLife, DialogsClipboardHourglassAndPendingMessages) {
  auto& main = app.create<MainForm>("F_Principal");
  auto& save = main.create<ui::FileDialog>("SaveDialog1", ui::DialogKind::Save);
  save.setTitle("Exportar dados do grid");
  save.setFilter("Excel XLSX (*.xlsx)|*.XLSX|Excel XLS (*.xls)|*.XLS");
  // File choices are consumed in order: the first execute gets this path, the second the nullopt
  // cancel, and a third finds none and throws.
  host.chooseFile("/tmp/lista.xlsx");
  host.chooseFile(std::nullopt);
  EXPECT_TRUE(save.execute());
  EXPECT_EQ(save.fileName(), "/tmp/lista.xlsx");
  EXPECT_FALSE(save.execute());
  ASSERT_EQ(host.dialogs().size(), 2u);
  EXPECT_EQ(host.dialogs()[0].filter, "Excel XLSX (*.xlsx)|*.XLSX|Excel XLS (*.xls)|*.XLS");
  EXPECT_EQ(host.dialogs()[0].kind, ui::DialogKind::Save);
  EXPECT_THROW(save.execute(), ui::HostFailure);

  app.host().setClipboardText("****** Mensagem Exibida ******");
  EXPECT_EQ(app.host().clipboardText(), "****** Mensagem Exibida ******");
  {
    // Hourglass cursors nest: each one raises the busy depth, and each destructor lowers it back.
    ui::HourglassCursor outer(app.host());
    ui::HourglassCursor inner(app.host());
    EXPECT_EQ(host.busyDepth(), 2);
  }
  EXPECT_EQ(host.busyDepth(), 0);

  int runs = 0;
  // The action runs once, at the first processMessages, and is then gone, so runs stays at 1.
  host.duringPendingMessages([&] { ++runs; });
  app.processMessages();
  app.processMessages();
  EXPECT_EQ(runs, 1);
}

TEST_F(FormLife, OwnersDestroyInReverseCreationOrderAndRefsEmpty) {
  std::vector<std::string> log;
  struct Logged : ui::Form {
    Logged(ui::Component& owner, std::string name, std::vector<std::string>& log) : Form(owner, std::move(name)) {
      edit = &create<ui::Edit>("edtA");
      edit->setParent(this);
      onDestroy = [this, &log](ui::Component&) {
        // Checks whether the edit is still parented when OnDestroy runs, showing that components
        // are still in place at that point.
        log.push_back(this->name() + " OnDestroy, edit " + (edit->parent() == this ? "still there" : "gone"));
      };
      // The subscription is kept as a member; the expected logs show it reports Destroying for the
      // form and each of its components.
      observed = observe([this, &log](const ui::ChangeEvent& e) {
        if (e.what == ui::Change::Destroying) log.push_back("destroying " + e.source.name());
      });
    }
    ui::Edit* edit;
    ui::Subscription observed;
  };
  auto& first = app.create<Logged>("F_Lista", log);
  auto& second = app.create<Logged>("F_Detalhe", log);
  EXPECT_EQ(first.creationIndex(), 0);
  EXPECT_EQ(second.creationIndex(), 1);
  EXPECT_EQ(app.findComponent("f_detalhe"), &second) << "names are found regardless of case";
  // A second form named F_Lista under the same owner is refused.
  EXPECT_THROW(app.create<Logged>("F_Lista", log), std::invalid_argument);

  // The list window releases its detail window when it goes, as the assessment list does.
  first.onDestroy = [&](ui::Component&) {
    log.push_back("F_Lista OnDestroy");
    // Destroying the detail from inside the list's OnDestroy nests its whole teardown before the
    // list's own Destroying event, as the log at the end expects.
    app.destroyComponent(second);
  };
  // The Ref empties once the edit it points to is destroyed.
  ui::Ref<ui::Edit> secondEdit = second.edit;

  // Close with action Free: destroyed at the next safe point, not inside the handler.
  auto& third = app.create<Logged>("F_Terceira", log);
  third.onClose = [](ui::Component&, ui::CloseAction& action) { action = ui::CloseAction::Free; };
  third.show();
  auto& bFecha = third.create<ui::Button>("B_Fecha");
  bFecha.setParent(&third);
  bFecha.onClick = [&](ui::Component&) {
    third.close();
    // Close with action Free does not destroy the form while its own handler runs; it is still
    // findable here.
    EXPECT_NE(app.findComponent("F_Terceira"), nullptr);
  };
  ui::user::click(bFecha);
  // Gone once the click returns, so the end of the click is the safe point.
  EXPECT_EQ(app.findComponent("F_Terceira"), nullptr);
  // The owner announces its end first; then its components go, last created first.
  EXPECT_EQ(log, (std::vector<std::string>{"F_Terceira OnDestroy, edit still there", "destroying F_Terceira",
                                           "destroying B_Fecha", "destroying edtA"}));

  log.clear();
  app.destroyComponent(first);
  // This onDestroy was replaced above, so the list's entry carries no edit text; the detail's
  // teardown runs in full before the list's own events.
  EXPECT_EQ(log, (std::vector<std::string>{"F_Lista OnDestroy", "F_Detalhe OnDestroy, edit still there",
                                           "destroying F_Detalhe", "destroying edtA", "destroying F_Lista",
                                           "destroying edtA"}));
  EXPECT_FALSE(secondEdit);
  // All three forms are gone, so the application owns nothing.
  EXPECT_TRUE(app.components().empty());
}
