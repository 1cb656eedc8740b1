// The assessment's writes with each of their statements failing in turn: the
// detail window's save and the stored copy of a generated file. After every
// failure the row is as it was, the database passes its integrity check and no
// transaction is left open; the run that fails nothing writes everything.
#include <gtest/gtest.h>
#include <unistd.h>

#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "assessment/GeneratedFileStore.h"
#include "assessment/TF_ApuracaoContabil.h"
#include "assessment/tests/AssessmentFixture.h"
#include "platform/db/Dataset.h"
#include "platform/db/testing/StatementCountdown.h"
#include "platform/ui/Application.h"
#include "platform/ui/ScriptedHost.h"
#include "platform/ui/User.h"

namespace db = apuracao::db;
namespace ui = apuracao::ui;
namespace assessment = apuracao::assessment;
using assessment::TF_ApuracaoContabil;
using assessment::TF_ApuracaoContabilDetalhe;
using assessment::testing::assessmentDatabase;
using assessment::testing::insertAssessment;
using assessment::testing::storedValue;
using assessment::testing::storeFile;
using db::testing::ArmedCountdown;
using db::testing::isHealthy;
using db::testing::StatementCountdown;
using db::testing::sweepStatementFaults;

namespace {

// Reads every column in order, files included, so a comparison with a saved row catches a change
// to any column.
std::vector<db::Value> assessmentRow(db::Connection& connection, std::int64_t id) {
  db::Query query(connection, "SELECT * FROM APURACAO_CONTABIL WHERE ID_APURACAO_CONTABIL = :id");
  query.setParam("id", id);
  query.open();
  return query.row();
}

// One user session over a fresh database: an open assessment 7 of company 1.
struct Session {
  db::Connection connection = assessmentDatabase();
  ui::ScriptedHost host;
  ui::Application app{host, "Teste"};
  std::vector<db::Value> original;

  Session() {
    insertAssessment(connection, 7, 1, "DATA_INICIAL, DATA_FINAL, ECF_MES_BAL_RED, ECF_CONTADOR_RESP_LEGAL",
                     "'2024-01-01', '2024-12-31', 'B', 'N'");
    // The row is captured after the company is set, as the reference that every failing run is
    // compared against.
    connection.call("PKG_KORVA.SET_EMPRESA", {1});
    original = assessmentRow(connection, 7);
  }
};

}  // namespace

// The first lambda is one run with the countdown armed; the second checks what a run with a failed
// statement left behind. The count returned must exceed two, so several statements were failed in
// turn.
TEST(SaveFaults, TheDetailWindowsSaveStoresTheWholeRowOrNothingAndStaysInEdit) {
  // Kept outside the lambda, so after the sweep it holds the last run, in which nothing failed.
  std::unique_ptr<Session> session;
  const int statements = sweepStatementFaults(
      [&](StatementCountdown& countdown) {
        // A new session each run, so a failed run leaves nothing for the next.
        session = std::make_unique<Session>();
        Session& s = *session;
        std::exception_ptr failure;
        // UI exceptions are routed here instead of escaping the click. They are rethrown after the
        // double click returns, so the sweep sees the failure.
        s.app.onException = [&](std::exception_ptr e) { failure = e; };
        auto& list = s.app.create<TF_ApuracaoContabil>("F_ApuracaoContabil", s.connection);
        list.show();
        s.host.onModal("TF_ApuracaoContabilDetalhe", [&](ui::Form& form) {
          auto& f = static_cast<TF_ApuracaoContabilDetalhe&>(form);
          ASSERT_TRUE(ui::user::type(f.edtDataInicial, "01/03/2024"));
          ASSERT_TRUE(ui::user::click(f.rdbRespAssinante1));
          {
            // Armed only around the save click, so only the save's statements are counted and
            // failed; leaving the scope disarms it.
            const ArmedCountdown armed(s.connection, countdown);
            ASSERT_TRUE(ui::user::click(f.B_Grava));
          }
          // The checks below apply only to a run whose save failed.
          if (!failure) return;
          EXPECT_TRUE(f.visible());
          EXPECT_EQ(f.MainTable->state(), db::DatasetState::Edit);
          EXPECT_EQ(f.MainTable->fieldByName("DATA_INICIAL").asDate(), db::Date(2024, 3, 1));
          EXPECT_EQ(assessmentRow(s.connection, 7), s.original);
          EXPECT_TRUE(isHealthy(s.connection));
          // Queues "No" for the IDS_1 prompt that leaving the changed window raises; host.unused()
          // being empty later shows it was asked.
          s.host.answer(TF_ApuracaoContabilDetalhe::IDS_1, ui::ModalResult::No);
          ASSERT_TRUE(ui::user::click(f.B_Sair));
        });
        ASSERT_TRUE(ui::user::doubleClick(list.cxGridApuracaoContabil));
        if (failure) std::rethrow_exception(failure);
      },
      [&](const StatementCountdown&) {
        EXPECT_EQ(assessmentRow(session->connection, 7), session->original);
        EXPECT_TRUE(isHealthy(session->connection));
        EXPECT_TRUE(session->host.unused().empty());
      });
  EXPECT_GT(statements, 2);

  // The run that failed nothing stored the typed start date and "S" from the click on the first
  // signer.
  db::Connection& saved = session->connection;
  EXPECT_EQ(storedValue(saved, 7, "DATA_INICIAL"), db::Value(db::Date(2024, 3, 1)));
  EXPECT_EQ(storedValue(saved, 7, "ECF_CONTADOR_RESP_LEGAL").asText(), "S");
  EXPECT_TRUE(isHealthy(saved));
}

TEST(SaveFaults, AFailedStoreOfAGeneratedFileKeepsTheCopyStoredBefore) {
  db::Connection connection = assessmentDatabase();
  insertAssessment(connection, 7, 1, "DATA_INICIAL", "'2024-01-01'");
  storeFile(connection, 7, "ECD_ARQUIVO_GERADO", "antigo");
  const std::vector<db::Value> before = assessmentRow(connection, 7);
  // The process id in the name keeps parallel test processes from sharing the file.
  const std::filesystem::path file = std::filesystem::temp_directory_path() / ("store-faults-" + std::to_string(::getpid()) + "-ECD.txt");
  std::ofstream(file, std::ios::binary) << "|0000|LECD|novo|\r\n";

  const int statements = sweepStatementFaults(
      [&](StatementCountdown& countdown) {
        // Only the store's statements are counted; the file on disk is written once before the
        // sweep.
        const ArmedCountdown armed(connection, countdown);
        assessment::storeGeneratedFile(connection, 7, assessment::SpedBook::Ecd, file,
                                       assessment::GenerationStamps::Set);
      },
      [&](const StatementCountdown&) {
        EXPECT_EQ(assessmentRow(connection, 7), before);
        EXPECT_TRUE(isHealthy(connection));
      });
  EXPECT_GT(statements, 2);

  // The last run failed nothing: the new bytes replace the earlier copy and the generation date is
  // set.
  const db::Value stored = storedValue(connection, 7, "ECD_ARQUIVO_GERADO");
  EXPECT_EQ(std::string(stored.asBlob().bytes.begin(), stored.asBlob().bytes.end()), "|0000|LECD|novo|\r\n");
  EXPECT_EQ(storedValue(connection, 7, "ULTIMA_DATA_GERACAO_ECD"), db::Value(db::Date(2025, 6, 10)));
  std::filesystem::remove(file);
}
