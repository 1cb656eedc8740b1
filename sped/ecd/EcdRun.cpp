#include "sped/ecd/EcdRun.h"

#include <exception>

#include "data/CompanyQueries.h"
#include "platform/db/Query.h"
#include "sped/SpedFileNames.h"
#include "sped/SpedWriter.h"
#include "sped/TotalSubstitution.h"
#include "sped/ecd/AccountChart.h"
#include "sped/ecd/EcdRunChecks.h"

namespace apuracao::sped::ecd {
namespace {

EcdResult stopped(EcdMessage message) {
  EcdResult result;
  result.outcome = EcdOutcome::Stopped;
  result.message = std::move(message);
  return result;
}

EcdResult failed(std::string error) {
  EcdResult result;
  result.outcome = EcdOutcome::Failed;
  result.error = std::move(error);
  return result;
}

std::string wrapped(const std::exception& error) {
  return std::string(kWrappedErrorCaption) + "\r" + error.what();
}

BookType readBookType(db::Connection& connection, std::int64_t company) {
  db::Query query(connection, "SELECT FORMA_ESCRITURACAO_SPED FROM EMPRESA WHERE CODIGO_EMPRESA = :empresa");
  query.setParam("empresa", company);
  const std::string code = query.scalar().asText();
  return BookType{code.empty() ? ' ' : code.front()};
}

// CONTADOR_NOME of the first fiscal-year configuration lying within the period.
std::string readAccountantName(db::Connection& connection, const EcdParameters& parameters) {
  db::Query query(connection,
                  "SELECT CONTADOR_NOME, CONTADOR_CPF FROM CONFIGURACAO_EXERCICIO"
                  " WHERE CODIGO_EMPRESA = :empresa AND DATA_INICIO BETWEEN :inicio AND :fim"
                  "   AND DATA_FINAL BETWEEN :inicio AND :fim"
                  " ORDER BY DATA_INICIO, DATA_FINAL, ID_CONFIGURACAO_EXERCICIO");
  query.setParam("empresa", parameters.company);
  query.setParam("inicio", *parameters.initialDate);
  query.setParam("fim", *parameters.finalDate);
  return query.scalar().asText();
}

}  // namespace

EcdResult runEcd(db::Connection& connection, const EcdParameters& parameters, EcdLayout& layout) {
  BookType bookType;
  std::string accountantName;
  try {
    const std::int64_t headCompany = data::EmpresaDaFilial(connection, parameters.company);
    if (const auto firstAccepted = layout.firstAcceptedDate())
      if (auto message = checkPeriodCutOff(parameters, *firstAccepted)) return stopped(std::move(*message));
    if (auto message = fillBranchList(connection, headCompany, parameters.branchLines))
      return stopped(std::move(*message));
    fillConsolidatedBranches(connection, parameters.assessmentId);
    if (auto message = checkFields(parameters)) return stopped(std::move(*message));
    accountantName = readAccountantName(connection, parameters);
    // The book natures are checked before the working file is created, so a
    // refused run leaves no file behind.
    bookType = readBookType(connection, parameters.company);
    if (auto message = checkBookNatures(bookType, parameters.bookNatures)) return stopped(std::move(*message));
  } catch (const std::exception& error) {
    return failed(error.what());
  }

  const SpedFileNames names{std::filesystem::path(parameters.targetPath)};
  EcdResult result;
  EcdPlaceholderLines marks;
  try {
    if (parameters.progress.report) parameters.progress.report("ECD", 0);
    if (parameters.progress.processMessages) parameters.progress.processMessages();
    const AccountChart chart = AccountChart::load(connection, parameters.company);
    SpedWriter writer = SpedWriter::toFile(names.working());
    const EcdContext context{connection,
                             parameters,
                             writer,
                             parameters.company,
                             *parameters.initialDate,
                             *parameters.finalDate,
                             parameters.assessmentId,
                             bookType,
                             accountantName,
                             chart};
    marks = layout.writeBlocks(context);
    writer.close();
    result.counts = {writer.totalLines(),      writer.blockLines('0'), writer.blockLines('I'),
                     writer.blockLines('J'),   writer.blockLines('K'), writer.blockLines('9'),
                     marks.lines9900};
  } catch (const std::exception& error) {
    return failed(wrapped(error));
  }

  result.outcome = EcdOutcome::Completed;
  const LocalClock clock = parameters.localClock ? LocalClock(parameters.localClock) : LocalClock(&db::DateTime::now);
  const SubstitutionOutcome substitution =
      SubstituiTotalizadores(names, result.counts.totalLines, result.counts.blockILines, marks.i030, marks.j900,
                             marks.i990, clock);
  if (substitution.succeeded) {
    result.file = names.target();
    result.countsFilledIn = true;
    result.message = {std::string(kCompletedMessage), MessageKind::Information, ""};
  } else {
    result.file = names.working();
    result.message = {manualSubstitutionMessage(result.counts.totalLines, result.counts.blockILines, marks.lines9900),
                      MessageKind::Information, ""};
  }
  return result;
}

}  // namespace apuracao::sped::ecd
