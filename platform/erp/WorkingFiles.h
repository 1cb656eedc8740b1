// The working files createDatabaseFile builds a new database under,
// "<target>.building-<pid>" with SQLite's "-journal", "-wal" and "-shm" beside it.
//
// A run holds an flock on its working file from creating it to removing it, so
// a later run can tell the leftovers of a run that was killed (kill -9 runs no
// clean-up) from the files of a run still going: it removes a working file only
// when the process named in it is gone (or is the caller itself) and nobody
// holds its lock.
#pragma once

#include <filesystem>

namespace apuracao::erp {

// The working file of this process for `target`, created exclusively and locked.
class WorkingFileLock {
 public:
  // Throws DbError when the file exists and is locked (a run of this process is building
  // `target`) or cannot be created.
  explicit WorkingFileLock(const std::filesystem::path& working);
  ~WorkingFileLock();
  WorkingFileLock(const WorkingFileLock&) = delete;
  WorkingFileLock& operator=(const WorkingFileLock&) = delete;

 private:
  int fd_ = -1;
};

// Removes the working files that killed runs of createDatabaseFile for `target` left.
void removeStaleWorkingFiles(const std::filesystem::path& target);

}  // namespace apuracao::erp
