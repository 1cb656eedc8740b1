// Time and size of `apuracao init-db --demo --scale N`: creates the demo
// database file in a temporary folder, reports seconds, file size, entries and
// items, and removes the file.
//
//   bench_init_db [--scale N] [--seed S] [--keep PATH] [Google Benchmark flags]
//
// The scale defaults to 1; the figure is --scale 50 (about a million
// entries), which takes minutes and a few hundred megabytes of disk.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/erp/ErpDatabase.h"
#include "platform/erp/demo/DemoCompany.h"

namespace {

struct Settings {
  int scale = 1;
  std::uint64_t seed = 1;
  std::string keep;  // where to leave the file; empty = remove it
};

void initDb(benchmark::State& state, const Settings& settings) {
  const std::filesystem::path file =
      settings.keep.empty() ? std::filesystem::temp_directory_path() / "bench_init_db.db"
                            : std::filesystem::path(settings.keep);
  apuracao::erp::DemoSummary summary;
  for (auto _ : state) {
    std::filesystem::remove(file);
    apuracao::erp::createDatabaseFile(file.string(), [&](apuracao::db::Connection& connection) {
      summary = apuracao::erp::generateDemoCompany(connection, {.scale = settings.scale, .seed = settings.seed});
    });
  }
  state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(file)) / (1024.0 * 1024.0);
  state.counters["entries"] = static_cast<double>(summary.entries);
  state.counters["items"] = static_cast<double>(summary.items);
  state.counters["accounts"] = static_cast<double>(summary.accounts);
  if (settings.keep.empty()) std::filesystem::remove(file);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Settings settings;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--scale" && hasValue) {
      settings.scale = std::atoi(argv[++i]);
    } else if (arg == "--seed" && hasValue) {
      settings.seed = std::strtoull(argv[++i], nullptr, 10);
    } else if (arg == "--keep" && hasValue) {
      settings.keep = argv[++i];
    } else {
      std::cerr << "usage: bench_init_db [--scale N] [--seed S] [--keep PATH] [benchmark flags]\n";
      return 2;
    }
  }
  if (settings.scale < 1) {
    std::cerr << "bench_init_db: the scale must be 1 or more\n";
    return 2;
  }
  benchmark::RegisterBenchmark(("init_db_demo/scale:" + std::to_string(settings.scale)).c_str(),
                               [settings](benchmark::State& state) { initDb(state, settings); })
      ->Iterations(1)
      ->Unit(benchmark::kSecond)
      ->UseRealTime();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
