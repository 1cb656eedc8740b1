#include "assessment/TaxBookTotals.h"

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "assessment/PeriodLines.h"
#include "platform/db/Decimal.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

namespace apuracao::assessment {
namespace {

using db::Decimal;

// M(c) of the referential codes of the result lines, for the company and period.
class ReferentialMovement {
 public:
  // One pass over the period's result items gives both the movements and the accounts closed in it.
  ReferentialMovement(db::Connection& connection, const TaxBookPeriod& period) {
    readResultAccounts(connection, period);
    if (closingAccounts_.empty()) return;  // nothing closed yet: every result line is 0
    readMappings(connection, period);
  }

  [[nodiscard]] Decimal m(std::string_view code) const {
    if (!candidate(code)) return {};
    Decimal sum;
    for (const auto& [account, movement] : movements_) {
      const auto codes = mappedCodes_.find(account);
      if (codes == mappedCodes_.end()) continue;
      for (const std::string& mapped : codes->second)
        if (mapped.starts_with(code)) {
          sum += movement;
          break;
        }
    }
    return sum;
  }

 private:
  // Each result account's net movement in the period without the closing entries (ORIGEM 9), and
  // the company's active result accounts that a closing entry of the period moves.
  void readResultAccounts(db::Connection& connection, const TaxBookPeriod& period) {
    db::Query query(connection,
                    "SELECT i.CODIGO_CONTA_CONTABIL,"
                    "       DSUM(CASE WHEN l.ORIGEM = 9 THEN 0 WHEN i.TIPO = 'C' THEN -i.VALOR ELSE i.VALOR END),"
                    "       MAX(CASE WHEN l.ORIGEM = 9 THEN 1 ELSE 0 END), MAX(c.ATIVA), MAX(c.CODIGO_EMPRESA)"
                    "  FROM LANCAMENTO_CONTABIL l"
                    "  JOIN ITEM_LANCAMENTO_CONTABIL i ON i.ID_LANCAMENTO_CONTABIL = l.ID_LANCAMENTO_CONTABIL"
                    "  JOIN CONTA_CONTABIL c ON c.CODIGO_CONTA_CONTABIL = i.CODIGO_CONTA_CONTABIL"
                    " WHERE l.CODIGO_EMPRESA = :empresa AND l.DATA BETWEEN :inicio AND :fim AND c.GRUPO_CONTAS = 4"
                    " GROUP BY i.CODIGO_CONTA_CONTABIL");
    bind(query, period);
    for (query.open(); !query.eof(); query.next()) {
      const std::int64_t account = query.field(0).asInt();
      movements_[account] = query.field(1).asDecimal();
      if (query.field(2).asInt() == 1 && query.field(3).asInt() == 1 &&
          query.field(4).asInt() == period.codigoEmpresa)
        closingAccounts_.insert(account);
    }
  }

  // The in-force referential codes (trimmed) of the company's accounts; the closed classes are
  // those of closed result accounts under a mapping in force.
  void readMappings(db::Connection& connection, const TaxBookPeriod& period) {
    db::Query query(connection,
                    "SELECT f.CODIGO_CONTA_CONTABIL, TRIM(p.CODIGO), SUBSTR(f.CLASSIFICACAO, 1, 1), f.ATIVA"
                    "  FROM CONTA_CONTABIL f"
                    "  JOIN CONTA_CONTABIL_REFERENCIAL r ON r.CODIGO_CONTA_CONTABIL = f.CODIGO_CONTA_CONTABIL"
                    "  JOIN PLANO_CONTAS_REFERENCIAL p ON p.ID_PLANO_CONTAS_REFERENCIAL = r.ID_PLANO_CONTAS_REFERENCIAL"
                    " WHERE f.CODIGO_EMPRESA = :empresa AND p.DATA_INICIO_VALIDADE <= :inicio"
                    "   AND COALESCE(p.DATA_FIM_VALIDADE, :fim) >= :fim");
    bind(query, period);
    struct Mapping {
      std::string code;
      std::string firstClass;
      bool active;
    };
    std::vector<Mapping> mappings;
    std::set<std::string> closedClasses;
    for (query.open(); !query.eof(); query.next()) {
      const std::int64_t account = query.field(0).asInt();
      const std::string code = query.field(1).asText();
      mappedCodes_[account].push_back(code);
      mappings.push_back({code, query.field(2).asText(), query.field(3).asInt() == 1});
      if (closingAccounts_.contains(account)) closedClasses.insert(query.field(2).asText());
    }
    for (const Mapping& mapping : mappings)
      if (mapping.active && closedClasses.contains(mapping.firstClass)) candidates_.insert(mapping.code);
  }

