// Output files for tests that fail their Nth operation the way a full disk
// would: every create, write, close and replace of a run counts, so a test can
// fail each step in turn until nothing fails.
#pragma once

#include <cerrno>
#include <filesystem>
#include <memory>
#include <system_error>

#include "sped/OutputFiles.h"

namespace apuracao::sped::testing {

// Operation number `failAt` (from 1) throws, naming the file as the system's
// errors do; 0 never fails.
struct Countdown {
  int failAt = 0;
  int calls = 0;
  void tick(const std::filesystem::path& file = "injected") {
    if (++calls == failAt) throw std::system_error(ENOSPC, std::generic_category(), file.string());
  }
};

class CountdownSink final : public ByteSink {
 public:
  CountdownSink(std::unique_ptr<ByteSink> inner, Countdown& countdown, std::filesystem::path file = "injected")
      : inner_(std::move(inner)), countdown_(countdown), file_(std::move(file)) {}
  void write(std::string_view bytes) override {
    countdown_.tick(file_);
    inner_->write(bytes);
  }
  void close() override {
    countdown_.tick(file_);
    inner_->close();
  }

 private:
  std::unique_ptr<ByteSink> inner_;
  Countdown& countdown_;
  std::filesystem::path file_;
};

class CountdownFiles final : public OutputFiles {
 public:
  explicit CountdownFiles(Countdown& countdown) : countdown_(countdown) {}
  [[nodiscard]] std::unique_ptr<ByteSink> create(const std::filesystem::path& path) const override {
    countdown_.tick(path);
    return std::make_unique<CountdownSink>(OutputFiles::create(path), countdown_, path);
  }
  [[nodiscard]] std::unique_ptr<ByteSink> createScratch(const std::filesystem::path& path) const override {
    countdown_.tick(path);
    return std::make_unique<CountdownSink>(OutputFiles::createScratch(path), countdown_, path);
  }
  void replace(const std::filesystem::path& from, const std::filesystem::path& to) const override {
    countdown_.tick(to);
    OutputFiles::replace(from, to);
  }

 private:
  Countdown& countdown_;
};

}  // namespace apuracao::sped::testing
