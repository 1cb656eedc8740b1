// One part A line of the demo company's closed assessment: deriving its value
// from its links (AtualizaValorLinha), and one of its accounts' movement in the
// period plus linking that account's entries to a new account row and deriving
// the row from them (ValorMovimentadoPorContaContabilPeriodo, InsereLancamentos,
// RecalculaConta). Each iteration runs in a transaction that is rolled back, so
// the database stays as it was.
//
//   bench_tax_book_line --db DATABASE [Google Benchmark flags]
//
// DATABASE: a demo database file (apuracao init-db --demo --scale 50 FILE) or a
// PostgreSQL connection string. The line is the LALUR line with the most account rows.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "assessment/AccountMovement.h"
#include "assessment/TaxBook.h"
#include "assessment/TaxBookLineLinks.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "benchmarks/DemoDatabaseArgument.h"
#include "platform/erp/ErpDatabase.h"

namespace {

namespace as = apuracao::assessment;
namespace db = apuracao::db;

struct Line {
  std::int64_t id = 0;
  std::int64_t company = 0;
  std::int64_t account = 0;  // the line's account with the most items
  db::Date start;
  db::Date end;
  std::int64_t accountRows = 0;
  std::int64_t accountItems = 0;
};

Line busiestLine(db::Connection& connection) {
  db::Query line(connection,
                 "SELECT a.ID_APURACAO_LALUR, ac.CODIGO_EMPRESA, p.DATA_INICIAL, p.DATA_FINAL, COUNT(*)"
                 "  FROM APURACAO_LALUR_CONTAS a"
                 "  JOIN APURACAO_LALUR p ON p.ID_APURACAO_LALUR = a.ID_APURACAO_LALUR"
                 "  JOIN APURACAO_CONTABIL ac ON ac.ID_APURACAO_CONTABIL = p.ID_APURACAO_CONTABIL"
                 " GROUP BY a.ID_APURACAO_LALUR, ac.CODIGO_EMPRESA, p.DATA_INICIAL, p.DATA_FINAL"
                 " ORDER BY COUNT(*) DESC, a.ID_APURACAO_LALUR");
  line.open();
  if (line.eof()) throw std::runtime_error("the database has no LALUR line with accounts (a demo database?)");
  Line found{.id = line.field(0).asInt(),
             .company = line.field(1).asInt(),
             .start = line.field(2).asDate(),
             .end = line.field(3).asDate(),
             .accountRows = line.field(4).asInt()};
  line.close();
  db::Query account(connection,
                    "SELECT a.CODIGO_CONTA_CONTABIL, (SELECT COUNT(*) FROM ITEM_LANCAMENTO_CONTABIL i"
                    "   WHERE i.CODIGO_CONTA_CONTABIL = a.CODIGO_CONTA_CONTABIL) n"
                    "  FROM APURACAO_LALUR_CONTAS a WHERE a.ID_APURACAO_LALUR = :linha ORDER BY 2 DESC");
  account.setParam("linha", found.id);
  account.open();
  found.account = account.field(0).asInt();
  found.accountItems = account.field(1).asInt();
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const std::string database = demoDatabaseArgument(argc, argv, "bench_tax_book_line");
  if (database.empty()) return 2;
  db::Connection connection = apuracao::erp::openDatabase(database);
  const Line line = busiestLine(connection);
  const std::int64_t entries = db::Query(connection, "SELECT COUNT(*) FROM LANCAMENTO_CONTABIL").scalar().asInt();
  std::cout << "entries " << entries << ", line " << line.id << " with " << line.accountRows
            << " account rows; account " << line.account << " with " << line.accountItems << " items in all\n";

  benchmark::RegisterBenchmark("line_value/AtualizaValorM300", [&](benchmark::State& state) {
    for (auto _ : state) {
      const db::Transaction rolledBack(connection);
      benchmark::DoNotOptimize(as::AtualizaValorLinha(connection, as::lalurBook, line.id));
    }
  })->Unit(benchmark::kMillisecond);

  benchmark::RegisterBenchmark("account_link/movement+InsereLancamentosM312+RecalculaContaM310",
                               [&](benchmark::State& state) {
    std::int64_t links = 0;
    for (auto _ : state) {
      const db::Transaction rolledBack(connection);
      const as::AccountMovement movement = as::ValorMovimentadoPorContaContabilPeriodo(
          connection, line.company, line.account, line.start, line.end);
      db::Query insert(connection,
                       "INSERT INTO APURACAO_LALUR_CONTAS (ID_APURACAO_LALUR_CONTAS, ID_APURACAO_LALUR,"
                       " CODIGO_CONTA_CONTABIL, VALOR, TIPO) VALUES (999999999, :linha, :conta, :valor, :tipo)");
      insert.setParam("linha", line.id);
      insert.setParam("conta", line.account);
      insert.setParam("valor", movement.valor);
      insert.setParam("tipo", movement.sigla);
      insert.execute();
      links = as::InsereLancamentosConta(connection, as::lalurBook, line.company, line.account, line.start, line.end,
                                         999999999);
      benchmark::DoNotOptimize(as::RecalculaConta(connection, as::lalurBook, line.account, line.company, 999999999));
    }
    state.counters["links"] = static_cast<double>(links);
  })->Unit(benchmark::kMillisecond);

  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
