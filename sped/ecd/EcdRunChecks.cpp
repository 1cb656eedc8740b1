/*
 * Runs the checks made before the ECD file is written. Each check returns no message when it
 * passes, or the message, with its box kind and input, that stops the run. The branch and
 * consolidated fillers empty their value list (3 or 4) before inserting, so ids from an earlier
 * run do not stay behind.
 */
#include "sped/ecd/EcdRunChecks.h"

#include <charconv>

#include "data/ValueList.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "sped/ecd/AccountChart.h"
#include "sped/ecd/EcdContext.h"

namespace apuracao::sped::ecd {
namespace {

// A plain message, with lead, value and tail left empty.
EcdMessage stop(std::string text, MessageKind kind, EcdInput input) { return {std::move(text), kind, input}; }

// The whole trimmed line must parse as an integer, so "12a" or an all-blank text throws DbError
// rather than being read in part.
std::int64_t branchCode(const std::string& line) {
  const std::string text = trimBlanks(line);
  std::int64_t code = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), code);
  if (error != std::errc() || end != text.data() + text.size()) throw db::DbError("invalid number: " + text);
  return code;
}

// NUM_ORD of I030 and J900: a whole number from 1, as the book's number in
// its series; anything else would be written as typed ("1,5", "1E26").
bool validOrderNumber(const std::string& text) {
  // At most ten digits keeps stoll within long long, so only the range test remains: "0" and
  // "2147483648" fail, "0007" passes as 7.
  if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  const long long number = std::stoll(text);
  return number >= 1 && number <= 2147483647;
}

}  // namespace

std::optional<EcdMessage> checkPeriodCutOff(const EcdParameters& parameters, const db::Date& firstAccepted) {
  // A missing date is refused as well. With firstAccepted 2014-01-01, a period starting 2013-12-31
  // is refused even if it ends in 2014.
  const bool refused = !parameters.initialDate || !parameters.finalDate || *parameters.finalDate < firstAccepted ||
                       *parameters.initialDate < firstAccepted;
  if (!refused) return std::nullopt;
  return stop("Período não permitido nesta versão. Para datas até 31/12/2013 utilizar a versão anterior específica "
              "para o período!",
              MessageKind::Warning, EcdInput::None);
}

std::optional<EcdMessage> fillBranchList(db::Connection& connection, std::int64_t headCompany,
                                         const std::vector<std::string>& lines) {
  // A memo that has only blank lines still counts as text here: the list is cleared and every line
  // is then skipped, so the list is left empty.
  bool holdsText = false;
  for (const std::string& line : lines) holdsText = holdsText || !line.empty();
  if (!holdsText) return std::nullopt;
  data::LimpaListaValores(connection, lists::kBranches);
  // The UNION ALL branch turns code 0 into id 0 for the head office even without a FILIAL row. A
  // code that matches several active rows inserts each of them.
  db::Query lookup(connection,
                   "SELECT ID_FILIAL FROM FILIAL"
                   " WHERE CODIGO_EMPRESA = :empresa AND CODIGO_FILIAL = :filial AND ATIVO = 1"
                   " UNION ALL SELECT 0 WHERE :filial = 0");
  lookup.setParam("empresa", headCompany);
  for (const std::string& line : lines) {
    if (trimBlanks(line).empty()) continue;
    lookup.setParam("filial", branchCode(line));
    bool found = false;
    for (lookup.open(); !lookup.eof(); lookup.next()) {
      data::InsereListaValores(connection, lists::kBranches, lookup.field(0).asInt());
      found = true;
    }
    // Closed so that the next line's parameter is bound to a fresh open.
    lookup.close();
    // The first unknown code stops the run. Ids from the lines before it stay in list 3.
    if (!found)
      return EcdMessage::around("Filial (", line, ") não cadastrada para empresa informada!", MessageKind::Error,
                                EcdInput::Branches);
  }
  return std::nullopt;
}

