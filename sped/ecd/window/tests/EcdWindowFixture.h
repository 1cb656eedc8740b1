// The ECD window on the tiny demo company: head office 1 with branches 1 and
// 2 (companies 2 and 3) and the affiliate 4 (branch code 3 under company 1);
// assessment 1 of 2024 is closed. The window is driven through the scripted
// host; files go to a scratch folder removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/TF_PesquisaGlobal5.h"
#include "platform/db/Connection.h"
#include "platform/erp/testing/ErpTestDatabase.h"
#include "platform/ui/Application.h"
#include "platform/ui/ScriptedHost.h"
#include "platform/ui/User.h"
#include "sped/ecd/window/EcdLayoutWindows.h"
#include "sped/tests/SpedTestFiles.h"

namespace apuracao::sped::ecd::testing {

using apuracao::sped::testing::ScratchFolder;

class EcdWindowTest : public ::testing::Test {
 protected:
  EcdWindowTest() {
    app.onException = [this](std::exception_ptr failure) {
      try {
        std::rethrow_exception(failure);
      } catch (const std::exception& e) {
        failures.emplace_back(e.what());
      }
    };
  }

  TF_ExportacaoECD_90& newWindow() {
    return app.create<TF_ExportacaoECD_90>("F_ExportacaoECD_90_" + std::to_string(++windows), connection, search);
  }

  // A shown window of company 1 with the whole year 2024, order 1 and a target in the scratch folder.
  TF_ExportacaoECD_90& readyWindow() {
    TF_ExportacaoECD_90& window = newWindow();
    window.vIdApuracaoContabil = 1;
    window.listScreenCompany = erp::testing::kTinyCompany;
    window.show();
    window.cxDateEdit1.setDate(db::Date(2024, 1, 1));
    window.cxDateEdit2.setDate(db::Date(2024, 12, 31));
    window.Edit2.setText("1");
    window.EditCaminho.setText(target().string());
    return window;
  }

  [[nodiscard]] std::filesystem::path target() const { return folder.path() / "ECD.txt"; }

  // Also a type the column's check refuses: what an older ERP may have stored.
  void setBookType(std::int64_t company, const std::string& type) {
    const std::string update = "UPDATE EMPRESA SET FORMA_ESCRITURACAO_SPED = '" + type +
                               "' WHERE CODIGO_EMPRESA = " + std::to_string(company);
    if (connection.isPostgresql()) {
      connection.execute("ALTER TABLE EMPRESA DROP CONSTRAINT IF EXISTS EMPRESA_FORMA_ESCRITURACAO_SPED_CHECK");
      connection.execute(update);
      return;
    }
    connection.execute("PRAGMA ignore_check_constraints = ON");
    connection.execute(update);
    connection.execute("PRAGMA ignore_check_constraints = OFF");
  }

  db::Connection connection = erp::testing::erpDatabaseWithTinyCompany();
  ui::ScriptedHost host;
  ui::Application app{host, "Teste"};
  framework::TF_PesquisaGlobal5& search = app.create<framework::TF_PesquisaGlobal5>("F_PesquisaGlobal5", connection);
  std::vector<std::string> failures;  // what reached the application's exception handler
  ScratchFolder folder;
  int windows = 0;
};

}  // namespace apuracao::sped::ecd::testing
