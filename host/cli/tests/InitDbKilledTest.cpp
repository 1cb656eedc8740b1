// An `apuracao init-db` killed with SIGKILL runs no clean-up: its working file
// stays. Another init-db leaves it alone while the run lives and removes it
// once the run is dead.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/cli/CommandLine.h"

// The environment block declared by POSIX, passed to posix_spawn so the child runs with the test's
// environment.
extern char** environ;

namespace apuracao::cli {
namespace {

namespace fs = std::filesystem;

// Collects the names of working files starting with "erp.db.building-" in the folder. Each name
// ends in the pid of the run that made it.
std::vector<std::string> leftovers(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().starts_with("erp.db.building-")) names.push_back(entry.path().filename());
  return names;
}

TEST(InitDbKilled, TheWorkingFileOfALiveRunStaysAndADeadRunsGoes) {
  const fs::path dir = fs::temp_directory_path() / ("cli-init-db-killed-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string file = (dir / "erp.db").string();
  // Expects the apuracao executable to sit next to the test binary, found through /proc/self/exe
  // on Linux.
  const fs::path program = fs::read_symlink("/proc/self/exe").parent_path() / "apuracao";
  ASSERT_TRUE(fs::exists(program)) << program;

  // A long run in another process.
  std::vector<std::string> arguments = {program.string(), "init-db", file, "--demo", "--scale", "20"};
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  // Sends the child's stdout and stderr to /dev/null.
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  pid_t run = 0;
  ASSERT_EQ(posix_spawn(&run, program.c_str(), &quiet, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&quiet);
  // The name of the working file carries the spawned run's pid. The loop below waits up to 60
  // seconds for it to appear.
  const fs::path working = file + ".building-" + std::to_string(run);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!fs::exists(working) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ASSERT_TRUE(fs::exists(working));

  const std::vector<std::string> initDb = {"init-db", file};
  std::ostringstream out;
  std::ostringstream err;
  // A second init-db on the same name succeeds while the spawned run is still working. WNOHANG
  // returning 0 confirms the run is alive, so the working file's survival is meaningful.
  EXPECT_EQ(runCommandLine(initDb, {out, err}), 0) << err.str();
  EXPECT_EQ(::waitpid(run, nullptr, WNOHANG), 0) << "the run ended too soon to show anything";
  EXPECT_TRUE(fs::exists(working));

  ::kill(run, SIGKILL);
  ::waitpid(run, nullptr, 0);
  // SIGKILL runs no clean-up, so the dead run's working file is still there.
  EXPECT_FALSE(leftovers(dir).empty());

  // Removes erp.db so the next init-db is not refused with "already exists". That run must then
  // leave no "erp.db.building-" file at all.
  fs::remove(file);
  EXPECT_EQ(runCommandLine(initDb, {out, err}), 0) << err.str();
  EXPECT_EQ(leftovers(dir).size(), 0u);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace apuracao::cli
