// A byte sink for tests that keeps what it receives.
#pragma once

#include <string>

#include "sped/ByteSink.h"

namespace apuracao::sped::testing {

class MemorySink final : public ByteSink {
 public:
  explicit MemorySink(std::string& bytes, int* writes = nullptr) : bytes_(bytes), writes_(writes) {}
  void write(std::string_view bytes) override {
    bytes_.append(bytes);
    if (writes_ != nullptr) ++*writes_;
  }
  void close() override {}

 private:
  std::string& bytes_;
  int* writes_;
};

}  // namespace apuracao::sped::testing
