/*
 * Checks applied before a SPED book is generated or exported, each returning the first refusal it
 * meets or nothing. Every check asks ApuracaoFechada about the stored row, so edits not yet saved
 * do not count. ECD refusals are information boxes with the application's caption, ECF refusals
 * are errors captioned with the module's name.
 */
#include "assessment/SpedGenerationRules.h"

#include "platform/db/Query.h"
#include "platform/db/Text.h"

namespace apuracao::assessment {
namespace {

constexpr std::string_view kPathMissing = "É necessário informar o Caminho! Por favor, verifique!";

Refusal information(std::string_view text, bool aboutPath = false) {
  // An empty caption leaves the application's caption on the box.
  return {std::string(text), RefusalKind::Information, {}, aboutPath};
}

Refusal ecfError(std::string_view text, bool aboutPath = false) {
  return {std::string(text), RefusalKind::Error, std::string(kModuleCaption), aboutPath};
}

}  // namespace

std::string_view bookName(SpedBook book) { return book == SpedBook::Ecd ? "ECD" : "ECF"; }

bool ApuracaoFechada(db::Connection& connection, std::int64_t assessmentId) {
  db::Query query(connection,
                  "SELECT COUNT(*) FROM APURACAO_CONTABIL WHERE ID_APURACAO_CONTABIL = :apuracao"
                  " AND USUARIO_FECHAMENTO IS NOT NULL AND DATA_FECHAMENTO IS NOT NULL");
  query.setParam("apuracao", assessmentId);
  // COUNT is 0 for a missing identifier as well, so an absent assessment is not closed.
  return query.scalar().asInt() > 0;
}

std::optional<Refusal> refuseEcdGeneration(db::Connection& connection, std::int64_t assessmentId,
                                           std::string_view path) {
  if (!ApuracaoFechada(connection, assessmentId))
    return information("Operação não permitida! Não existe apuração fechada no período informado.");
  // Here a path of blanks is refused; the ECF and export checks below test only for an empty path.
  if (db::trimmed(path).empty())
    return information("Operação não permitida! Informar o caminho do arquivo ECD.", true);
  db::Query term(connection,
                 "SELECT COUNT(*) FROM APURACAO_CONTABIL WHERE ID_APURACAO_CONTABIL = :apuracao"
                 " AND ECD_FINALIDADE_ESCRITURACAO = 1 AND COALESCE(ECD_NOME_ARQUIVO_RTF, '') = ''");
  term.setParam("apuracao", assessmentId);
  if (term.scalar().asInt() > 0)
    return information("Operação não permitida!\rÉ necessário Informar o Termo de Verificação quando a Finalidade da "
                       "Escrituração for Substituta.");
  return std::nullopt;
}

std::optional<Refusal> refuseEcfGeneration(db::Connection& connection, std::int64_t assessmentId,
                                           std::string_view path, std::optional<int> rectificationChoice) {
  if (!ApuracaoFechada(connection, assessmentId))
    return ecfError("A Apuração Contábil precisa estar fechada para gerar o arquivo do SPED ECF!");
  if (path.empty()) return ecfError(kPathMissing, true);
  // No value or a negative index, both meaning no item chosen in the group, is refused.
  if (!rectificationChoice || *rectificationChoice < 0)
    return ecfError("É necessário escolher uma opção para o campo Retificadora! Por favor, verifique!");
  return std::nullopt;
}

std::optional<Refusal> refuseExport(db::Connection& connection, std::int64_t assessmentId, std::string_view path) {
  // The path is checked before the closed test, as an error with the application's caption.
  if (path.empty()) return Refusal{std::string(kPathMissing), RefusalKind::Error, {}, true};
  // An empty text stops the export without any message.
  if (!ApuracaoFechada(connection, assessmentId)) return information("");
  return std::nullopt;
}

}  // namespace apuracao::assessment
