#include "sped/ecd/EcdRun.h"

#include <exception>
#include <optional>

#include "data/CompanyQueries.h"
#include "data/ValueList.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/SharedSnapshot.h"
#include "sped/OutputFile.h"
#include "sped/OutputFiles.h"
#include "sped/SpedFileNames.h"
#include "sped/StaleRunFiles.h"
#include "sped/TargetCheck.h"
#include "sped/SpedWriter.h"
#include "sped/TotalSubstitution.h"
#include "sped/ecd/AccountChart.h"
#include "sped/ecd/EcdBlocks.h"
#include "sped/ecd/EcdContext.h"
#include "sped/ecd/EcdRunChecks.h"
#include "sped/ecd/RecordGroups.h"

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

std::string wrapped(const EcdLayout& layout, const std::exception& error) {
  if (!layout.wrapsErrors) return error.what();
  return std::string(kWrappedErrorCaption) + "\r" + error.what();
}

// The company's book type; none when the company does not exist.
std::optional<BookType> readBookType(db::Connection& connection, std::int64_t company) {
  db::Query query(connection, "SELECT FORMA_ESCRITURACAO_SPED FROM EMPRESA WHERE CODIGO_EMPRESA = :empresa");
  query.setParam("empresa", company);
  query.open();
  if (query.eof()) return std::nullopt;
  const std::string code = query.field(0).asText();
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

EcdResult runEcd(db::Connection& connection, const EcdParameters& parameters, const EcdLayout& layout) {
  // One consistent snapshot for the whole run, without the write lock: entries
  // another user posts meanwhile are in none of the records, and nobody waits
  // for us. The value lists the run fills live in the session's own tables.
  std::optional<db::SharedSnapshot> snapshot;
  // A refusal keeps the value lists it filled, as the window's run does.
  const auto stop = [&snapshot](EcdMessage message) {
    snapshot->commit();
    return stopped(std::move(message));
  };
  BookType bookType;
  std::string accountantName;
  std::optional<SpedFileNames> names;
  try {
    // Readers of the same snapshot let the record groups run on other cores.
    snapshot.emplace(connection, availableCores() > 1 ? RecordGroups::kMaxReaders : 0);
    const std::int64_t headCompany = data::EmpresaDaFilial(connection, parameters.company);
    if (layout.firstAcceptedDate)
      if (auto message = checkPeriodCutOff(parameters, *layout.firstAcceptedDate)) return stop(std::move(*message));
    if (auto message = fillBranchList(connection, headCompany, parameters.branchLines))
      return stop(std::move(*message));
    // A layout without block K has no consolidated branches: the chart's
    // consolidation links then read an empty list, not one a run before left.
    if (layout.has("K001"))
      fillConsolidatedBranches(connection, parameters.assessmentId);
    else
      data::LimpaListaValores(connection, lists::kConsolidatedBranches);
    if (auto message = checkFields(parameters)) return stop(std::move(*message));
    if (auto refusal = refuseTarget(parameters.targetPath, connection.databaseFile()))
      return stop(EcdMessage{std::move(*refusal), MessageKind::Error, EcdInput::Target});
    names.emplace(std::filesystem::path(parameters.targetPath));
    accountantName = readAccountantName(connection, parameters);
    // The book natures are checked before the working file is created, so a
    // refused run leaves no file behind.
    const std::optional<BookType> companyBookType = readBookType(connection, parameters.company);
    if (!companyBookType)
      return stop(EcdMessage::around("Empresa ", std::to_string(parameters.company), " não cadastrada!",
                                     MessageKind::Error, EcdInput::None));
    bookType = *companyBookType;
    if (layout.requiresAccountantName)
      if (auto message = checkAccountantName(bookType, accountantName, parameters.company))
        return stop(std::move(*message));
    if (auto message = checkBookNatures(bookType, parameters.bookNatures)) return stop(std::move(*message));
  } catch (const std::exception& error) {
    return failed(error.what());
  }

  const OutputFiles& files = parameters.files != nullptr ? *parameters.files : systemFiles();
  EcdResult result;
  EcdPlaceholderLines marks;
  bool created = false;
  try {
    if (parameters.progress.report) parameters.progress.report("ECD", 0);
    if (parameters.progress.processMessages) parameters.progress.processMessages();
    const AccountChart chart = AccountChart::load(connection, parameters.company);
    const BranchSet branches = BranchSet::fromValueList(connection, lists::kBranches);
    removeStaleRunFiles(*names);
    // The working file is copied by the substitution pass, whose copy is the
    // one pushed to the disk.
    SpedWriter writer(files.createScratch(names->working()));
    created = true;
    const EcdContext context{layout,
                             connection,
                             parameters,
                             writer,
                             parameters.company,
                             *parameters.initialDate,
                             *parameters.finalDate,
                             parameters.assessmentId,
                             bookType,
                             accountantName,
                             chart,
                             branches,
                             true,
                             {}};
    marks = writeEcdBlocks(context, snapshot->readers(), names->working().parent_path());
    writer.close();
    snapshot->commit();
    result.counts = {writer.totalLines(),      writer.blockLines('0'), writer.blockLines('I'),
                     writer.blockLines('J'),   writer.blockLines('K'), writer.blockLines('9'),
                     marks.lines9900};
  } catch (const std::exception& error) {
    // A half-written working file is of no use to anyone and may fill the disk.
    std::error_code ignored;
    if (created) std::filesystem::remove(names->working(), ignored);
    return failed(wrapped(layout, error));
  }

  result.outcome = EcdOutcome::Completed;
  const LocalClock clock = parameters.localClock ? LocalClock(parameters.localClock) : LocalClock(&db::DateTime::now);
  // Each count on its own record's line, or, where the layout says so (line 0),
  // wherever its placeholder occurs, the 9900 count's included.
  const bool anywhere = layout.countPlacement == EcdCountPlacement::Anywhere;
  const SubstitutionOutcome substitution = SubstituiTotalizadores(
      *names, result.counts.totalLines, result.counts.blockILines, anywhere ? 0 : marks.i030,
      anywhere ? 0 : marks.j900, anywhere ? 0 : marks.i990,
      anywhere ? std::optional<std::int64_t>(marks.lines9900) : std::nullopt, clock, files);
  if (substitution.succeeded) {
    result.file = names->target();
    result.countsFilledIn = true;
    result.message = {std::string(kCompletedMessage), MessageKind::Information, EcdInput::None};
  } else {
    // The working file is the result after all: it must survive as the target would.
    try {
      syncFile(names->working());
    } catch (const std::exception&) {
      // The message below already tells the user what to do with it.
    }
    result.file = names->working();
    result.error = substitution.error;
    result.message = {manualSubstitutionMessage(result.counts.totalLines, result.counts.blockILines, marks.lines9900) +
                          "\r" + substitution.error,
                      MessageKind::Information, EcdInput::None};
  }
  return result;
}

}  // namespace apuracao::sped::ecd
