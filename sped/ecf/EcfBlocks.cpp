#include "sped/ecf/EcfBlocks.h"

#include "sped/Block9.h"
#include "sped/ecf/BalanceRecords.h"
#include "sped/ecf/ChartRecords.h"
#include "sped/ecf/EcfContext.h"
#include "sped/ecf/OpeningRecords.h"
#include "sped/ecf/PartnerRecords.h"
#include "sped/ecf/StatementRecords.h"
#include "sped/ecf/TaxBookRecords.h"

namespace apuracao::sped::ecf {
namespace {

// A block the module writes with no data: its opening and closing records.
void writeEmptyBlock(const EcfContext& context, char block) {
  const std::string code(1, block);
  if (!context.layout.has(code + "001")) return;
  context.writer.write(code + "001", "1");
  context.writer.writeClosing(code + "990");
}

}  // namespace

std::int64_t writeEcfBlocks(const EcfContext& context) {
  writeBlock0(context);
  writeBlockJ(context);
  writeBlockK(context);
  writeBlockL(context);
  GeraLalurLacs(context);
  writeEmptyBlock(context, 'V');
  writeEmptyBlock(context, 'W');
  if (context.layout.has("Y001")) writeBlockY(context);
  context.progress("9001");
  // Each 9900 line ends with the empty VERSAO and ID_TAB_DIN fields.
  return writeBlock9(context.writer, context.layout.recordList, 2).lines9900;
}

}  // namespace apuracao::sped::ecf
