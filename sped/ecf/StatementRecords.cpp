/*
 * Writes block L in one pass. The referential balances are loaded once and tested over the
 * assessment's whole range to set L001. Then each L030 period of the layout gets its L100 lines
 * from that period's aggregate, the single L200 row, the L210 rows when hasCostComposition allows
 * them, and the L300 lines. The L200 row, the prepared L210 query and the L300 data are all read
 * before the period loop, so each period only rebinds dates or works in memory.
 */
#include "sped/ecf/StatementRecords.h"

#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/db/Query.h"
#include "sped/SpedFormat.h"
#include "sped/ecf/ComputedRecord.h"
#include "sped/ecf/EcfContext.h"
#include "sped/ecf/QueryRowWriter.h"
#include "sped/ecf/RecordQuery.h"
#include "sped/ecf/ReferentialBalances.h"
#include "sped/ecf/ReferentialResults.h"
#include "sped/ecf/TaxPeriods.h"

namespace apuracao::sped::ecf {
namespace {

// The debits and credits appear in layout 5.
constexpr ComputedField<ReferentialBalance> kL100Fields[]{
    {[](SpedWriter& w, const ReferentialBalance& l) { w.field(l.code); }},
    {[](SpedWriter& w, const ReferentialBalance& l) { w.field(l.description); }},
    {[](SpedWriter& w, const ReferentialBalance& l) { w.field(l.type); }},
    {[](SpedWriter& w, const ReferentialBalance& l) { w.field(l.level); }},
    {[](SpedWriter& w, const ReferentialBalance&) { w.emptyField(); }},  // COD_NAT
    {[](SpedWriter& w, const ReferentialBalance&) { w.emptyField(); }},  // COD_CTA_SUP
    {[](SpedWriter& w, const ReferentialBalance& l) { w.field(l.totals.opening().abs()); }},
    {[](SpedWriter& w, const ReferentialBalance& l) { w.field(debitCredit(l.totals.opening())); }},
    {[](SpedWriter& w, const ReferentialBalance& l) { w.field(l.totals.debit().abs()); }, 5},
    {[](SpedWriter& w, const ReferentialBalance& l) { w.field(l.totals.credit().abs()); }, 5},
    {[](SpedWriter& w, const ReferentialBalance& l) { w.field(l.totals.final().abs()); }},
    {[](SpedWriter& w, const ReferentialBalance& l) { w.field(debitCredit(l.totals.final())); }},
};

// Each amount is written as its absolute value followed by its indicator, which is D for zero or
// more and C below zero. COD_NAT is always 04 on these lines.
constexpr ComputedField<ReferentialResult> kL300Fields[]{
    {[](SpedWriter& w, const ReferentialResult& l) { w.field(l.code); }},
    {[](SpedWriter& w, const ReferentialResult& l) { w.field(l.description); }},
    {[](SpedWriter& w, const ReferentialResult& l) { w.field(l.type); }},
    {[](SpedWriter& w, const ReferentialResult& l) { w.field(l.level); }},
    {[](SpedWriter& w, const ReferentialResult&) { w.field("04"); }},  // COD_NAT
    {[](SpedWriter& w, const ReferentialResult&) { w.emptyField(); }},  // COD_CTA_SUP
    {[](SpedWriter& w, const ReferentialResult& l) { w.field(l.movement.abs()); }},
    {[](SpedWriter& w, const ReferentialResult& l) { w.field(debitCredit(l.movement)); }},
};

// L200's one row, the same in every period.
std::vector<db::Value> inventoryValuation(const EcfContext& context) {
  const RecordField fields[]{{"'L200'"}, {"a.ECF_IND_AVAL_ESTOQ"}};
  db::Query query(context.connection,
                  recordStatement(fields, context.layout,
                                  " FROM APURACAO_CONTABIL a WHERE a.ID_APURACAO_CONTABIL = :apuracao"));
  query.setParam("apuracao", context.assessment.id);
  query.open();
  // With no assessment row the row is empty, and then no period writes an L200.
  return query.eof() ? std::vector<db::Value>() : query.row();
}

// L210 belongs to every period of a quarterly assessment and to the A12 period of an annual one.
bool hasCostComposition(const EcfContext& context, const TaxPeriod& period) {
  const EcfAssessment& a = context.assessment;
  // The layout and the assessment's tax books must both allow L210 before the period code matters.
  return context.layout.has("L210") && a.writesTaxBooks() && (!a.annual() || period.code == "A12");
}

void writeL210(const EcfContext& context, db::Query& query, const TaxPeriod& period) {
  // The query arrives with the assessment already bound. Only the period's bounds change, since
  // its lines are kept under exact start and end dates.
  query.setParam("inicio", period.start);
  query.setParam("fim", period.end);
  for (query.open(); !query.eof(); query.next()) GravaLinhaSPED(query, 0, "|", 1, context.writer);
}

// The period's cost lines with a value above zero, by their code read as a
// number; a code that is no number comes last on both engines.
std::string costCompositionStatement(const EcfContext& context) {
  const RecordField fields[]{
      {"'L210'"}, {"t.CODIGO_LANCAMENTO"}, {"t.DESCRICAO_LANCAMENTO"}, {"a.VALOR"},
  };
  // The row id, the last key, orders lines whose codes read as the same number, such as 01 and 1,
  // and the lines whose code is no number.
  return recordStatement(fields, context.layout,
                         " FROM APURACAO_L210 a"
                         " JOIN TIPO_LANCAMENTO_L210 t ON t.ID_TIPO_LANCAMENTO_L210 = a.ID_TIPO_LANCAMENTO_L210"
                         " WHERE a.ID_APURACAO_CONTABIL = :apuracao AND a.DATA_INICIAL = :inicio"
                         "   AND a.DATA_FINAL = :fim AND COALESCE(a.VALOR, 0) > 0"
                         " ORDER BY CASE WHEN SAFE_TO_NUMBER(t.CODIGO_LANCAMENTO) IS NULL THEN 1 ELSE 0 END,"
                         "          SAFE_TO_NUMBER(t.CODIGO_LANCAMENTO), a.ID_APURACAO_L210");
}

// A referential line; an amount no field can carry names its code.
template <class Line>
void writeReferentialLine(const EcfContext& context, std::string_view record,
                          std::span<const ComputedField<Line>> fields, const Line& line) {
  // Only range errors are caught. The new message keeps the original text after the code, and
  // other exceptions pass through unchanged.
  try {
    writeComputedRecord(context.writer, context.layout, record, fields, line);
  } catch (const std::range_error& error) {
    throw std::range_error("Conta referencial " + line.code + ": " + error.what());
  }
}

}  // namespace

void writeBlockL(const EcfContext& context) {
  context.progress("L001");
  SpedWriter& writer = context.writer;
  const EcfAssessment& a = context.assessment;
  // Loaded once and reused both for the L001 test and for every period's L100 lines.
  const ReferentialBalances referential = ReferentialBalances::load(context);
  // The test uses the aggregate of the assessment's whole range, so a block that has data may
  // still have periods with no L100 line.
  const bool hasData = !referential.of(context.aggregates.of(a.initialDate, a.finalDate)).empty();
  writer.write("L001", hasData ? "0" : "1");
  // A block that says it holds no data holds none.
  if (!hasData) {
    writer.writeClosing("L990");
    return;
  }

  const std::vector<db::Value> valuation = inventoryValuation(context);
  db::Query costs(context.connection, costCompositionStatement(context));
  costs.setParam("apuracao", a.id);
  const std::vector<TaxPeriod> periods = statementPeriods(a, context.layout);
  // Loaded for all periods together, so its reads span their joint range before any period is
  // written.
  const ReferentialResults results = ReferentialResults::load(context, periods);
  for (const TaxPeriod& period : periods) {
    writer.write("L030", spedDate(period.start), spedDate(period.end), period.code);
    for (const ReferentialBalance& line : referential.of(context.aggregates.of(period.start, period.end)))
      writeReferentialLine<ReferentialBalance>(context, "L100", kL100Fields, line);
    if (!valuation.empty()) GravaLinhaSPED(valuation, 0, "|", 1, writer);
    if (hasCostComposition(context, period)) writeL210(context, costs, period);
    for (const ReferentialResult& line : results.of(period))
      writeReferentialLine<ReferentialResult>(context, "L300", kL300Fields, line);
    context.progress("L300");
  }
  writer.writeClosing("L990");
}

}  // namespace apuracao::sped::ecf
