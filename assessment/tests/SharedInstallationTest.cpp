// Two users of one company on a shared database, each with a session of their
// own: they create and save assessments side by side, and a save or delete of a
// record that the other user changed after it was read is refused instead of
// silently undoing that change.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "assessment/ApuracaoContabilRecord.h"
#include "assessment/NewAssessment.h"
#include "assessment/tests/AssessmentFixture.h"
#include "framework/RecordSave.h"
#include "platform/db/Dataset.h"
#include "platform/db/DbError.h"
#include "sped/tests/SpedTestFiles.h"

namespace db = apuracao::db;
namespace assessment = apuracao::assessment;
namespace erp = apuracao::erp;
using assessment::testing::assessmentDatabase;
using assessment::testing::insertAssessment;
using assessment::testing::storedValue;

namespace {

// One user's assessment list of company 1, saved the way the detail window saves.
struct UserSession {
  UserSession(db::Connection& session, const std::string& user) : connection(session), list(session) {
    connection.call("PKG_KORVA.SET_USUARIO", {user});
    assessment::configureRecordDataset(list);
    list.setParam("empresa", std::int64_t{1});
    list.open();
  }

  void save(std::int64_t id, const char* column, const std::string& value) {
    ASSERT_TRUE(list.locate("ID_APURACAO_CONTABIL", id));
    list.edit();
    list.fieldByName(column).setValue(value);
    commit();
  }
  void createNew() {
    list.insert();
    assessment::fillNewAssessment(list, connection, 1);
    commit();
  }
  void remove(std::int64_t id) {
    ASSERT_TRUE(list.locate("ID_APURACAO_CONTABIL", id));
    list.remove();
    commit();
  }
  void commit() { apuracao::framework::saveRecord(connection, list); }
  // The text the error dialog shows for a failed save.
  std::string refusal(const std::function<void()>& step) {
    try {
      step();
    } catch (const db::DbError& error) {
      list.cancelUpdates();
      return connection.call("KORVA.PKG_ERRO.MENSAGEM_ERRO", {std::string(error.what())}).asText();
    }
    return "saved";
  }

  db::Connection& connection;
  db::Dataset list;
};

TEST(SharedInstallation, TwoUsersSaveSideBySideAndALaterSaveOverAChangedRecordIsRefused) {
  apuracao::sped::testing::ScratchFolder folder;
  db::Connection seed = assessmentDatabase();
  insertAssessment(seed, 11, 1, "DATA_INICIAL, DATA_FINAL", "'2023-01-01', '2023-12-31'");
  insertAssessment(seed, 12, 1, "DATA_INICIAL, DATA_FINAL", "'2024-01-01', '2024-12-31'");
  auto [first, second] = erp::testing::sharedSessions(std::move(seed), folder.path());
  UserSession ana(first, "ANA");
  UserSession bruno(second, "BRUNO");

  // Different records: every save lands, and the new assessments get keys of their own.
  ana.save(11, "ECF_NUM_REC", "ANA-1");
  bruno.save(12, "ECF_NUM_REC", "BRUNO-2");
  ana.createNew();
  bruno.createNew();
  EXPECT_EQ(storedValue(first, 11, "ECF_NUM_REC").asText(), "ANA-1");
  EXPECT_EQ(storedValue(first, 12, "ECF_NUM_REC").asText(), "BRUNO-2");
  db::Query created(first,
                    "SELECT USUARIO_CRIACAO FROM APURACAO_CONTABIL WHERE ID_APURACAO_CONTABIL < 11 "
                    "ORDER BY ID_APURACAO_CONTABIL");
  created.open();
  std::vector<std::string> creators;
  for (; !created.eof(); created.next()) creators.push_back(created.field("USUARIO_CRIACAO").asText());
  EXPECT_EQ(creators, (std::vector<std::string>{"ANA", "BRUNO"}));

  // Ana read assessment 12 before Bruno saved it: her save is refused and his value stays;
  // so is Bruno's delete of assessment 11, which Ana changed after he read it.
  const std::string expected =
      "O registro foi alterado ou excluído por outro usuário depois de aberto. "
      "Feche a janela e abra o registro de novo para ver o que foi gravado.";
  EXPECT_EQ(ana.refusal([&] { ana.save(12, "ECD_NUM_REC", "ANA-2"); }), expected);
  EXPECT_EQ(bruno.refusal([&] { bruno.remove(11); }), expected);
  EXPECT_TRUE(storedValue(first, 12, "ECD_NUM_REC").isNull());
  EXPECT_EQ(storedValue(first, 12, "ECF_NUM_REC").asText(), "BRUNO-2");
  EXPECT_EQ(storedValue(first, 11, "ECF_NUM_REC").asText(), "ANA-1");

  // Opened again, the record is current and the same change saves.
  ana.list.refresh();
  ana.save(12, "ECD_NUM_REC", "ANA-2");
  EXPECT_EQ(storedValue(second, 12, "ECD_NUM_REC").asText(), "ANA-2");
  EXPECT_EQ(storedValue(second, 12, "ECF_NUM_REC").asText(), "BRUNO-2");
}

}  // namespace
