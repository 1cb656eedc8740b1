// createDatabaseFile removes the working files of killed runs for its target
// and never those of a run still going (its process alive, or its lock held).
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/erp/ErpDatabase.h"

namespace apuracao::erp {
namespace {

namespace fs = std::filesystem;

// The id of a process that has ended.
pid_t deadPid() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

class StaleWorkingFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("erp-stale-" + std::to_string(::getpid()) + "-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  void touch(const std::string& name) const { std::ofstream(dir_ / name) << "x"; }
  std::set<std::string> names() const {
    std::set<std::string> result;
    for (const auto& entry : fs::directory_iterator(dir_)) result.insert(entry.path().filename());
    return result;
  }
  fs::path dir_;
};

TEST_F(StaleWorkingFiles, TheFilesOfDeadRunsGoAndEverythingElseStays) {
  const std::string dead = std::to_string(deadPid());
  const std::string deadToo = std::to_string(deadPid());
  const std::string alive = std::to_string(::getppid());
  // A killed run with its journal; the journal alone of another; a live run's files.
  for (const std::string& name : {"erp.db.building-" + dead, "erp.db.building-" + dead + "-journal",
                                  "erp.db.building-" + deadToo + "-wal", "erp.db.building-" + alive,
                                  "erp.db.building-" + alive + "-wal"})
    touch(name);
  // Names of no run of this target.
  for (const std::string& name :
       {"outro.db.building-" + dead, "erp.db.building-" + dead + ".bak", std::string("erp.db.building-x")})
    touch(name);

  createDatabaseFile(path("erp.db"));
  EXPECT_EQ(names(), (std::set<std::string>{"erp.db", "erp.db.building-" + alive, "erp.db.building-" + alive + "-wal",
                                            "outro.db.building-" + dead, "erp.db.building-" + dead + ".bak",
                                            "erp.db.building-x"}));
}

TEST_F(StaleWorkingFiles, ALockedWorkingFileStaysWhateverItsName) {
  // A run in another PID namespace (a container sharing the folder) has an id unknown here.
  const std::string working = path("erp.db.building-" + std::to_string(deadPid()));
  touch(fs::path(working).filename());
  const int fd = ::open(working.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  createDatabaseFile(path("erp.db"));
  EXPECT_TRUE(fs::exists(working));
  ::close(fd);

  fs::remove(path("erp.db"));
  createDatabaseFile(path("erp.db"));
  EXPECT_FALSE(fs::exists(working));
}

TEST_F(StaleWorkingFiles, ALeftoverUnderThisProcesssOwnIdIsReplaced) {
  // An earlier process with the same id was killed while building.
  const std::string working = workingFileFor(path("erp.db"));
  std::ofstream(working) << "half a database";
  std::ofstream(working + "-journal") << "x";
  createDatabaseFile(path("erp.db"));
  EXPECT_EQ(names(), std::set<std::string>{"erp.db"});
}

}  // namespace
}  // namespace apuracao::erp
