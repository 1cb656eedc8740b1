// The computed lines of one period of each tax book on the demo company's
// closed assessment (its whole year): the result lines from the year's
// accounting through the referential chart, then the totals. Each iteration
// runs in a transaction that is rolled back, so the database stays as it was.
//
//   bench_tax_book_totals --db DATABASE [Google Benchmark flags]
//
// DATABASE: a demo database file (apuracao init-db --demo --scale 50 FILE) or a
// PostgreSQL connection string.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <iostream>
#include <string>
#include <string_view>

#include "assessment/TaxBook.h"
#include "assessment/TaxBookTotals.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "benchmarks/DemoDatabaseArgument.h"
#include "platform/erp/ErpDatabase.h"

namespace {

namespace as = apuracao::assessment;
namespace db = apuracao::db;

as::TaxBookPeriod closedYear(db::Connection& connection) {
  db::Query query(connection,
                  "SELECT CODIGO_EMPRESA, DATA_INICIAL, DATA_FINAL, ID_APURACAO_CONTABIL FROM APURACAO_CONTABIL"
                  " WHERE DATA_FECHAMENTO IS NOT NULL ORDER BY ID_APURACAO_CONTABIL");
  query.open();
  if (query.eof()) throw std::runtime_error("the database has no closed assessment (a demo database?)");
  return {query.field(0).asInt(), query.field(1).asDate(), query.field(2).asDate(), query.field(3).asInt()};
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const std::string database = demoDatabaseArgument(argc, argv, "bench_tax_book_totals");
  if (database.empty()) return 2;
  db::Connection connection = apuracao::erp::openDatabase(database);
  const as::TaxBookPeriod period = closedYear(connection);
  const std::int64_t entries = db::Query(connection, "SELECT COUNT(*) FROM LANCAMENTO_CONTABIL").scalar().asInt();
  std::cout << "entries " << entries << ", assessment " << period.idApuracaoContabil << " "
            << period.dataInicial.br() << " to " << period.dataFinal.br() << "\n";

  for (const as::TaxBook* book : {&as::lalurBook, &as::lacsBook}) {
    benchmark::RegisterBenchmark(std::string("totals/").append(book->name).c_str(),
                                 [&connection, &period, book](benchmark::State& state) {
                                   for (auto _ : state) {
                                     const db::Transaction rolledBack(connection);
                                     as::AtualizaTotalizadores(connection, *book, period);
                                   }
                                 })
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
