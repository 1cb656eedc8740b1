// apuracao close  --db DB --assessment ID
// apuracao reopen --db DB --assessment ID
//
// Closes or reopens an assessment as "Fechar" / "Reabrir" on its closing page
// do: in calendar order, with the program-indicator rule when closing, the
// stamps from the server's date and the session's user, and the detail
// window's save with the assessment's own checks. Every refusal (unknown
// assessment, already closed or open, an ordering error, the indicator rule,
// a refused save) ends with its message and a non-zero exit, nothing changed.
#include <CLI/CLI.hpp>

#include <memory>
#include <ostream>
#include <string>

#include "assessment/PeriodClosing.h"
#include "assessment/SpedGenerationRules.h"
#include "assessment/StoredAssessmentEdit.h"
#include "host/cli/CommandLine.h"
#include "platform/db/Date.h"
#include "platform/erp/ErpDatabase.h"

namespace apuracao::cli {
namespace {

struct ClosingOptions {
  std::string database;
  std::int64_t assessment = 0;
};

void closeOrReopen(const ClosingOptions& options, bool closing, Output output) {
  db::Connection connection = erp::openDatabase(options.database);
  const std::string name = "assessment " + std::to_string(options.assessment);
  auto edit = assessment::StoredAssessmentEdit::open(connection, options.assessment);
  if (!edit) refuse(name + " does not exist in " + options.database);
  const bool closed = assessment::ApuracaoFechada(connection, options.assessment);
  if (closing && closed) refuse(name + " is already closed");
  if (!closing && !closed) refuse(name + " is not closed");

  db::Dataset& record = edit->record();
  const assessment::ClosingResult result =
      assessment::closeOrReopen(connection, record, [&edit] { edit->save(); });
  switch (result.outcome) {
    case assessment::ClosingOutcome::OrderRefused:
    case assessment::ClosingOutcome::Abandoned: refuse(result.refusal->text);
    case assessment::ClosingOutcome::SaveRefused: {
      std::string text;
      for (const std::string& error : edit->saveErrors()) {
        if (!text.empty()) text += '\r';
        text += error;
      }
      refuse(name + " was not " + (closing ? "closed" : "reopened") + ": " +
             (text.empty() ? "the save was refused" : text));
    }
    case assessment::ClosingOutcome::Unchanged: refuse(name + " was not changed");
    case assessment::ClosingOutcome::Closed:
      output.out << name << " closed on " << record.fieldByName("DATA_FECHAMENTO").asDate().br() << " by "
                 << record.fieldByName("USUARIO_FECHAMENTO").asString() << '\n';
      break;
    case assessment::ClosingOutcome::Reopened: output.out << name << " reopened\n"; break;
  }
}

void addOne(CLI::App& app, Output output, bool closing) {
  auto options = std::make_shared<ClosingOptions>();
  CLI::App* command = app.add_subcommand(closing ? "close" : "reopen",
                                         closing ? "Close an assessment (the earliest open one of its company first)"
                                                 : "Reopen a closed assessment (the latest closed one first)");
  command->add_option("--db", options->database, "ERP database file")->required();
  command->add_option("--assessment", options->assessment, "ID_APURACAO_CONTABIL of the assessment")->required();
  command->callback([options, output, closing] { closeOrReopen(*options, closing, output); });
}

}  // namespace

void addClosingCommands(CLI::App& app, Output output) {
  addOne(app, output, true);
  addOne(app, output, false);
}

}  // namespace apuracao::cli
