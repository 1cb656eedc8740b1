// The record groups of an ECD run that read the database apart from the rest
// of the file: I075, and I200 with its I250 lines, each a stream over the
// period's items and together most of the run's work.
//
// With readers of the run's snapshot (db::SharedSnapshot) each group is
// written from the start of the run on a thread of its own, through its own
// reader, into a group file (SpedWriter::group), while the run's thread
// writes the records before it; when the run reaches the group's place it
// waits for it and appends it. Without a reader (one core, an in-memory
// database, a session inside a transaction) the group is written in its
// place on the run's thread. Either way the file is the same, byte for byte,
// and so are its counts and line numbers.
//
// A group's thread touches nothing of the session and reports no progress:
// the run's thread reports while it waits. When the run fails the groups
// still running stop at their next entry and are waited for; a group's own
// error comes out of write() as the run's.
#pragma once

#include <filesystem>
#include <memory>
#include <span>
#include <vector>

#include "sped/ecd/EcdContext.h"

namespace apuracao::sped::ecd {

enum class RecordGroup { Histories, Entries };  // I075; I200 with I250

// The cores this process may run on (a container or taskset may allow fewer
// than the machine has).
unsigned availableCores();

class RecordGroups {
 public:
  // How many readers the groups can use.
  static constexpr std::size_t kMaxReaders = 2;

  // Starts the groups the run writes that have a reader, in the order above.
  RecordGroups(const EcdContext& context, std::span<db::Connection* const> readers,
               const std::filesystem::path& folder);
  ~RecordGroups();
  RecordGroups(const RecordGroups&) = delete;
  RecordGroups& operator=(const RecordGroups&) = delete;

  // Writes the group's records in their place in the run's file.
  void write(RecordGroup group);

 private:
  struct Job;
  const EcdContext& context_;
  std::vector<std::unique_ptr<Job>> jobs_;
};

}  // namespace apuracao::sped::ecd
