// The run's promise about files: the target is replaced only by a whole
// file; a run that fails at any step (a file operation, a value no field can
// carry, a refused target or assessment) leaves the previous file as it was
// and no working file behind, and says why.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

#include "sped/ecf/tests/EcfFixture.h"
#include "sped/testing/CountdownFiles.h"

namespace apuracao::sped::ecf::testing {
namespace {

using ::testing::HasSubstr;
using sped::testing::Countdown;
using sped::testing::CountdownFiles;
using sped::testing::readBytes;
using sped::testing::writeBytes;

class EcfRunFaults : public EcfTest {
 protected:
  [[nodiscard]] std::filesystem::path target() const { return folder / "ECF.txt"; }

  // The run's failure message; the test fails when the run succeeds.
  std::string failure(const EcfParameters& p) {
    try {
      runEcf(connection, p, *findEcfLayout("0011"));
    } catch (const std::exception& error) {
      return error.what();
    }
    ADD_FAILURE() << "the run succeeded";
    return {};
  }

  void expectUndamaged() {
    EXPECT_EQ(readBytes(target()), "previous file");
    EXPECT_EQ(folder.files(), std::set<std::string>{"ECF.txt"});
    EXPECT_FALSE(connection.inTransaction());
  }
};

TEST_F(EcfRunFaults, EachFileStepFailsInTurnWithoutDamage) {
  for (int failAt = 1;; ++failAt) {
    SCOPED_TRACE(failAt);
    writeBytes(target(), "previous file");
    Countdown countdown{failAt};
    const CountdownFiles files(countdown);
    EcfParameters p = parameters();
    p.files = &files;
    try {
      const EcfResult result = runEcf(connection, p, *findEcfLayout("0011"));
      ASSERT_LT(countdown.calls, failAt);  // nothing failed: the last round
      EXPECT_GE(failAt, 5);                // create, write, close, rename
      EXPECT_EQ(result.file, target());
      EXPECT_EQ(readSpedLines(target()).size(), static_cast<std::size_t>(result.totalLines));
      EXPECT_EQ(folder.files(), std::set<std::string>{"ECF.txt"});
      break;
    } catch (const std::system_error& error) {
      EXPECT_THAT(error.what(), HasSubstr("No space left on device"));
      EXPECT_THAT(error.what(), HasSubstr("ECF.txt"));  // names the file
    }
    expectUndamaged();
  }
}

// A run stopped at any of its progress points (the user's interrupt, an error
// in the middle of a block) leaves the previous file.
TEST_F(EcfRunFaults, ARunStoppedAtAnyPointKeepsThePreviousFile) {
  for (int stopAt = 1;; ++stopAt) {
    SCOPED_TRACE(stopAt);
    writeBytes(target(), "previous file");
    int calls = 0;
    EcfParameters p = parameters();
    p.progress.processMessages = [&calls, stopAt] {
      if (++calls == stopAt) throw std::runtime_error("interrupted");
    };
    try {
      runEcf(connection, p, *findEcfLayout("0011"));
      EXPECT_GT(stopAt, 3);  // block 0, J, K, ...: several points to stop at
      break;
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ(error.what(), "interrupted");
    }
    expectUndamaged();
  }
}

TEST_F(EcfRunFaults, RefusesAFolderAnUnknownAssessmentAndAnotherCompanysAssessment) {
  writeBytes(target(), "previous file");
  EcfParameters p = parameters();
  p.targetPath = folder.path().string();
  EXPECT_THAT(failure(p), HasSubstr(folder.path().string()));
  p = parameters();
  p.assessmentId = 99;
  EXPECT_THAT(failure(p), HasSubstr("99"));
  p = parameters();
  p.company = 2;
  EXPECT_THAT(failure(p), HasSubstr("não é da empresa 2"));
  expectUndamaged();
}

TEST_F(EcfRunFaults, ARunReplacesTheTargetAndRunsAgainOverItsOwnFile) {
  writeBytes(target(), "previous file");
  const std::vector<std::string> first = generate();
  EXPECT_EQ(first, generate());
  EXPECT_EQ(folder.files(), std::set<std::string>{"ECF.txt"});
}

}  // namespace
}  // namespace apuracao::sped::ecf::testing
