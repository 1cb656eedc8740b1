#include "sped/ecf/EcfRun.h"

#include <optional>
#include <stdexcept>

#include "data/ValueList.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "sped/OutputFiles.h"
#include "sped/SpedFileNames.h"
#include "sped/SpedWriter.h"
#include "sped/StaleRunFiles.h"
#include "sped/TargetCheck.h"
#include "sped/ecf/EcfBlocks.h"
#include "sped/ecf/EcfContext.h"

namespace apuracao::sped::ecf {
namespace {

// Every branch whose data the ECF reads: the company's affiliates (COLIGADA 1,
// registered under the affiliate's own code), its own branches (COLIGADA 0)
// and the head office (0), all active.
void fillBranchList(db::Connection& connection, std::int64_t company) {
  data::LimpaListaValores(connection, kBranchList);
  db::Query branches(connection,
                     "SELECT ID_FILIAL FROM FILIAL WHERE ATIVO = 1 AND CODIGO_EMPRESA_FILIAL = :empresa AND COLIGADA = 1"
                     " UNION SELECT ID_FILIAL FROM FILIAL WHERE ATIVO = 1 AND CODIGO_EMPRESA = :empresa AND COLIGADA = 0"
                     " UNION SELECT 0");
  branches.setParam("empresa", company);
  std::vector<std::int64_t> ids;
  for (branches.open(); !branches.eof(); branches.next()) ids.push_back(branches.field(0).asInt());
  for (std::int64_t id : ids) data::InsereListaValores(connection, kBranchList, id);
}

}  // namespace

void EcfContext::progress(std::string_view recordCode) const {
  if (parameters.progress.report) parameters.progress.report(recordCode, writer.totalLines());
  if (parameters.progress.processMessages) parameters.progress.processMessages();
}

EcfResult runEcf(db::Connection& connection, const EcfParameters& parameters, const EcfLayout& layout) {
  if (auto refusal = refuseTarget(parameters.targetPath, connection.databaseFile()))
    throw std::runtime_error(*refusal);
  const SpedFileNames names{std::filesystem::path(parameters.targetPath)};
  const OutputFiles& files = parameters.files != nullptr ? *parameters.files : systemFiles();

  // One consistent snapshot without the write lock: entries posted meanwhile
  // reach no record, and nobody waits for the run.
  db::Transaction snapshot(connection, db::Transaction::Kind::Read);
  const EcfAssessment assessment = readEcfAssessment(connection, parameters.assessmentId);
  if (assessment.company != parameters.company)
    throw std::runtime_error("A apuração contábil " + std::to_string(parameters.assessmentId) +
                             " não é da empresa " + std::to_string(parameters.company) + "!");
  fillBranchList(connection, parameters.company);
  const ecd::AccountChart chart = ecd::AccountChart::load(connection, parameters.company);
  PeriodAggregates aggregates(connection, chart);
  ResultItems results(connection, parameters.company);

  removeStaleRunFiles(names);
  EcfResult result;
  bool created = false;
  try {
    SpedWriter writer(files.create(names.working()), SpedWriterOptions{.trimValues = true});
    created = true;
    const EcfContext context{layout, connection, parameters, writer, assessment, chart, aggregates, results};
    result.lines9900 = writeEcfBlocks(context);
    writer.close();
    result.totalLines = writer.totalLines();
    files.replace(names.working(), names.target());
  } catch (...) {
    // A half-written working file is of no use to anyone and may fill the disk.
    std::error_code ignored;
    if (created) std::filesystem::remove(names.working(), ignored);
    throw;
  }
  snapshot.commit();
  result.file = names.target();
  return result;
}

}  // namespace apuracao::sped::ecf
