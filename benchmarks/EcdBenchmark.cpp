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
// runs both side by side). The scan is the engine's plainest read: the SQLite
// library's own step loop; on PostgreSQL the rows through a cursor in a
// repeatable-read transaction, as the run reads them. Reports: the ECD's lines and lines per second, the scan's rows,
// both times, their ratio, and the process's peak resident memory
// (getrusage's maxrss) after the ECD run. The aim: the ECD within 2× the
// scan at scales 10 and 50, peak memory under 256 MB and flat in the number
// of entries, the same lines per second at every scale.
// The run writes its record groups on other cores when the process may use
// more than one (RecordGroups.h): `taskset -c 0` measures it on one core,
// `taskset -c 0,1` on two.
// --phases also prints, for each progress report of the run, the seconds
// since the previous one (where the time goes); while the run waits for a
// record group it reports that group's first record.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/erp/ErpDatabase.h"
#include "platform/erp/demo/DemoCompany.h"
#include "sped/ecd/BranchMemo.h"
#include "sped/ecd/EcdRun.h"
#include "sped/ecd/RecordGroups.h"

namespace {

namespace ecd = apuracao::sped::ecd;

struct Settings {
  int scale = 1;
  std::uint64_t seed = 1;
  std::string database;  // empty: a fresh demo database
  bool phases = false;
};

struct Measures {
  double ecdSeconds = 0;
  double scanSeconds = 0;
  std::int64_t lines = 0;
  std::int64_t rows = 0;
  double peakMegabytes = 0;
};

double peakResidentMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// The demo database, built by a child process.
void createDemoDatabase(const std::filesystem::path& file, const Settings& settings) {
  std::filesystem::remove(file);
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    try {
      apuracao::erp::createDatabaseFile(file.string(), [&](apuracao::db::Connection& connection) {
        apuracao::erp::generateDemoCompany(connection, {.scale = settings.scale, .seed = settings.seed});
      });
    } catch (const std::exception& error) {
      std::cerr << "bench_ecd: " << error.what() << '\n';
      _exit(1);
    }
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("the demo database was not created");
}

// The closed assessment of the demo company and the run's parameters for it.
ecd::EcdParameters parametersFor(apuracao::db::Connection& connection, const std::filesystem::path& target) {
  apuracao::db::Query query(connection,
                            "SELECT ID_APURACAO_CONTABIL, CODIGO_EMPRESA, DATA_INICIAL, DATA_FINAL"
                            "  FROM APURACAO_CONTABIL WHERE DATA_FECHAMENTO IS NOT NULL"
                            " ORDER BY ID_APURACAO_CONTABIL LIMIT 1");
  query.open();
  if (query.eof()) throw std::runtime_error("the database has no closed assessment");
  ecd::EcdParameters p;
  p.assessmentId = query.field(0).asInt();
  p.company = query.field(1).asInt();
  p.initialDate = query.field(2).asDate();
  p.finalDate = query.field(3).asDate();
  p.branchLines = ecd::companyBranchLines(connection, p.company);
  p.orderNumber = "1";
  p.targetPath = target.string();
  return p;
}

constexpr const char* kItems =
    "SELECT l.ID_LANCAMENTO_CONTABIL, l.DATA, l.DOCUMENTO, l.ORIGEM, i.CODIGO_CONTA_CONTABIL,"
    "       i.CODIGO_OBJETO_CUSTO, i.VALOR, i.TIPO, i.ID_ITEM_LANCAMENTO, i.ID_FILIAL"
    "  FROM LANCAMENTO_CONTABIL l"
    "  JOIN ITEM_LANCAMENTO_CONTABIL i ON i.ID_LANCAMENTO_CONTABIL = l.ID_LANCAMENTO_CONTABIL"
    " WHERE l.CODIGO_EMPRESA = :empresa AND l.DATA BETWEEN :inicio AND :fim";

std::int64_t scanServerItems(apuracao::db::Connection& connection, const ecd::EcdParameters& p) {
  const apuracao::db::Transaction snapshot(connection, apuracao::db::Transaction::Kind::Read);
  apuracao::db::Query query(connection, kItems);
  query.setParam("empresa", p.company);
  query.setParam("inicio", *p.initialDate);
  query.setParam("fim", *p.finalDate);
  std::int64_t rows = 0;
  std::int64_t bytes = 0;
  for (query.open(); !query.eof(); query.next()) {
    ++rows;
    for (int column = 0; column < query.fieldCount(); ++column) bytes += query.field(column).asText().size();
  }
  benchmark::DoNotOptimize(bytes);
  return rows;
}

// One pass over the period's entry items joined with their entries, reading
// every column the entry records use.
std::int64_t scanItems(apuracao::db::Connection& connection, const ecd::EcdParameters& p) {
  if (connection.isPostgresql()) return scanServerItems(connection, p);
  sqlite3_stmt* statement = nullptr;
  // Named parameters take the numbers 1, 2, 3 in the order they first appear.
  if (sqlite3_prepare_v2(connection.handle(), kItems, -1, &statement, nullptr) != SQLITE_OK)
    throw std::runtime_error(sqlite3_errmsg(connection.handle()));
  const std::string from = p.initialDate->iso();
  const std::string to = p.finalDate->iso();
  sqlite3_bind_int64(statement, 1, p.company);
  sqlite3_bind_text(statement, 2, from.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(statement, 3, to.c_str(), -1, SQLITE_TRANSIENT);
  std::int64_t rows = 0;
  std::int64_t bytes = 0;
  while (sqlite3_step(statement) == SQLITE_ROW) {
    ++rows;
    for (int column = 0; column < sqlite3_column_count(statement); ++column) {
      sqlite3_column_text(statement, column);
      bytes += sqlite3_column_bytes(statement, column);
    }
  }
  sqlite3_finalize(statement);
  benchmark::DoNotOptimize(bytes);
  return rows;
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
    } else if (arg == "--phases") {
      settings.phases = true;
    } else if (arg == "--db" && hasValue) {
      settings.database = argv[++i];
    } else {
      std::cerr << "usage: bench_ecd [--scale N] [--seed S] [--db DATABASE] [--phases] [benchmark flags]\n";
      return 2;
    }
  }
  if (settings.scale < 1) {
    std::cerr << "bench_ecd: the scale must be 1 or more\n";
    return 2;
  }

  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("bench_ecd_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  Measures measures;
  try {
    const std::filesystem::path file = settings.database.empty() ? folder / "demo.db" : std::filesystem::path(settings.database);
    if (settings.database.empty()) createDemoDatabase(file, settings);
    apuracao::db::Connection connection = apuracao::erp::openDatabase(file.string());
    ecd::EcdParameters parameters = parametersFor(connection, folder / "ECD.txt");
    auto lastReport = std::chrono::steady_clock::now();
    if (settings.phases)
      parameters.progress.report = [&lastReport](std::string_view code, std::int64_t lines) {
        const auto now = std::chrono::steady_clock::now();
        std::cerr << "  up to " << code << " (" << lines << " lines): "
                  << std::chrono::duration<double>(now - lastReport).count() << " s\n";
        lastReport = now;
      };
    scanItems(connection, parameters);  // the same warm cache for both

    const std::string name = (settings.database.empty() ? "scale:" + std::to_string(settings.scale) : "db") +
                             (connection.isPostgresql() ? "/postgresql" : "/sqlite");
    benchmark::RegisterBenchmark(("items_scan/" + name).c_str(), [&](benchmark::State& state) {
      for (auto _ : state) measures.rows = scanItems(connection, parameters);
      state.counters["rows"] = static_cast<double>(measures.rows);
      state.counters["rows_per_s"] = benchmark::Counter(static_cast<double>(measures.rows),
                                                        benchmark::Counter::kIsIterationInvariantRate);
    })->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
    benchmark::RegisterBenchmark(("ecd_90/" + name).c_str(), [&](benchmark::State& state) {
      for (auto _ : state) {
        lastReport = std::chrono::steady_clock::now();
        const ecd::EcdResult result = ecd::runEcd(connection, parameters, ecd::ecdLayout("9.00"));
        if (result.outcome != ecd::EcdOutcome::Completed || !result.countsFilledIn) {
          state.SkipWithError((result.error + result.message.text).c_str());
          break;
        }
        measures.lines = result.counts.totalLines;
      }
      measures.peakMegabytes = peakResidentMegabytes();
      state.counters["lines"] = static_cast<double>(measures.lines);
      state.counters["lines_per_s"] = benchmark::Counter(static_cast<double>(measures.lines),
                                                         benchmark::Counter::kIsIterationInvariantRate);
      state.counters["peak_MB"] = measures.peakMegabytes;
    })->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

    // Times of the last iteration of each, for the ratio.
    struct Reporter : benchmark::ConsoleReporter {
      Measures* measures;
      explicit Reporter(Measures* m) : measures(m) {}
      void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
          const double seconds = run.GetAdjustedRealTime() / 1000.0;  // milliseconds
          if (run.benchmark_name().starts_with("items_scan")) measures->scanSeconds = seconds;
          if (run.benchmark_name().starts_with("ecd_90")) measures->ecdSeconds = seconds;
        }
        ConsoleReporter::ReportRuns(runs);
      }
    } reporter(&measures);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (measures.scanSeconds > 0 && measures.ecdSeconds > 0)
      std::cout << "ECD " << measures.ecdSeconds << " s for " << measures.lines << " lines, scan "
                << measures.scanSeconds << " s for " << measures.rows << " items: ratio "
                << measures.ecdSeconds / measures.scanSeconds << " (aim <= 2), "
                << static_cast<double>(measures.lines) / measures.ecdSeconds << " lines/s on " << ecd::availableCores()
                << " core(s), peak " << measures.peakMegabytes << " MB\n";
  } catch (const std::exception& error) {
    std::cerr << "bench_ecd: " << error.what() << '\n';
    std::filesystem::remove_all(folder);
    return 1;
  }
  std::filesystem::remove_all(folder);
  benchmark::Shutdown();
  return 0;
}
