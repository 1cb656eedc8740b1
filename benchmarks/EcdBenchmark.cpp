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
#include <functional>
#include <stdexcept>
#include <string>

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
  p.orderNumber = std::string("1");  // (assigning the literal trips a false -Wrestrict of g++ 12 at -O3)
  p.targetPath = target.string();
  return p;
}

}  // namespace

int main(int argc, char** argv) {
  return bench::runGenerationBenchmark(
      argc, argv,
      {.program = "bench_ecd",
       .book = "ECD",
       .run = "ecd_90",
       .prepare =
           [](apuracao::db::Connection& connection, const bench::ClosedAssessment& assessment,
              const std::filesystem::path& folder, std::function<void(std::string_view, std::int64_t)> report) {
             ecd::EcdParameters parameters = parametersFor(connection, assessment, folder / "ECD.txt");
             parameters.progress.report = std::move(report);
             return std::function<std::int64_t()>([&connection, parameters] {
               const ecd::EcdResult result = ecd::runEcd(connection, parameters, ecd::ecdLayout("9.00"));
               if (result.outcome != ecd::EcdOutcome::Completed || !result.countsFilledIn)
                 throw std::runtime_error(result.error + result.message.text);
               return result.counts.totalLines;
             });
           },
       .note = [] { return "on " + std::to_string(ecd::availableCores()) + " core(s)"; }});
}