void fillConsolidatedBranches(db::Connection& connection, std::int64_t assessmentId) {
  // The list is cleared first, so an assessment that is not consolidated, is missing, or has a
  // NULL flag returns with list 4 empty.
  data::LimpaListaValores(connection, lists::kConsolidatedBranches);
  db::Query consolidated(connection,
                         "SELECT ESCRITURACAO_CONSOLIDADA FROM APURACAO_CONTABIL WHERE ID_APURACAO_CONTABIL = :id");
  consolidated.setParam("id", assessmentId);
  if (consolidated.scalar() != db::Value(std::int64_t{1})) return;
  // UNION drops duplicate ids and always adds 0.
  db::Query branches(connection,
                     "SELECT ID_FILIAL FROM FILIAL"
                     " WHERE ATIVO = 1 AND COLIGADA = 0 AND CODIGO_EMPRESA IN"
                     "  (SELECT CODIGO_EMPRESA FROM ECD_EMPRESA_CONSOLIDADA WHERE ID_APURACAO_CONTABIL = :id)"
                     " UNION SELECT 0");
  branches.setParam("id", assessmentId);
  std::vector<std::int64_t> ids;
  // All ids are read before any insert, so the list is not written while this query is still open.
  for (branches.open(); !branches.eof(); branches.next()) ids.push_back(branches.field(0).asInt());
  for (std::int64_t id : ids) data::InsereListaValores(connection, lists::kConsolidatedBranches, id);
}

// The checks run in this order and the first failure wins. An initial date after the final date
// points at the initial date input.
std::optional<EcdMessage> checkFields(const EcdParameters& parameters) {
  if (!parameters.initialDate)
    return stop("É necessário informar a Data Inicial!", MessageKind::Error, EcdInput::InitialDate);
  if (!parameters.finalDate) return stop("É necessário informar a Data Final!", MessageKind::Error, EcdInput::FinalDate);
  if (*parameters.initialDate > *parameters.finalDate)
    return stop("A Data Final deverá ser maior que a Data Inicial!", MessageKind::Error, EcdInput::InitialDate);
  if (trimBlanks(parameters.orderNumber).empty())
    return stop("É necessário preencher o campo Ordem!", MessageKind::Error, EcdInput::OrderNumber);
  // Validated after trimming, so " 12 " passes.
  if (!validOrderNumber(trimBlanks(parameters.orderNumber)))
    return stop("O campo Ordem deve ser um número inteiro de 1 a 2147483647!", MessageKind::Error,
                EcdInput::OrderNumber);
  if (trimBlanks(parameters.targetPath).empty())
    return stop("É necessário informar o Caminho onde o Arquivo será gerado!", MessageKind::Error, EcdInput::Target);
  return std::nullopt;
}

std::optional<EcdMessage> checkBookNatures(const BookType& bookType, const std::array<bool, 12>& boxes) {
  // The window only lets the user check the boxes of the book type; callers
  // without a window are held to the same rules.
  if (!bookType.allowsNatures(boxes))
    return stop("A Natureza do Livro marcada não é permitida para a forma de escrituração da empresa!",
                MessageKind::Error, EcdInput::BookNatures);
  if (bookType.acceptsNatures(boxes)) return std::nullopt;
  return stop("É necessário selecionar a Natureza do Livro!", MessageKind::Error, EcdInput::BookNatures);
}

std::optional<EcdMessage> checkAccountantName(const BookType& bookType, const std::string& accountantName,
                                              std::int64_t company) {
  // Passes when the book type does not need it (hashesAccountant is false) or the name holds any
  // non-blank text.
  if (!bookType.hashesAccountant() || !trimBlanks(accountantName).empty()) return std::nullopt;
  return EcdMessage::around(
      "É necessário informar o nome do Contador no Cadastro de Configuração do Exercício Contábil, para a Empresa",
      std::to_string(company), "!", MessageKind::Error, EcdInput::None);
}

}  // namespace apuracao::sped::ecd
