// Time of the lists of the "IRPJ e CSLL" page on the demo company's closed
// assessment, through the real detail window on a scripted host: entering the
// page (part B accounts of the tax, the creation check on the first list, the
// book's period lists), changing to the LACS tab, and the show of the window's
// books (accounts and both books' lists). The aim: each under 100 ms.
//
//   bench_tax_book_page [--scale N] [--db DATABASE] [Google Benchmark flags]
//
// Without --db a demo database of the given scale is created in a temporary
// folder and removed at the end; with --db an existing demo database is used
// as it is (a file or a PostgreSQL connection string).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "assessment/TF_ApuracaoContabil.h"
#include "assessment/TF_ApuracaoContabilDetalhe.h"
#include "framework/TF_PesquisaGlobal5.h"
#include "platform/db/Query.h"
#include "platform/erp/ErpDatabase.h"
#include "platform/erp/demo/DemoCompany.h"
#include "platform/ui/Application.h"
#include "platform/ui/ScriptedHost.h"
#include "platform/ui/User.h"

namespace {

namespace assessment = apuracao::assessment;
namespace db = apuracao::db;
namespace ui = apuracao::ui;

struct ClosedAssessment {
  std::int64_t id = 0;
  std::int64_t company = 0;
};

ClosedAssessment closedAssessment(db::Connection& connection) {
  db::Query query(connection,
                  "SELECT ID_APURACAO_CONTABIL, CODIGO_EMPRESA FROM APURACAO_CONTABIL"
                  " WHERE DATA_FECHAMENTO IS NOT NULL ORDER BY ID_APURACAO_CONTABIL LIMIT 1");
  query.open();
  if (query.eof()) throw std::runtime_error("the database has no closed assessment");
  return {query.field(0).asInt(), query.field(1).asInt()};
}

void registerBenchmarks(assessment::TF_ApuracaoContabilDetalhe& f) {
  benchmark::RegisterBenchmark("enter_irpj_csll/lalur", [&f](benchmark::State& state) {
    for (auto _ : state) f.enterTaxBooksPage();
    state.counters["lines"] = static_cast<double>(f.lalur.quarters[0].list.dataset.recordCount());
  })->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("change_to/lacs", [&f](benchmark::State& state) {
    for (auto _ : state) {
      f.PgC_LALUR_LACS_L210.setActivePage(&f.TBS_Lacs);
      f.PgC_LALUR_LACS_L210Change();
    }
    state.counters["lines"] = static_cast<double>(f.lacs.quarters[0].list.dataset.recordCount());
  })->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("show/both_books", [&f](benchmark::State& state) {
    for (auto _ : state) {
      f.reopenAccounts("I");
      f.lalur.AbreTrimestres();
      f.lacs.AbreTrimestres();
    }
    state.counters["accounts"] = static_cast<double>(f.Q_M010.dataset.recordCount());
  })->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  int scale = 1;
  std::string database;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--scale" && i + 1 < argc) {
      scale = std::atoi(argv[++i]);
    } else if (arg == "--db" && i + 1 < argc) {
      database = argv[++i];
    } else {
      std::cerr << "usage: bench_tax_book_page [--scale N] [--db DATABASE] [benchmark flags]\n";
      return 2;
    }
  }
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("bench-tax-book-page-" + std::to_string(::getpid()));
  try {
    if (database.empty()) {
      std::filesystem::create_directories(folder);
      database = (folder / "demo.db").string();
      apuracao::erp::createDatabaseFile(database, [&](db::Connection& connection) {
        apuracao::erp::generateDemoCompany(connection, {.scale = scale, .seed = 1});
      });
    }
    db::Connection connection = apuracao::erp::openDatabase(database);
    const ClosedAssessment closed = closedAssessment(connection);
    connection.call("PKG_KORVA.SET_EMPRESA", {closed.company});

    ui::ScriptedHost host;
    ui::Application app{host, "bench_tax_book_page"};
    app.create<apuracao::framework::TF_PesquisaGlobal5>("F_PesquisaGlobal5", connection);
    auto& list = app.create<assessment::TF_ApuracaoContabil>("F_ApuracaoContabil", connection);
    list.show();
    if (!list.MainTable.locate("ID_APURACAO_CONTABIL", db::Value(closed.id)))
      throw std::runtime_error("the closed assessment is not listed");
    host.onModal("TF_ApuracaoContabilDetalhe", [&](ui::Form& form) {
      auto& f = static_cast<assessment::TF_ApuracaoContabilDetalhe&>(form);
      ui::user::choose(f.PageControl2, f.TbS_IRPJ_CSLL.pageIndex());
      registerBenchmarks(f);
      benchmark::RunSpecifiedBenchmarks();
      ui::user::click(f.B_Sair);
    });
    ui::user::click(list.B_Altera);
  } catch (const std::exception& error) {
    std::cerr << "bench_tax_book_page: " << error.what() << '\n';
    std::filesystem::remove_all(folder);
    return 1;
  }
  std::filesystem::remove_all(folder);
  benchmark::Shutdown();
  return 0;
}
