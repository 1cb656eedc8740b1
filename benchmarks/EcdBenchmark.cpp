// Time and memory of an ECD run (layout 9.00, book type "G") on the demo
// company, against one plain scan of the same entry items joined with their
// entries, measured in the same run.
//
//   bench_ecd [--scale N] [--seed S] [--db DATABASE] [--phases] [Google Benchmark flags]
//
// Without --db the demo database is created at the given scale in a temporary
// folder by a child process (so its memory does not count in this process's
// peak) and removed at the end; with --db an existing demo database is used
// as it is: a file, or a PostgreSQL connection string (scripts/bench-engines.sh
// runs both side by side). Reports the ECD's lines, the scan's rows, both
// times, their ratio, the lines per second, the cores the run could use and
// the process's peak resident memory after the run. The aim: the ECD within
// 2x the scan at scales 10 and 50, peak memory under 256 MB and flat in the
// number of entries, the same lines per second at every scale.
// The run writes its record groups on other cores when the process may use
// more than one (sped/ecd/RecordGroups.h): `taskset -c 0` measures it on one
// core, `taskset -c 0,1` on two.
// --phases also prints, for each progress report of the run, the seconds
// since the previous one (where the time goes); while the run waits for a
// record group it reports that group's first record.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <iostream>
#include <string>

#include <unistd.h>

#include "benchmarks/DemoBenchmark.h"
#include "sped/ecd/BranchMemo.h"
#include "sped/ecd/EcdRun.h"
#include "sped/ecd/RecordGroups.h"

namespace {

namespace bench = apuracao::benchmarks;
namespace ecd = apuracao::sped::ecd;

// The run's parameters for the demo's closed assessment, every branch of its company.
ecd::EcdParameters parametersFor(apuracao::db::Connection& connection, const bench::ClosedAssessment& assessment,
                                 const std::filesystem::path& target) {
  ecd::EcdParameters p;
  p.assessmentId = assessment.id;
  p.company = assessment.company;
  p.initialDate = assessment.initialDate;
  p.finalDate = assessment.finalDate;
  p.branchLines = ecd::companyBranchLines(connection, assessment.company);
  p.orderNumber = "1";
  p.targetPath = target.string();
  return p;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::DemoSettings settings;
  if (!bench::parseDemoSettings(argc, argv, "bench_ecd", settings)) return 2;

  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("bench_ecd_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  try {
    const std::filesystem::path file =
        settings.database.empty() ? folder / "demo.db" : std::filesystem::path(settings.database);
    if (settings.database.empty()) bench::createDemoDatabase(file, settings);
    apuracao::db::Connection connection = apuracao::erp::openDatabase(file.string());
    const bench::ClosedAssessment assessment = bench::firstClosedAssessment(connection);
    ecd::EcdParameters parameters = parametersFor(connection, assessment, folder / "ECD.txt");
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
      state.counters["rows_per_s"] =
          benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsIterationInvariantRate);
    })->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
    benchmark::RegisterBenchmark(("ecd_90/" + name).c_str(), [&](benchmark::State& state) {
      for (auto _ : state) {
        phases.restart();
        const ecd::EcdResult result = ecd::runEcd(connection, parameters, ecd::ecdLayout("9.00"));
        if (result.outcome != ecd::EcdOutcome::Completed || !result.countsFilledIn) {
          state.SkipWithError((result.error + result.message.text).c_str());
          break;
        }
        lines = result.counts.totalLines;
      }
      peak = bench::peakResidentMegabytes();
      state.counters["lines"] = static_cast<double>(lines);
      state.counters["lines_per_s"] =
          benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsIterationInvariantRate);
      state.counters["peak_MB"] = peak;
    })->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

    bench::RatioReporter reporter("items_scan", "ecd_90");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (reporter.scanSeconds > 0 && reporter.runSeconds > 0)
      std::cout << "ECD " << reporter.runSeconds << " s for " << lines << " lines, scan " << reporter.scanSeconds
                << " s for " << rows << " items: ratio " << reporter.runSeconds / reporter.scanSeconds
                << " (aim <= 2), " << static_cast<double>(lines) / reporter.runSeconds << " lines/s on "
                << ecd::availableCores() << " core(s), peak " << peak << " MB\n";
  } catch (const std::exception& error) {
    std::cerr << "bench_ecd: " << error.what() << '\n';
    std::filesystem::remove_all(folder);
    return 1;
  }
  std::filesystem::remove_all(folder);
  benchmark::Shutdown();
  return 0;
}
