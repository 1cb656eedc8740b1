/*
 * Writes one K915 line for each balance line of every period, then one K935 line for each result
 * line, each ending with the assessment's justification; the two loops are separate so every K915
 * line comes before any K935.
 */
#include "sped/ecf/JustificationRecords.h"

#include "sped/ecf/EcfContext.h"
#include "sped/ecf/SignedAmount.h"

namespace apuracao::sped::ecf {

void writeJustifications(const EcfContext& context, std::span<const PeriodBalances> periods) {
  SpedWriter& writer = context.writer;
  const std::string& justification = context.assessment.justification;
  for (const PeriodBalances& period : periods)
    for (const BalanceLine& line : period.balances) {
      writer.begin("K915").field(period.period).field(line.account).emptyField();
      writer.field("REGRA_COMPATIBILIDADE_K155_E155");
      // The six blank fields are the expected ECD values, which stay empty, so the ECF's own K155
      // values follow them.
      for (int empty = 0; empty < 6; ++empty) writer.emptyField();
      signedAmount(writer, line.opening);
      writer.field(line.debit).field(line.credit);
      signedAmount(writer, line.final);
      writer.field(justification).end();
    }
  for (const PeriodBalances& period : periods)
    for (const ResultLine& line : period.results) {
      writer.begin("K935").field(period.period).field(line.account).emptyField();
      writer.field("REGRA_COMPATIBILIDADE_K355_E355").emptyField().emptyField();
      signedAmount(writer, line.movement);
      writer.field(justification).end();
    }
}

}  // namespace apuracao::sped::ecf
