// What the generation benchmarks share: their command line (--scale, --seed,
// --db, --phases), the demo database made by a child process (so its memory
// does not count in the benchmark's peak), the demo's closed assessment, one
// plain scan of the period's entry items joined with their entries (the
// engine's own step loop on SQLite; a cursor in a read snapshot on PostgreSQL),
// the process's peak resident memory, and the time of each run phase.
#pragma once

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/erp/ErpDatabase.h"
#include "platform/erp/demo/DemoCompany.h"

namespace apuracao::benchmarks {

struct DemoSettings {
  int scale = 1;
  std::uint64_t seed = 1;
  std::string database;  // empty: a fresh demo database
  bool phases = false;
};

// Reads the program's own flags after Google Benchmark took its own; false
// (after printing the usage) on anything else.
inline bool parseDemoSettings(int argc, char** argv, std::string_view program, DemoSettings& settings) {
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
      std::cerr << "usage: " << program << " [--scale N] [--seed S] [--db DATABASE] [--phases] [benchmark flags]\n";
      return false;
    }
  }
  if (settings.scale >= 1) return true;
  std::cerr << program << ": the scale must be 1 or more\n";
  return false;
}

inline double peakResidentMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// The demo database at the settings' scale, built by a child process.
inline void createDemoDatabase(const std::filesystem::path& file, const DemoSettings& settings) {
  std::filesystem::remove(file);
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    try {
      erp::createDatabaseFile(file.string(), [&](db::Connection& connection) {
        erp::generateDemoCompany(connection, {.scale = settings.scale, .seed = settings.seed});
      });
    } catch (const std::exception& error) {
      std::cerr << "demo database: " << error.what() << '\n';
      _exit(1);
    }
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("the demo database was not created");
}

struct ClosedAssessment {
  std::int64_t id = 0;
  std::int64_t company = 0;
  db::Date initialDate;
  db::Date finalDate;
};

inline ClosedAssessment firstClosedAssessment(db::Connection& connection) {
  db::Query query(connection,
                  "SELECT ID_APURACAO_CONTABIL, CODIGO_EMPRESA, DATA_INICIAL, DATA_FINAL"
                  "  FROM APURACAO_CONTABIL WHERE DATA_FECHAMENTO IS NOT NULL"
                  " ORDER BY ID_APURACAO_CONTABIL LIMIT 1");
  query.open();
  if (query.eof()) throw std::runtime_error("the database has no closed assessment");
  return {query.field(0).asInt(), query.field(1).asInt(), query.field(2).asDate(), query.field(3).asDate()};
}

inline constexpr const char* kPeriodItems =
    "SELECT l.ID_LANCAMENTO_CONTABIL, l.DATA, l.DOCUMENTO, l.ORIGEM, i.CODIGO_CONTA_CONTABIL,"
    "       i.CODIGO_OBJETO_CUSTO, i.VALOR, i.TIPO, i.ID_ITEM_LANCAMENTO, i.ID_FILIAL"
    "  FROM LANCAMENTO_CONTABIL l"
    "  JOIN ITEM_LANCAMENTO_CONTABIL i ON i.ID_LANCAMENTO_CONTABIL = l.ID_LANCAMENTO_CONTABIL"
    " WHERE l.CODIGO_EMPRESA = :empresa AND l.DATA BETWEEN :inicio AND :fim";

// One pass over the period's entry items joined with their entries, reading
// every column; returns the rows.
inline std::int64_t scanPeriodItems(db::Connection& connection, const ClosedAssessment& a) {
  std::int64_t rows = 0;
  std::int64_t bytes = 0;
  if (connection.isPostgresql()) {
    const db::Transaction snapshot(connection, db::Transaction::Kind::Read);
    db::Query query(connection, kPeriodItems);
    query.setParam("empresa", a.company);
    query.setParam("inicio", a.initialDate);
    query.setParam("fim", a.finalDate);
    for (query.open(); !query.eof(); query.next()) {
      ++rows;
      for (int column = 0; column < query.fieldCount(); ++column) bytes += query.field(column).asText().size();
    }
  } else {
    sqlite3_stmt* statement = nullptr;
    // Named parameters take the numbers 1, 2, 3 in the order they first appear.
    if (sqlite3_prepare_v2(connection.handle(), kPeriodItems, -1, &statement, nullptr) != SQLITE_OK)
      throw std::runtime_error(sqlite3_errmsg(connection.handle()));
    const std::string from = a.initialDate.iso();
    const std::string to = a.finalDate.iso();
    sqlite3_bind_int64(statement, 1, a.company);
    sqlite3_bind_text(statement, 2, from.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 3, to.c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(statement) == SQLITE_ROW) {
      ++rows;
      for (int column = 0; column < sqlite3_column_count(statement); ++column) {
        sqlite3_column_text(statement, column);
        bytes += sqlite3_column_bytes(statement, column);
      }
    }
    sqlite3_finalize(statement);
  }
  benchmark::DoNotOptimize(bytes);
  return rows;
}

