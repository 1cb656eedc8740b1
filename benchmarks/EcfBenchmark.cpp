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
#include <functional>
#include <string>

#include "benchmarks/DemoBenchmark.h"
#include "sped/ecf/EcfRun.h"

namespace {

namespace bench = apuracao::benchmarks;
namespace ecf = apuracao::sped::ecf;

}  // namespace

int main(int argc, char** argv) {
  return bench::runGenerationBenchmark(
      argc, argv,
      {.program = "bench_ecf",
       .book = "ECF",
       .run = "ecf_0011",
       .prepare =
           [](apuracao::db::Connection& connection, const bench::ClosedAssessment& assessment,
              const std::filesystem::path& folder, std::function<void(std::string_view, std::int64_t)> report) {
             ecf::EcfParameters parameters;
             parameters.version = "0011";
             parameters.targetPath = (folder / "ECF.txt").string();
             parameters.company = assessment.company;
             parameters.assessmentId = assessment.id;
             parameters.progress.report = std::move(report);
             return std::function<std::int64_t()>([&connection, parameters] {
               return ecf::runEcf(connection, parameters, *ecf::findEcfLayout("0011")).totalLines;
             });
           },
       .note = {}});
}
