// A generation whose steps fail one after the other: creating the working
// file, a write, closing it, the substitution pass's file, the rename over the
// target, and storing the file in the assessment. Whichever step fails, the
// user gets a message naming what failed, the previous target keeps its bytes,
// no temporary file is left, and the assessment keeps the copy it had.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "assessment/GeneratedFileStore.h"
#include "platform/db/Query.h"
#include "platform/erp/testing/ErpTestDatabase.h"
#include "sped/ecd/EcdRun.h"
#include "sped/ecd/tests/TinyCompanyRun.h"
#include "sped/testing/CountdownFiles.h"
#include "sped/tests/SpedTestFiles.h"

namespace apuracao::assessment::testing {
namespace {

using sped::testing::Countdown;
using sped::testing::CountdownFiles;
using sped::testing::readBytes;
using sped::testing::ScratchFolder;
using sped::testing::writeBytes;

std::string storedCopy(db::Connection& connection) {
  db::Query q(connection, "SELECT ECD_ARQUIVO_GERADO FROM APURACAO_CONTABIL WHERE ID_APURACAO_CONTABIL = 1");
  const db::Value value = q.scalar();
  if (value.isNull()) return {};
  const db::Blob& blob = value.asBlob();
  return {blob.bytes.begin(), blob.bytes.end()};
}

// The engine itself refuses every change of an assessment row, as on a full disk.
void refuseAssessmentUpdates(db::Connection& connection) {
  if (connection.isPostgresql()) {
    connection.execute(
        "CREATE FUNCTION DISCO_CHEIO() RETURNS trigger LANGUAGE plpgsql AS"
        " $$ BEGIN RAISE EXCEPTION 'database or disk is full'; END $$");
    connection.execute(
        "CREATE TRIGGER full_disk BEFORE UPDATE ON APURACAO_CONTABIL FOR EACH ROW EXECUTE FUNCTION DISCO_CHEIO()");
  } else {
    connection.execute(
        "CREATE TEMP TRIGGER full_disk BEFORE UPDATE ON APURACAO_CONTABIL BEGIN"
        " SELECT RAISE(ABORT, 'database or disk is full'); END");
  }
}

class GenerationFaults : public ::testing::Test {
 protected:
  GenerationFaults() {
    writeBytes(folder / "old.txt", "previous file");
    storeGeneratedFile(connection, 1, SpedBook::Ecd, folder / "old.txt");
    std::filesystem::remove(folder / "old.txt");
  }

  sped::ecd::EcdParameters parameters(const sped::OutputFiles& files) const {
    sped::ecd::EcdParameters p = sped::ecd::testing::tinyCompanyParameters(target());
    p.files = &files;
    return p;
  }
  [[nodiscard]] std::filesystem::path target() const { return folder.path() / "ECD.txt"; }

  db::Connection connection = erp::testing::erpDatabaseWithTinyCompany();
  ScratchFolder folder;
};

TEST_F(GenerationFaults, EachFileStepFailsInTurnWithoutDamage) {
  for (int failAt = 1;; ++failAt) {
    SCOPED_TRACE(failAt);
    writeBytes(target(), "previous file");
    Countdown countdown{failAt};
    const CountdownFiles files(countdown);
    const sped::ecd::EcdResult result =
        sped::ecd::runEcd(connection, parameters(files), sped::ecd::ecdLayout("9.00"));
    if (countdown.calls < failAt) {  // nothing failed: the last round
      ASSERT_EQ(result.outcome, sped::ecd::EcdOutcome::Completed);
      ASSERT_TRUE(result.countsFilledIn);
      EXPECT_EQ(folder.files(), std::set<std::string>{"ECD.txt"});
      EXPECT_GE(failAt, 6);  // working file: create, write, close; temporary: create, write, close; rename
      break;
    }
    EXPECT_FALSE(result.outcome == sped::ecd::EcdOutcome::Completed && result.countsFilledIn);
    const std::string message = result.outcome == sped::ecd::EcdOutcome::Failed ? result.error : result.message.text;
    EXPECT_THAT(message, ::testing::HasSubstr("No space left on device"));
    EXPECT_THAT(message, ::testing::HasSubstr("ECD"));  // names the file
    EXPECT_EQ(readBytes(target()), "previous file");
    // At most the working file, kept with its placeholders when only the substitution failed.
    const bool kept = result.outcome == sped::ecd::EcdOutcome::Completed;
    std::set<std::string> expected{"ECD.txt"};
    if (kept) expected.insert(result.file.filename().string());
    EXPECT_EQ(folder.files(), expected);
    // The run stores nothing: a caller stores only a finished file.
    EXPECT_EQ(storedCopy(connection), "previous file");
    if (kept) std::filesystem::remove(result.file);
  }
}

TEST_F(GenerationFaults, AFailedStoreKeepsTheAssessmentsCopy) {
  const sped::ecd::EcdResult result =
      sped::ecd::runEcd(connection, parameters(sped::systemFiles()), sped::ecd::ecdLayout("9.00"));
  ASSERT_TRUE(result.countsFilledIn) << result.error;
  refuseAssessmentUpdates(connection);
  EXPECT_THROW(
      {
        try {
          storeGeneratedFile(connection, 1, SpedBook::Ecd, result.file, GenerationStamps::Set);
        } catch (const std::exception& error) {
          EXPECT_THAT(error.what(), ::testing::HasSubstr("disk is full"));
          throw;
        }
      },
      std::exception);
  EXPECT_EQ(storedCopy(connection), "previous file");
  EXPECT_FALSE(connection.inTransaction());
}

}  // namespace
}  // namespace apuracao::assessment::testing
