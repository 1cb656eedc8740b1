/*
 * Builds and runs the account search for a part A line of either tax book. Each book has its own
 * SQL, which sums accounting movements over the period per classification and rolls them up to
 * every ancestor account, with an indented description and a balance split into absolute value and
 * D/C side. The default classification filter sits between rule markers, and the text goes through
 * RegraRelacionamentoPatrimonial with the entry code before the search opens. The LACS path first
 * loads the branch value lists and decides whether head-office items count. PesquisaContaLinha
 * turns the picked row into an account code, or 0 for none.
 */
#include "assessment/TaxBookAccountSearch.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "assessment/CompanyBranchSet.h"
#include "assessment/RelacionamentoPatrimonial.h"
#include "assessment/SearchColumnFormat.h"
#include "data/CompanyQueries.h"
#include "data/ValueList.h"
#include "framework/TF_PesquisaGlobal5.h"
#include "platform/db/Dataset.h"
#include "platform/db/Query.h"

namespace apuracao::assessment {
namespace {

// Markers around each default filter, handed with the SQL to RegraRelacionamentoPatrimonial so it
// can find the text between them.
constexpr const char* kInicioRegra = "/*ini_regra*/";
constexpr const char* kFimRegra = "/*fim_regra*/";
// Money mask applied to the Saldo column of both searches.
constexpr const char* kSaldoFormat = "###,###,##0.00";
// Four blanks per level below the first.
constexpr const char* kRecuo =
    "SUBSTR(CAST('                                                            ' AS VARCHAR(60)), 1,"
    " CAST(4 * (NIVEL(p.CLASSIFICACAO) - 1) AS INTEGER))";

// The company's branch codes for the LACS search, filling value lists 1 and 2; whether the head
// office (code 0) is among them.
bool preparaFiliais(db::Connection& connection, std::int64_t empresa) {
  // Branch codes: default active branches that are either affiliated under this company or its
  // own, plus 0 for the head office through the UNION.
  db::Query filiais(connection,
                    "SELECT f.CODIGO_FILIAL FROM FILIAL f WHERE f.PADRAO = 1 AND f.ATIVO = 1"
                    "   AND ((f.CODIGO_EMPRESA_FILIAL = :empresa AND f.COLIGADA = 1)"
                    "     OR (f.CODIGO_EMPRESA = :empresa AND f.COLIGADA = 0))"
                    " UNION SELECT 0 FROM DUAL");
  filiais.setParam("empresa", empresa);
  db::Query coligada(connection,
                     "SELECT COUNT(*) FROM FILIAL WHERE CODIGO_EMPRESA_FILIAL = :empresa AND COLIGADA = 1");
  coligada.setParam("empresa", empresa);
  const bool temColigada = coligada.scalar().asInt() > 0;
  std::vector<std::int64_t> codigos;
  for (filiais.open(); !filiais.eof(); filiais.next()) {
    const std::int64_t codigo = filiais.field(0).asInt();
    // When the company has any affiliated branch, code 0 and any other non-positive code is
    // dropped. The function then returns false, and the LACS search counts no head-office items.
    if (codigo > 0 || !temColigada) codigos.push_back(codigo);
  }
  filiais.close();

  // Both lists are emptied before refilling, so an earlier search leaves nothing behind.
  data::LimpaListaValores(connection, 1);
  data::LimpaListaValores(connection, 2);
  // Maps a code to the ID_FILIAL of the parent company's own branch with that code; code 0 maps to
  // 0 through the second part of the UNION, so it is never null.
  db::Query id(connection,
               "SELECT f.ID_FILIAL FROM FILIAL f WHERE f.CODIGO_EMPRESA = :matriz AND f.COLIGADA = 0"
               "   AND f.CODIGO_FILIAL = :codigo"
               " UNION SELECT 0 FROM DUAL WHERE :codigo = 0");
  const std::int64_t matriz = data::EmpresaDaFilial(connection, empresa);
  for (const std::int64_t codigo : codigos) {
    id.setParam("matriz", matriz);
    id.setParam("codigo", codigo);
    const db::Value found = id.scalar();
    // List 2 gets a 0 for every code plus each found ID, while list 1 gets only the found IDs.
    // Example: codes {0, 3} with branch 3 at ID 41 give list 1 = {0, 41} and list 2 = {0, 0, 0,
    // 41}.
    data::InsereListaValores(connection, 2, db::Value(0));
    if (!found.isNull()) {
      data::InsereListaValores(connection, 1, found);
      data::InsereListaValores(connection, 2, found);
    }
  }
  // True only when 0 survived the filter above, that is, when the company has no affiliated
  // branch.
  return std::ranges::find(codigos, 0) != codigos.end();
}

}  // namespace

// The ON clause joins each account to every movement classification that begins with its own, so a
// parent's balance is the sum of its descendants'. Credits count as negative, items with ORIGEM 9
// are left out, and the inner HAVING drops classifications whose net is 0, so accounts without net
// movement never appear. Saldo is the absolute sum and D/C its side: −150 shows as 150 C.
std::string contaSearchLalur() {
  std::string sql(
      "SELECT p.CODIGO_CONTA_CONTABIL AS ID, p.CONTA AS \"Conta\", p.CLASSIFICACAO AS \"Classificação\","
      " SUBSTR(");
  sql.append(kRecuo)
      .append(
          " || p.DESCRICAO, 1, 60) AS \"Descrição\","
          " ABS(DSUM(m.MOVIMENTO)) AS \"Saldo\","
          " CASE WHEN DSUM(m.MOVIMENTO) < 0 THEN 'C' WHEN DSUM(m.MOVIMENTO) > 0 THEN 'D' ELSE '' END AS \"D/C\""
          " FROM CONTA_CONTABIL p"
          " JOIN (SELECT c.CLASSIFICACAO, DSUM(CASE WHEN i.TIPO = 'C' THEN -i.VALOR ELSE i.VALOR END) MOVIMENTO"
          "         FROM LANCAMENTO_CONTABIL l"
          "         JOIN ITEM_LANCAMENTO_CONTABIL i ON i.ID_LANCAMENTO_CONTABIL = l.ID_LANCAMENTO_CONTABIL"
          "         JOIN CONTA_CONTABIL c ON c.CODIGO_CONTA_CONTABIL = i.CODIGO_CONTA_CONTABIL"
          "        WHERE l.DATA BETWEEN :DATA_INICIAL AND :DATA_FINAL AND l.ORIGEM <> 9"
          "          AND c.CODIGO_EMPRESA = :CODIGO_EMPRESA AND c.ATIVA = 1 ")
      .append(kInicioRegra)
      .append(" AND c.CLASSIFICACAO >= '3' ")
      .append(kFimRegra);
  // The branch predicate is written with :empresa; every occurrence, 8 characters long, is renamed
  // to :CODIGO_EMPRESA so that one parameter binds all of them. Rescanning from the start ends
  // because the new name does not contain ":empresa".
  std::string branches(kItemNaEmpresa);
  for (auto at = branches.find(":empresa"); at != std::string::npos; at = branches.find(":empresa"))
    branches.replace(at, 8, ":CODIGO_EMPRESA");
  sql.append(" AND ")
      .append(branches)
      .append(
          "        GROUP BY c.CLASSIFICACAO"
          "       HAVING DSUM(CASE WHEN i.TIPO = 'C' THEN -i.VALOR ELSE i.VALOR END) <> 0) m"
          "   ON SUBSTR(m.CLASSIFICACAO, 1, LENGTH(p.CLASSIFICACAO)) = p.CLASSIFICACAO"
          " WHERE p.CODIGO_EMPRESA = :CODIGO_EMPRESA AND p.ATIVA = 1 ")
      .append(kInicioRegra)
      .append(" AND p.CLASSIFICACAO >= '3' ")
      .append(kFimRegra)
      .append(
          " GROUP BY p.CODIGO_CONTA_CONTABIL, p.CONTA, p.CLASSIFICACAO, p.DESCRICAO"
          " ORDER BY p.CLASSIFICACAO");
  return sql;
}

// Accounts come from the lowest CODIGO_EMPRESA of the FILIAL rows whose CODIGO_EMPRESA_FILIAL is
// the company, or else from the company itself. The Conta column is the account code as text and
// is blank for accounts with children. When VISUALIZA_MATRIZ is 0, items without a branch add
// nothing. Zero balances are removed on the rolled-up total by the outer HAVING.
std::string contaSearchLacs() {
  const std::string matriz =
      "COALESCE((SELECT MIN(f.CODIGO_EMPRESA) FROM FILIAL f WHERE f.CODIGO_EMPRESA_FILIAL = :P_CODIGO_EMPRESA),"
      " :P_CODIGO_EMPRESA)";
  std::string sql(
      "SELECT CASE WHEN POSSUI_FILHOS(p.CODIGO_CONTA_CONTABIL) = 0 THEN CAST(p.CODIGO_CONTA_CONTABIL AS VARCHAR(20))"
      " ELSE '' END AS \"Conta\", p.CLASSIFICACAO || ' ' AS \"Classificação\", SUBSTR(");
  sql.append(kRecuo)
      .append(
          " || p.DESCRICAO, 1, 90) AS \"Descrição\","
          " ABS(DSUM(m.MOVIMENTO)) AS \"Saldo\","
          " CASE WHEN DSUM(m.MOVIMENTO) < 0 THEN 'C' WHEN DSUM(m.MOVIMENTO) > 0 THEN 'D' ELSE '' END AS \"Sigla\""
          " FROM CONTA_CONTABIL p"
          " JOIN (SELECT c.CLASSIFICACAO, DSUM(CASE WHEN :VISUALIZA_MATRIZ = 0 AND COALESCE(i.ID_FILIAL, 0) = 0"
          "                                    THEN 0 WHEN i.TIPO = 'C' THEN -i.VALOR ELSE i.VALOR END) MOVIMENTO"
          "         FROM LANCAMENTO_CONTABIL l"
          "         JOIN ITEM_LANCAMENTO_CONTABIL i ON i.ID_LANCAMENTO_CONTABIL = l.ID_LANCAMENTO_CONTABIL"
          "         JOIN CONTA_CONTABIL c ON c.CODIGO_CONTA_CONTABIL = i.CODIGO_CONTA_CONTABIL"
          "        WHERE l.DATA BETWEEN :data_inicial AND :data_final AND l.ORIGEM <> 9"
          "          AND c.CODIGO_EMPRESA = ")
      .append(matriz)
      .append(" AND c.ATIVA = 1 ")
      .append(kInicioRegra)
      .append(" AND c.CLASSIFICACAO >= '3' ")
      .append(kFimRegra)
      .append(
          "        GROUP BY c.CLASSIFICACAO) m"
          "   ON SUBSTR(m.CLASSIFICACAO, 1, LENGTH(p.CLASSIFICACAO)) = p.CLASSIFICACAO"
          " WHERE p.CODIGO_EMPRESA = ")
      .append(matriz)
      .append(" AND p.ATIVA = 1 ")
      .append(kInicioRegra)
      .append(" AND p.CLASSIFICACAO >= '3' ")
      .append(kFimRegra)
      .append(
          " GROUP BY p.CODIGO_CONTA_CONTABIL, p.CLASSIFICACAO, p.DESCRICAO"
          " HAVING DSUM(m.MOVIMENTO) <> 0"
          " ORDER BY p.CLASSIFICACAO");
  return sql;
}

std::int64_t PesquisaContaLinha(db::Connection& connection, framework::TF_PesquisaGlobal5& search,
                                const AccountSearch& request) {
  db::Value chosen;
  // Parameter names differ in case between the two books because each must match its own SQL text.
  if (request.book.kind == TaxBookKind::Lalur) {
    const std::string sql =
        RegraRelacionamentoPatrimonial(contaSearchLalur(), request.codigoLancamento, kInicioRegra, kFimRegra);
    // The format object lives only through Open, covering the search it formats.
    const SearchColumnFormat money(search.Query, "Saldo", kSaldoFormat);
    chosen = search.Open(sql,
                         {{"DATA_INICIAL", request.dataInicial},
                          {"DATA_FINAL", request.dataFinal},
                          {"CODIGO_EMPRESA", request.codigoEmpresa}},
                         1, 3, 1, framework::pgWordSearch);
  } else {
    // Must run before the LACS search: it refills the branch value lists, and its result becomes
    // VISUALIZA_MATRIZ.
    const bool matriz = preparaFiliais(connection, request.codigoEmpresa);
    const std::string sql =
        RegraRelacionamentoPatrimonial(contaSearchLacs(), request.codigoLancamento, kInicioRegra, kFimRegra);
    const SearchColumnFormat money(search.Query, "Saldo", kSaldoFormat);
    chosen = search.Open(sql,
                         {{"data_inicial", request.dataInicial},
                          {"data_final", request.dataFinal},
                          {"VISUALIZA_MATRIZ", matriz ? 1 : 0},
                          {"P_CODIGO_EMPRESA", request.codigoEmpresa}},
                         1, 3, 1, framework::pgWordSearch);
  }
  // Returns 0 when nothing was picked. A text value, which is how the LACS Conta column comes
  // back, also gives 0 when empty, as for a parent account; any other value is read as an integer.
  if (chosen.isNull()) return 0;
  if (chosen.type() == db::ValueType::Text) {
    const std::string code = chosen.asText();
    return code.empty() ? 0 : std::stoll(code);
  }
  return chosen.asInt();
}

}  // namespace apuracao::assessment
