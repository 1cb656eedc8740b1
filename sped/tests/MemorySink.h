// Byte sinks for tests: one that keeps what it receives, and a countdown that
// fails its Nth operation the way a full disk would.
#pragma once

#include <cerrno>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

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

// Shared by every sink an opener hands out: operation number `failAt` (from 1)
// of any of them throws; 0 never fails.
struct Countdown {
  int failAt = 0;
  int calls = 0;
  void tick() {
    if (++calls == failAt) throw std::system_error(ENOSPC, std::generic_category(), "injected");
  }
};

class CountdownSink final : public ByteSink {
 public:
  CountdownSink(std::unique_ptr<ByteSink> inner, Countdown& countdown) : inner_(std::move(inner)), countdown_(countdown) {}
  void write(std::string_view bytes) override {
    countdown_.tick();
    inner_->write(bytes);
  }
  void close() override {
    countdown_.tick();
    inner_->close();
  }

 private:
  std::unique_ptr<ByteSink> inner_;
  Countdown& countdown_;
};

inline SinkOpener countdownOpener(Countdown& countdown) {
  return [&countdown](const std::filesystem::path& path) -> std::unique_ptr<ByteSink> {
    countdown.tick();
    return std::make_unique<CountdownSink>(fileOpener()(path), countdown);
  };
}

}  // namespace apuracao::sped::testing
