// Time and memory of an ECF run (layout 11) on the demo company, against one
// plain scan of the same entry items joined with their entries, measured in
// the same run.
//
//   bench_ecf [--scale N] [--seed S] [--db DATABASE] [--phases] [Google Benchmark flags]
//
// Without --db the demo database is created at the given scale in a temporary
// folder by a child process and removed at the end; with --db an existing demo
// database is used (a file or a PostgreSQL connection string). Reports the
// ECF's lines and lines per second, the scan's rows, both times, their ratio
// and the process's peak resident memory after the run; --phases prints, for
// each progress report of the run, the seconds since the previous one.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <iostream>
#include <string>

#include <unistd.h>

#include "benchmarks/DemoBenchmark.h"
#include "sped/ecf/EcfRun.h"

namespace {

namespace bench = apuracao::benchmarks;
namespace ecf = apuracao::sped::ecf;

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::DemoSettings settings;
  if (!bench::parseDemoSettings(argc, argv, "bench_ecf", settings)) return 2;

  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("bench_ecf_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  try {
    const std::filesystem::path file =
        settings.database.empty() ? folder / "demo.db" : std::filesystem::path(settings.database);
    if (settings.database.empty()) bench::createDemoDatabase(file, settings);
    apuracao::db::Connection connection = apuracao::erp::openDatabase(file.string());
    const bench::ClosedAssessment assessment = bench::firstClosedAssessment(connection);
    ecf::EcfParameters parameters;
    parameters.version = "0011";
    parameters.targetPath = (folder / "ECF.txt").string();
    parameters.company = assessment.company;
    parameters.assessmentId = assessment.id;
    bench::PhaseTimes phases;
    if (settings.phases)
      parameters.progress.report = [&phases](std::string_view code, std::int64_t lines) { phases.report(code, lines); };
    bench::scanPeriodItems(connection, assessment);  // the same warm cache for both

    const std::string name = (settings.database.empty() ? "scale:" + std::to_string(settings.scale) : "db") +
                             (connection.isPostgresql() ? "/postgresql" : "/sqlite");
    std::int64_t rows = 0;
    std::int64_t lines = 0;
    double peak = 0;
    benchmark::RegisterBenchmark(("items_scan/" + name).c_str(), [&](benchmark::State& state) {
      for (auto _ : state) rows = bench::scanPeriodItems(connection, assessment);
      state.counters["rows"] = static_cast<double>(rows);
    })->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
    benchmark::RegisterBenchmark(("ecf_0011/" + name).c_str(), [&](benchmark::State& state) {
      for (auto _ : state) {
        phases.restart();
        lines = ecf::runEcf(connection, parameters, *ecf::findEcfLayout("0011")).totalLines;
      }
      peak = bench::peakResidentMegabytes();
      state.counters["lines"] = static_cast<double>(lines);
      state.counters["lines_per_s"] =
          benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsIterationInvariantRate);
      state.counters["peak_MB"] = peak;
    })->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

    bench::RatioReporter reporter("items_scan", "ecf_0011");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (reporter.scanSeconds > 0 && reporter.runSeconds > 0)
      std::cout << "ECF " << reporter.runSeconds << " s for " << lines << " lines, scan " << reporter.scanSeconds
                << " s for " << rows << " items: ratio " << reporter.runSeconds / reporter.scanSeconds
                << " (aim <= 2), peak " << peak << " MB\n";
  } catch (const std::exception& error) {
    std::cerr << "bench_ecf: " << error.what() << '\n';
    std::filesystem::remove_all(folder);
    return 1;
  }
  std::filesystem::remove_all(folder);
  benchmark::Shutdown();
  return 0;
}