  static void bind(db::Query& query, const TaxBookPeriod& period) {
    query.setParam("empresa", period.codigoEmpresa);
    query.setParam("inicio", period.dataInicial);
    query.setParam("fim", period.dataFinal);
  }

  // A code counts only when it, or a code under it, is mapped to an active account of the same
  // first class as a closed result account: the result lines wait for the period's closing.
  [[nodiscard]] bool candidate(std::string_view code) const {
    for (const std::string& mapped : candidates_)
      if (mapped.starts_with(code)) return true;
    return false;
  }

  std::set<std::int64_t> closingAccounts_;
  std::set<std::string> candidates_;
  std::map<std::int64_t, std::vector<std::string>> mappedCodes_;
  std::map<std::int64_t, Decimal> movements_;
};

Decimal atLeastZero(const Decimal& value) { return value.isNegative() ? Decimal{} : value; }

void storeResultLines(PeriodLines& lines, const TaxBook& book, const ReferentialMovement& movement) {
  const Decimal revenue = movement.m("3.01");
  const Decimal result = movement.m("3.11");
  if (book.kind == TaxBookKind::Lacs) {
    lines.store(2, -revenue);
    lines.store(178, -result);
    return;
  }
  const Decimal ruralRevenue = movement.m("3.02.01.01.01.01");
  const Decimal ruralResult = movement.m("3.12.01.01.01.01");
  lines.store(2, -(revenue + ruralRevenue));
  lines.store(9, atLeastZero(ruralRevenue));
  lines.store(178, -(result + ruralResult));
  lines.store(184, atLeastZero(ruralResult));
}

// Loss offsets: 170 takes from this period's profit the earlier loss of 343, 344 the reverse.
Decimal offset(const Decimal& gain, const Decimal& loss) {
  if (gain.isNegative() || gain.isZero() || !loss.isNegative()) return {};
  return gain + loss > Decimal{} ? -loss : gain;
}

void storeTotalLines(PeriodLines& lines, const TaxBook& book) {
  const bool lacs = book.kind == TaxBookKind::Lacs;
  lines.store(93, lines.s("6", "92.99"));
  lines.store(168, lines.s("95", "167.99"));
  lines.store(169, lines.v(2) + lines.v(93) - lines.v(168));
  lines.store(170, offset(lines.v(169), lines.v(343)));
  lines.store(171, lines.v(169) - lines.v(170) + lines.v(344));
  lines.store(175, lines.v(171) - lines.v(173) - lines.v(174));
  lines.store(267, lacs ? lines.s("181.01", "266.99") : lines.s("182", "266.01"));
  lines.store(342, lines.s("269", "341.99"));
  lines.store(343, lines.v(178) + lines.v(267) - lines.v(342));
  lines.store(344, offset(lines.v(343), lines.v(169)));
  lines.store(345, lines.v(343) - lines.v(344) + lines.v(170));
  lines.store(349, lines.v(345) - lines.v(347) - lines.v(348));
}

}  // namespace

void AtualizaTotalizadores(db::Connection& connection, const TaxBook& book, const TaxBookPeriod& period) {
  db::Transaction transaction(connection);
  PeriodLines lines(connection, {book.periodTable, book.periodKey, book.catalogueTable, book.catalogueKey},
                    period.idApuracaoContabil, period.dataInicial, period.dataFinal);
  storeResultLines(lines, book, ReferentialMovement(connection, period));
  storeTotalLines(lines, book);
  lines.write(connection);
  transaction.commit();
}

}  // namespace apuracao::assessment
