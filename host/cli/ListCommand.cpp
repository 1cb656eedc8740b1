// apuracao list --db DB [--company N]
//
// The assessments of an ERP database, one per line, tab-separated: key,
// company, start date, end date, "fechada" or "aberta", closing date and
// closing user (empty while open). Dates as dd/mm/yyyy.
#include <CLI/CLI.hpp>

#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "host/cli/CommandLine.h"
#include "platform/db/Query.h"
#include "platform/erp/ErpDatabase.h"

namespace apuracao::cli {
namespace {

// Filled in by CLI11 while the arguments are parsed. `company` stays empty unless --company is
// given, and only then does `list` check the company and filter by it.
struct ListOptions {
  std::string path;
  std::optional<std::int64_t> company;
};

// A null date column prints as an empty field instead of going through asDate, so an open
// assessment's closing-date column is left blank.
std::string date(const db::Value& value) { return value.isNull() ? std::string() : value.asDate().br(); }

void list(const ListOptions& options, Output output) {
  db::Connection connection = erp::openDatabase(options.path);
  db::Query assessments(connection);
  assessments.sql.add(
      "SELECT ID_APURACAO_CONTABIL, CODIGO_EMPRESA, DATA_INICIAL, DATA_FINAL, DATA_FECHAMENTO, USUARIO_FECHAMENTO"
      "  FROM APURACAO_CONTABIL");
  // The company's existence is checked first, so an unknown code fails with a message naming the
  // database instead of printing no lines.
  if (options.company) {
    db::Query company(connection, "SELECT COUNT(*) FROM EMPRESA WHERE CODIGO_EMPRESA = :empresa");
    company.setParam("empresa", *options.company);
    if (company.scalar().asInt() == 0)
      throw std::runtime_error("company " + std::to_string(*options.company) + " does not exist in " + options.path);
    // The SQL is built by concatenation, so the WHERE clause has to be added here, before the
    // ORDER BY appended below.
    assessments.sql.add(" WHERE CODIGO_EMPRESA = :empresa");
    assessments.setParam("empresa", *options.company);
  }
  assessments.sql.add(" ORDER BY CODIGO_EMPRESA, ID_APURACAO_CONTABIL");
  for (assessments.open(); !assessments.eof(); assessments.next()) {
    const db::Value closedOn = assessments.field("DATA_FECHAMENTO");
    const db::Value closedBy = assessments.field("USUARIO_FECHAMENTO");
    // An assessment reads "fechada" only when both the closing date and the closing user are set.
    // If either one is null, it reads "aberta".
    const bool closed = !closedOn.isNull() && !closedBy.isNull();
    output.out << assessments.field("ID_APURACAO_CONTABIL").asInt() << '\t'
               << assessments.field("CODIGO_EMPRESA").asInt() << '\t' << date(assessments.field("DATA_INICIAL"))
               << '\t' << date(assessments.field("DATA_FINAL")) << '\t' << (closed ? "fechada" : "aberta") << '\t'
               << date(closedOn) << '\t' << closedBy.asText() << '\n';
  }
}

}  // namespace

void addListCommand(CLI::App& app, Output output) {
  // The options sit in a shared_ptr that the callback captures, because CLI11 writes into them
  // during parsing, long after addListCommand has returned.
  auto options = std::make_shared<ListOptions>();
  CLI::App* command = app.add_subcommand("list", "List the assessments of an ERP database");
  // Being required, a missing --db makes parsing fail before `list` ever runs.
  command->add_option("--db", options->path, "ERP database file")->required();
  command->add_option("--company", options->company, "Only the assessments of this company");
  command->callback([options, output] { list(*options, output); });
}

}  // namespace apuracao::cli
