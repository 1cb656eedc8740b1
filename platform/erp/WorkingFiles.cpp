#include "platform/erp/WorkingFiles.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/db/DbError.h"

namespace apuracao::erp {
namespace {

constexpr std::string_view kMarker = ".building-";
constexpr std::string_view kCompanions[] = {"-journal", "-wal", "-shm"};

// The process id a name of the working family of `prefix` carries, or 0.
pid_t pidIn(std::string_view name, std::string_view prefix) {
  if (!name.starts_with(prefix)) return 0;
  name.remove_prefix(prefix.size());
  for (std::string_view companion : kCompanions)
    if (name.ends_with(companion)) name.remove_suffix(companion.size());
  if (name.empty() || name.size() > 9 || name.find_first_not_of("0123456789") != std::string_view::npos) return 0;
  return static_cast<pid_t>(std::stol(std::string(name)));
}

bool processAlive(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

void removeQuietly(const std::filesystem::path& path) {
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

void removeCompanions(const std::filesystem::path& working) {
  for (std::string_view companion : kCompanions) removeQuietly(working.string() + std::string(companion));
}

// Removes one run's files unless the run is alive: its process exists (another one
// than ours) or its working file's lock is held.
void removeIfStale(const std::filesystem::path& working, pid_t pid) {
  if (pid != ::getpid() && processAlive(pid)) return;
  const int fd = ::open(working.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    // No working file: the companions are all that is left of the run.
    if (errno == ENOENT) removeCompanions(working);
    return;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    removeCompanions(working);
    removeQuietly(working);
  }
  ::close(fd);
}

}  // namespace

WorkingFileLock::WorkingFileLock(const std::filesystem::path& working) {
  fd_ = ::open(working.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    const int error = errno;
    throw db::DbError("cannot create the working file \"" + working.string() + "\": " +
                      (error == EEXIST ? std::string("another run is building the same database")
                                       : std::string(std::strerror(error))));
  }
  // Cannot be busy: another run leaves a file alone while its named process lives.
  (void)::flock(fd_, LOCK_EX | LOCK_NB);
}

WorkingFileLock::~WorkingFileLock() { ::close(fd_); }

void removeStaleWorkingFiles(const std::filesystem::path& target) {
  const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
  const std::string prefix = target.filename().string() + std::string(kMarker);
  std::set<pid_t> runs;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    if (const pid_t pid = pidIn(entry.path().filename().string(), prefix); pid > 0) runs.insert(pid);
  for (const pid_t pid : runs) removeIfStale(folder / (prefix + std::to_string(pid)), pid);
}

}  // namespace apuracao::erp
