// apuracao ecd --db DB --assessment ID --out FILE [--branches 0,2] [--books 1,2]
//              [--order N] [--store]
//
// Writes the ECD file (layout 9.00) of a closed assessment: its company and
// period, the branches given (by default those the generator window lists for
// the company: the head office and its own active branches), the book-nature
// boxes given by number (1 to 12) and the book's order number (1 by default).
// Refuses what the assessment's closing page refuses before a generation (an
// open assessment, no target path, a substitute bookkeeping without its
// verification term) with the same messages. With --store the finished file
// is kept in the assessment (ECD_ARQUIVO_GERADO) with who generated it and
// when. Prints the finished file's path; progress goes to stderr when it is a
// terminal. Every refusal or failure ends with a non-zero exit and its message.
#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include "data/SessionQueries.h"
#include "host/cli/CommandLine.h"
#include "platform/db/Query.h"
#include "platform/erp/ErpDatabase.h"
#include "sped/ecd/BranchMemo.h"
#include "sped/ecd/EcdLayout90.h"

namespace apuracao::cli {
namespace {

constexpr std::string_view kOpenAssessment =
    "Operação não permitida! Não existe apuração fechada no período informado.";
constexpr std::string_view kMissingPath = "Operação não permitida! Informar o caminho do arquivo ECD.";
constexpr std::string_view kMissingVerificationTerm =
    "Operação não permitida!\rÉ necessário Informar o Termo de Verificação quando a Finalidade da Escrituração "
    "for Substituta.";

struct EcdOptions {
  std::string database;
  std::int64_t assessment = 0;
  std::string out;
  std::vector<std::string> branches;  // empty: the company's branches
  std::vector<int> books;
  std::string order = "1";
  bool store = false;
};

// The system's messages separate their lines with CR; a terminal wants LF.
std::string forTerminal(std::string text) {
  for (char& c : text)
    if (c == '\r') c = '\n';
  return text;
}

[[noreturn]] void refuse(std::string_view message) { throw std::runtime_error(forTerminal(std::string(message))); }

struct Assessment {
  std::int64_t company = 0;
  std::optional<db::Date> initialDate;
  std::optional<db::Date> finalDate;
  bool closed = false;
  bool substitute = false;
  bool hasVerificationTerm = false;
  std::string layoutVersion;
};

Assessment readAssessment(db::Connection& connection, const EcdOptions& options) {
  db::Query query(connection,
                  "SELECT CODIGO_EMPRESA, DATA_INICIAL, DATA_FINAL, DATA_FECHAMENTO, USUARIO_FECHAMENTO,"
                  "       ECD_FINALIDADE_ESCRITURACAO, ECD_NOME_ARQUIVO_RTF,"
                  "       CASE WHEN DATA_INICIAL IS NULL THEN NULL ELSE BuscaVersaoECD(DATA_INICIAL) END AS VERSAO"
                  "  FROM APURACAO_CONTABIL WHERE ID_APURACAO_CONTABIL = :apuracao");
  query.setParam("apuracao", options.assessment);
  query.open();
  if (query.eof())
    throw std::runtime_error("assessment " + std::to_string(options.assessment) + " does not exist in " +
                             options.database);
  Assessment assessment;
  assessment.company = query.field("CODIGO_EMPRESA").asInt();
  if (const db::Value date = query.field("DATA_INICIAL"); !date.isNull()) assessment.initialDate = date.asDate();
  if (const db::Value date = query.field("DATA_FINAL"); !date.isNull()) assessment.finalDate = date.asDate();
  assessment.closed = !query.field("DATA_FECHAMENTO").isNull() && !query.field("USUARIO_FECHAMENTO").isNull();
  const db::Value purpose = query.field("ECD_FINALIDADE_ESCRITURACAO");
  assessment.substitute = !purpose.isNull() && purpose.asInt() == 1;
  assessment.hasVerificationTerm = !query.field("ECD_NOME_ARQUIVO_RTF").asText().empty();
  assessment.layoutVersion = query.field("VERSAO").asText();
  return assessment;
}

std::string trimmedPath(const std::string& path) {
  const auto first = path.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return path.substr(first, path.find_last_not_of(" \t") - first + 1);
}

// GravaArquivoECD and the generation stamps, in one transaction.
void storeFile(db::Connection& connection, std::int64_t assessment, const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read the generated file " + file.string());
  db::Blob content;
  content.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  const db::Date today = data::DataHoraServidor(connection).date();
  const std::string user = data::UsuarioAtual(connection);
  connection.startTransaction();
  try {
    db::Query update(connection,
                     "UPDATE APURACAO_CONTABIL SET ECD_ARQUIVO_GERADO = :arquivo, ULTIMA_DATA_GERACAO_ECD = :data,"
                     " USUARIO_ECD = :usuario WHERE ID_APURACAO_CONTABIL = :apuracao");
    update.setParam("arquivo", std::move(content));
    update.setParam("data", today);
    update.setParam("usuario", user);
    update.setParam("apuracao", assessment);
    update.execute();
    connection.commit();
  } catch (...) {
    connection.rollback();
    throw;
  }
}

void generate(const EcdOptions& options, Output output) {
  db::Connection connection = erp::openDatabase(options.database);
  const Assessment assessment = readAssessment(connection, options);
  if (!assessment.closed) refuse(kOpenAssessment);
  const std::string target = trimmedPath(options.out);
  if (target.empty()) refuse(kMissingPath);
  if (assessment.substitute && !assessment.hasVerificationTerm) refuse(kMissingVerificationTerm);
  if (assessment.layoutVersion != "9.00")
    throw std::runtime_error("the ECD layout of assessment " + std::to_string(options.assessment) + " is \"" +
                             assessment.layoutVersion + "\"; this tool writes layout 9.00 only");

  sped::ecd::EcdParameters parameters;
  parameters.company = assessment.company;
  parameters.branchLines =
      options.branches.empty() ? sped::ecd::companyBranchLines(connection, assessment.company) : options.branches;
  parameters.initialDate = assessment.initialDate;
  parameters.finalDate = assessment.finalDate;
  parameters.orderNumber = options.order;
  for (int box : options.books) parameters.bookNatures[static_cast<std::size_t>(box - 1)] = true;
  parameters.targetPath = target;
  parameters.assessmentId = options.assessment;

  // Progress only for a person watching: stderr of this process, on a terminal.
  const bool showProgress = &output.err == &std::cerr && ::isatty(STDERR_FILENO) == 1;
  if (showProgress)
    parameters.progress.report = [&output](std::string_view code, std::int64_t lines) {
      output.err << "\rECD: " << code << ", " << lines << " lines   " << std::flush;
    };
  const sped::ecd::EcdResult result = sped::ecd::generateEcd90(connection, parameters);
  if (showProgress) output.err << '\n';

  switch (result.outcome) {
    case sped::ecd::EcdOutcome::Stopped: refuse(result.message.text);
    case sped::ecd::EcdOutcome::Failed: refuse(result.error);
    case sped::ecd::EcdOutcome::Completed: break;
  }
  // The substitution pass failed: the working file still holds the placeholders.
  if (!result.countsFilledIn) refuse(result.message.text + "\r(" + result.file.string() + ")");
  if (options.store) storeFile(connection, options.assessment, result.file);
  output.out << result.file.string() << '\n';
}

}  // namespace

void addEcdCommand(CLI::App& app, Output output) {
  auto options = std::make_shared<EcdOptions>();
  CLI::App* command = app.add_subcommand("ecd", "Write the ECD file (layout 9.00) of a closed assessment");
  command->add_option("--db", options->database, "ERP database file")->required();
  command->add_option("--assessment", options->assessment, "ID_APURACAO_CONTABIL of the assessment")->required();
  command->add_option("--out", options->out, "The ECD file to write");
  command->add_option("--branches", options->branches, "Branch codes (0 = head office), comma-separated")
      ->delimiter(',');
  command->add_option("--books", options->books, "Book-nature boxes 1 to 12, comma-separated")
      ->delimiter(',')
      ->check(CLI::Range(1, 12));
  command->add_option("--order", options->order, "The book's order number (NUM_ORD)");
  command->add_flag("--store", options->store, "Keep the file in the assessment, with who generated it and when");
  command->callback([options, output] { generate(*options, output); });
}

}  // namespace apuracao::cli
