// An unnamed file that holds the lines of a record group written apart from
// the run's own file (on another thread, say) until they join it in their
// place. It lives beside the working file, so it takes the room the finished
// file needs anyway, and it has no name: nothing is left behind whatever
// happens to the run. Memory stays flat however large the group grows.
#pragma once

#include <filesystem>
#include <string_view>

#include "sped/ByteSink.h"

namespace apuracao::sped {

class GroupFile final : public ByteSink {
 public:
  // Throws std::system_error naming the folder.
  explicit GroupFile(const std::filesystem::path& folder);
  ~GroupFile() override;
  GroupFile(const GroupFile&) = delete;
  GroupFile& operator=(const GroupFile&) = delete;

  void write(std::string_view bytes) override;
  // The bytes stay readable until the object goes.
  void close() override {}

  // Hands every byte written so far to `sink`, in large pieces.
  void copyTo(ByteSink& sink) const;

 private:
  std::filesystem::path folder_;
  int fd_ = -1;
  long long size_ = 0;
};

}  // namespace apuracao::sped