// With --phases, each progress report prints the seconds since the previous one.
class PhaseTimes {
 public:
  void restart() { last_ = std::chrono::steady_clock::now(); }
  void report(std::string_view code, std::int64_t lines) {
    const auto now = std::chrono::steady_clock::now();
    std::cerr << "  up to " << code << " (" << lines << " lines): " << std::chrono::duration<double>(now - last_).count()
              << " s\n";
    last_ = now;
  }

 private:
  std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

// Keeps the real time of the last run of the benchmarks whose names begin
// with `scanPrefix` and `runPrefix`, for their ratio.
struct RatioReporter : benchmark::ConsoleReporter {
  std::string scanPrefix;
  std::string runPrefix;
  double scanSeconds = 0;
  double runSeconds = 0;
  RatioReporter(std::string scan, std::string run) : scanPrefix(std::move(scan)), runPrefix(std::move(run)) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const double seconds = run.GetAdjustedRealTime() / 1000.0;  // milliseconds
      if (run.benchmark_name().starts_with(scanPrefix)) scanSeconds = seconds;
      if (run.benchmark_name().starts_with(runPrefix)) runSeconds = seconds;
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

// A generation benchmark: the book's run against one scan of the same items,
// one iteration each, in one process, then a summary line with their ratio.
struct GenerationBenchmark {
  std::string program;  // "bench_ecd"
  std::string book;     // "ECD"
  std::string run;      // the run's benchmark name, "ecd_90"
  // Sets the run up once the database is open: the returned callable runs it
  // once (its progress to `report`, empty without --phases) and returns its lines.
  std::function<std::function<std::int64_t()>(db::Connection& connection, const ClosedAssessment& assessment,
                                              const std::filesystem::path& folder,
                                              std::function<void(std::string_view, std::int64_t)> report)>
      prepare;
  // What the summary adds after the lines per second ("on 2 core(s)"); may be empty.
  std::function<std::string()> note;
};

// The benchmark program's main: its flags, a scratch folder removed at the end,
// the demo database (made at the scale asked for, or the one --db names).
inline int runGenerationBenchmark(int argc, char** argv, const GenerationBenchmark& bench) {
  benchmark::Initialize(&argc, argv);
  DemoSettings settings;
  if (!parseDemoSettings(argc, argv, bench.program, settings)) return 2;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / (bench.program + "_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  int status = 0;
  try {
    const std::filesystem::path file =
        settings.database.empty() ? folder / "demo.db" : std::filesystem::path(settings.database);
    if (settings.database.empty()) createDemoDatabase(file, settings);
    db::Connection connection = erp::openDatabase(file.string());
    const ClosedAssessment assessment = firstClosedAssessment(connection);
    PhaseTimes phases;
    std::function<void(std::string_view, std::int64_t)> report;
    if (settings.phases) report = [&phases](std::string_view code, std::int64_t lines) { phases.report(code, lines); };
    const std::function<std::int64_t()> runOnce = bench.prepare(connection, assessment, folder, report);
    scanPeriodItems(connection, assessment);  // the same warm cache for both

    const std::string name = (settings.database.empty() ? "scale:" + std::to_string(settings.scale) : "db") +
                             (connection.isPostgresql() ? "/postgresql" : "/sqlite");
    std::int64_t rows = 0;
    std::int64_t lines = 0;
    double peak = 0;
    benchmark::RegisterBenchmark(("items_scan/" + name).c_str(), [&](benchmark::State& state) {
      for (auto _ : state) rows = scanPeriodItems(connection, assessment);
      state.counters["rows"] = static_cast<double>(rows);
      state.counters["rows_per_s"] =
          benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsIterationInvariantRate);
    })->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
    benchmark::RegisterBenchmark((bench.run + "/" + name).c_str(), [&](benchmark::State& state) {
      for (auto _ : state) {
        phases.restart();
        try {
          lines = runOnce();
        } catch (const std::exception& error) {
          state.SkipWithError(error.what());
          break;
        }
      }
      peak = peakResidentMegabytes();
      state.counters["lines"] = static_cast<double>(lines);
      state.counters["lines_per_s"] =
          benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsIterationInvariantRate);
      state.counters["peak_MB"] = peak;
    })->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

    RatioReporter reporter("items_scan", bench.run);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (reporter.scanSeconds > 0 && reporter.runSeconds > 0) {
      const std::string note = bench.note ? bench.note() : std::string();
      std::cout << bench.book << " " << reporter.runSeconds << " s for " << lines << " lines, scan "
                << reporter.scanSeconds << " s for " << rows << " items: ratio "
                << reporter.runSeconds / reporter.scanSeconds << " (aim <= 2), "
                << static_cast<double>(lines) / reporter.runSeconds << " lines/s" << (note.empty() ? "" : " ") << note
                << ", peak " << peak << " MB\n";
    }
  } catch (const std::exception& error) {
    std::cerr << bench.program << ": " << error.what() << '\n';
    status = 1;
  }
  std::filesystem::remove_all(folder);
  benchmark::Shutdown();
  return status;
}

}  // namespace apuracao::benchmarks
