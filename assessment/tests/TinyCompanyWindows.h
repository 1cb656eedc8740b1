// The assessment windows on the tiny demo company (assessment 1 of 2024
// closed, 2 of 2025 open), driven through the scripted host: the list, and the
// detail window of one assessment running a script. Failures that reach the
// application's handler are collected instead of shown.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "assessment/TF_ApuracaoContabil.h"
#include "data/RecordChanges.h"
#include "framework/TF_PesquisaGlobal5.h"
#include "platform/erp/testing/ErpTestDatabase.h"
#include "platform/ui/Application.h"
#include "platform/ui/ScriptedHost.h"
#include "platform/ui/User.h"

namespace apuracao::assessment::testing {

class TinyCompanyWindows : public ::testing::Test {
 protected:
  TinyCompanyWindows() {
    connection.call("PKG_KORVA.SET_EMPRESA", {erp::testing::kTinyCompany});
    connection.call("PKG_KORVA.SET_DATA_HORA_SERVIDOR", {db::DateTime(db::Date(2025, 6, 10), 14, 30, 0)});
    app.onException = [this](std::exception_ptr failure) {
      try {
        std::rethrow_exception(failure);
      } catch (const std::exception& e) {
        failures.emplace_back(e.what());
      }
    };
  }

  TF_ApuracaoContabil& list() {
    if (list_ == nullptr) {
      list_ = &app.create<TF_ApuracaoContabil>("F_ApuracaoContabil", connection);
      list_->show();
    }
    return *list_;
  }

  // Opens assessment `id` in the detail window and runs `script` there; the script closes the window.
  void onAssessment(std::int64_t id, std::function<void(TF_ApuracaoContabilDetalhe&)> script) {
    TF_ApuracaoContabil& l = list();
    ASSERT_TRUE(l.MainTable.locate("ID_APURACAO_CONTABIL", db::Value(id)));
    host.onModal("TF_ApuracaoContabilDetalhe",
                 [script](ui::Form& f) { script(static_cast<TF_ApuracaoContabilDetalhe&>(f)); });
    ASSERT_TRUE(ui::user::click(l.B_Altera));
  }

  // Closes the detail window, answering "No" when it asks to save.
  void leaveWithoutSaving(TF_ApuracaoContabilDetalhe& f) {
    if (data::RegistroAlterado(f.MainTable)) host.answer(TF_ApuracaoContabilDetalhe::IDS_1, ui::ModalResult::No);
    EXPECT_TRUE(ui::user::click(f.B_Sair));
  }

  db::Connection connection = erp::testing::erpDatabaseWithTinyCompany();
  ui::ScriptedHost host;
  ui::Application app{host, "Teste"};
  framework::TF_PesquisaGlobal5& search = app.create<framework::TF_PesquisaGlobal5>("F_PesquisaGlobal5", connection);
  std::vector<std::string> failures;  // what reached the application's exception handler

 private:
  TF_ApuracaoContabil* list_ = nullptr;
};

}  // namespace apuracao::assessment::testing
