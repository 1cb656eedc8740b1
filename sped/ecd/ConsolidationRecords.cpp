/*
 * Writes the opening records of block K. writeK001 gives the data indicator. writeK030 writes the
 * period, then K100 per consolidated company and K200 per selected chart account, each K200
 * followed by its K210 links. writeK990 closes the block. K100 and K200 are reachable only through
 * writeK030, so they appear only after a K030 line.
 */
#include "sped/ecd/ConsolidationRecords.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/Query.h"
#include "sped/SpedFormat.h"

namespace apuracao::sped::ecd {
namespace {

void writeK100(const EcdContext& context) {
  db::Query query(context.connection,
                  "SELECT SUBSTR('00000' || p.CODIGO_BACEN, LENGTH('00000' || p.CODIGO_BACEN) - 4, 5) AS COD_PAIS,"
                  "       e.CODIGO_EMPRESA,"
                  "       SUBSTR(SO_NUMERO(e.CGC), 1, 8) AS CNPJ, e.RAZAO_SOCIAL, k.PARTICIPACAO,"
                  "       k.PERCENTUAL_CONSOLIDACAO, k.DATA_INICIAL, k.DATA_FINAL"
                  "  FROM ECD_EMPRESA_CONSOLIDADA k"
                  "  JOIN EMPRESA e ON e.CODIGO_EMPRESA = k.CODIGO_EMPRESA"
                  "  JOIN PAIS p ON p.ID_PAIS = e.ID_PAIS"
                  " WHERE k.ID_APURACAO_CONTABIL = :apuracao ORDER BY k.ID_ECD_EMPRESA_CONSOLIDADA");
  query.setParam("apuracao", context.assessmentId);
  const auto percent = [&query](const char* column) {
    const db::Value value = query.field(column);
    // A null percentage is written as an empty field rather than zero.
    return value.isNull() ? std::string() : percentage(value.asDecimal());
  };
  for (query.open(); !query.eof(); query.next()) {
    context.writer.begin("K100")
        .field(query.field("COD_PAIS"))
        .field(zeroPadded(query.field("CODIGO_EMPRESA"), kCompanyCodeDigits))
        .field(query.field("CNPJ"))
        .field(query.field("RAZAO_SOCIAL"))
        .field(percent("PARTICIPACAO"))
        .field('N')
        .field(percent("PERCENTUAL_CONSOLIDACAO"))
        .field(spedDate(query.field("DATA_INICIAL")))
        .field(spedDate(query.field("DATA_FINAL")))
        .end();
  }
}

// The accounts of the other companies each chart account gathers (K210).
std::map<std::int64_t, std::vector<std::pair<std::int64_t, std::string>>> consolidatedLinks(
    const EcdContext& context) {
  // Maps each chart account id to the other-company accounts it gathers, as (company, trimmed
  // classification) pairs in link-id order.
  db::Query query(context.connection,
                  "SELECT l.CODIGO_CONTA_CONTABIL, l.CODIGO_EMPRESA, TRIM(k.CLASSIFICACAO)"
                  "  FROM ECD_CONTA_CONSOLIDADA l"
                  "  JOIN CONTA_CONTABIL k ON k.CODIGO_CONTA_CONTABIL = l.CONTA_CONSOLIDADA"
                  " WHERE l.ID_APURACAO_CONTABIL = :apuracao ORDER BY l.ID_ECD_CONTA_CONSOLIDADA");
  query.setParam("apuracao", context.assessmentId);
  std::map<std::int64_t, std::vector<std::pair<std::int64_t, std::string>>> links;
  for (query.open(); !query.eof(); query.next())
    links[query.field(0).asInt()].emplace_back(query.field(1).asInt(), query.field(2).asText());
  return links;
}

void writeK200(const EcdContext& context, const AccountSelection& selection) {
  const auto links = consolidatedLinks(context);
  // The accounts come from the selection's K200 query, given as indexes into the chart.
  for (std::size_t index : selection.k200Accounts(context.connection)) {
    const Account& account = context.chart[index];
    context.writer.begin("K200")
        .field(account.group < 10 ? '0' + std::to_string(account.group) : std::to_string(account.group))
        .field(account.hasChildren ? 'S' : 'A')
        .field(account.level)
        .field(account.code)
        .field(account.parentCode)
        .field(trimBlanks(account.description))
        .end();
    // Linked accounts of other companies come first. An analytic account then also gets a K210 for
    // the run's own company with its own code.
    if (const auto linked = links.find(account.id); linked != links.end())
      for (const auto& [company, code] : linked->second)
        context.writer.write("K210", zeroPadded(company, kCompanyCodeDigits), code);
    if (!account.hasChildren)
      context.writer.write("K210", zeroPadded(context.company, kCompanyCodeDigits), account.code);
  }
}

}  // namespace

void writeK001(const EcdContext& context) {
  db::Query query(context.connection,
                  "SELECT COUNT(*) FROM ECD_EMPRESA_CONSOLIDADA WHERE ID_APURACAO_CONTABIL = :apuracao");
  query.setParam("apuracao", context.assessmentId);
  // IND_DAD is 0 when at least one consolidated company is registered for the assessment,
  // otherwise 1.
  context.writer.write("K001", query.scalar().asInt() > 0 ? 0 : 1);
}

void writeK030(const EcdContext& context, const AccountSelection& selection) {
  db::Query query(context.connection,
                  "SELECT DATA_INICIAL, DATA_FINAL FROM APURACAO_CONTABIL"
                  " WHERE ID_APURACAO_CONTABIL = :apuracao AND ESCRITURACAO_CONSOLIDADA = 1");
  query.setParam("apuracao", context.assessmentId);
  query.open();
  // No row means the assessment is missing or not consolidated, and then neither K030 nor
  // K100/K200 is written.
  if (query.eof()) return;
  context.writer.write("K030", spedDate(query.field(0)), spedDate(query.field(1)));
  writeK100(context);
  writeK200(context, selection);
  context.progress("K200");
}

// The closing line is written by the writer's writeClosing.
void writeK990(const EcdContext& context) { context.writer.writeClosing("K990"); }

}  // namespace apuracao::sped::ecd
