/*
 * Loads one period's lines of a book into memory and serves the V and S readings and the stores
 * over them. The constructor reads every row of the assessment and period joined to its catalogue
 * entry, in key order. v, s and tipo read that vector. store changes a row's value and records it
 * in changed_ only while it differs from what was read, so write sends only real changes, inside
 * the caller's transaction.
 */
#include "assessment/PeriodLines.h"

#include "platform/db/Query.h"

namespace apuracao::assessment {

using db::Decimal;

PeriodLines::PeriodLines(db::Connection& connection, const LineTables& tables, std::int64_t idApuracaoContabil,
                         const db::Date& dataInicial, const db::Date& dataFinal)
    : tables_(tables) {
  std::string text = "SELECT a.";
  text.append(tables.periodKey).append(", t.CODIGO_LANCAMENTO, t.TIPO, a.VALOR FROM ").append(tables.periodTable);
  text.append(" a JOIN ").append(tables.catalogueTable).append(" t ON t.").append(tables.catalogueKey);
  text.append(" = a.").append(tables.catalogueKey);
  text.append(" WHERE a.ID_APURACAO_CONTABIL = :apuracao AND a.DATA_INICIAL = :inicio AND a.DATA_FINAL = :fim");
  text.append(" ORDER BY a.").append(tables.periodKey);
  db::Query query(connection, text);
  query.setParam("apuracao", idApuracaoContabil);
  query.setParam("inicio", dataInicial);
  query.setParam("fim", dataFinal);
  // Field order follows the SELECT: 0 the period key, 1 the catalogue code, 2 TIPO, 3 VALOR.
  for (query.open(); !query.eof(); query.next()) {
    const std::optional<Decimal> code = Decimal::parse(query.field(1).asText());
    // A code that does not parse as a number gets no row, so V, S, tipo and store never see it.
    if (!code) continue;
    const db::Value valor = query.field(3);
    std::optional<Decimal> stored;
    if (!valor.isNull()) stored = valor.asDecimal();
    // A NULL VALOR reads as 0 but keeps `stored` empty, so storing 0 into such a row still counts
    // as a change and is written.
    rows_.push_back({query.field(0).asInt(), *code, query.field(2).asText(), stored.value_or(Decimal{}), stored});
  }
}

const PeriodLines::Row* PeriodLines::find(int code) const {
  for (const Row& row : rows_)
    if (row.code == Decimal(code)) return &row;
  return nullptr;
}

Decimal PeriodLines::v(int code) const {
  const Row* row = find(code);
  return row != nullptr ? row->valor : Decimal{};
}

Decimal PeriodLines::s(std::string_view from, std::string_view to) const {
  const Decimal low = Decimal::fromText(from);
  const Decimal high = Decimal::fromText(to);
  Decimal sum;
  for (const Row& row : rows_)
    if (low <= row.code && row.code <= high) sum += row.valor;
  return sum;
}

std::string PeriodLines::tipo(int code) const {
  const Row* row = find(code);
  return row != nullptr ? row->tipo : std::string();
}

void PeriodLines::store(int code, const Decimal& valor) {
  const Row* found = find(code);
  if (found == nullptr) return;
  // find gives a const pointer, and its offset in rows_ indexes the same row for writing.
  Row& row = rows_[static_cast<std::size_t>(found - rows_.data())];
  row.valor = valor;
  // A line already holding its value is left untouched.
  if (row.stored && *row.stored == valor)
    changed_.erase(row.id);
  else
    changed_[row.id] = valor;
}

void PeriodLines::write(db::Connection& connection) const {
  if (changed_.empty()) return;
  std::string text = "UPDATE ";
  text.append(tables_.periodTable).append(" SET VALOR = :valor WHERE ").append(tables_.periodKey).append(" = :id");
  db::Query update(connection, text);
  // One UPDATE per changed key, in ascending key order because changed_ is a map.
  for (const auto& [id, valor] : changed_) {
    update.setParam("valor", valor);
    update.setParam("id", id);
    update.execute();
  }
}

}  // namespace apuracao::assessment
