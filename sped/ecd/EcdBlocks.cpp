/*
 * Writes a whole ECD file in block order: 0, I, J, optionally K, then 9. Line numbers of the I030,
 * J900 and I990 lines and the 9900 count are collected for the later substitution pass. Block 0's
 * 0000 decides whether block K can be written. The account selection is built after I030, and its
 * pre-pass runs before I050. This follows the rule that the value lists are filled before the
 * records that read them.
 */
#include "sped/ecd/EcdBlocks.h"

#include "sped/Block9.h"
#include "sped/ecd/AccountPrePass.h"
#include "sped/ecd/AccountSelection.h"
#include "sped/ecd/AuxiliaryLedgerRecords.h"
#include "sped/ecd/Block0Records.h"
#include "sped/ecd/BookIdentificationRecords.h"
#include "sped/ecd/ChartRecords.h"
#include "sped/ecd/ClosingRecords.h"
#include "sped/ecd/ClosingTermRecords.h"
#include "sped/ecd/ConsolidatedBalanceRecords.h"
#include "sped/ecd/ConsolidationRecords.h"
#include "sped/ecd/CostCentreRecords.h"
#include "sped/ecd/DailyBalanceRecords.h"
#include "sped/ecd/EcdContext.h"
#include "sped/ecd/MonthlyBalanceRecords.h"
#include "sped/ecd/RecordGroups.h"
#include "sped/ecd/StatementRecords.h"
#include "sped/ecd/VerificationTermRecords.h"

namespace apuracao::sped::ecd {

namespace {
// The placeholder the substitution pass replaces by the number of block I lines.
constexpr std::string_view kI990Placeholder = "QTD_LIN_I990";
// The one it replaces by the number of 9900 lines, in the layouts that write it.
constexpr std::string_view k9900Placeholder = "QTD_LIN_9900";
}  // namespace

EcdPlaceholderLines writeEcdBlocks(const EcdContext& context, std::span<db::Connection* const> readers,
                                   const std::filesystem::path& folder) {
  const EcdLayout& layout = context.layout;
  SpedWriter& writer = context.writer;
  EcdPlaceholderLines lines;
  // The record groups (I075, then I200/I250) are written through `readers` into files in `folder`.
  RecordGroups groups(context, readers, folder);

  context.progress("0000");
  const bool consolidated = write0000(context);
  write0001(context);
  write0007(context);
  write0990(context);

  writeI001(context);
  writeI010(context);
  writeI012(context);
  writeI030(context);
  // A layout without an I030 line leaves 0 here, which means "not written".
  lines.i030 = writer.firstLineOf("I030").value_or(0);

  const AccountSelection selection(context.connection, context.chart, context.assessmentId, context.initialDate,
                                   context.finalDate, layout.lateEntries);
  // Must run before the first record writer that reads the value lists the pre-pass fills.
  runAccountPrePass(context, selection);

  writeI050(context, selection);
  groups.write(RecordGroup::Histories);  // I075
  writeI100(context);
  writeI150(context, selection.periodAggregate());
  groups.write(RecordGroup::Entries);  // I200, I250
  writeI300(context, selection.periodAggregate());
  writeI350(context, selection.periodAggregate());
  writeI500(context);
  lines.i990 = writer.write("I990", kI990Placeholder);

  writeJ001(context);
  writeJ005(context, selection.periodAggregate());
  if (layout.has("J801")) writeJ801(context);
  lines.j900 = writeJ900(context);
  writeJ930(context);
  if (layout.has("J932")) writeJ932(context);
  writeJ990(context);

  // Block K needs both a consolidated 0000 and a layout whose record list has K001. Earlier
  // layouts leave the whole block out.
  if (consolidated && layout.has("K001")) {
    context.progress("K001");
    writeK001(context);
    writeK030(context, selection);
    writeK300(context, selection.periodAggregate());
    writeK990(context);
  }

  context.progress("9001");
  lines.lines9900 =
      writeBlock9(writer, layout.recordList, 0, layout.placeholderIn9900 ? k9900Placeholder : std::string_view())
          .lines9900;
  return lines;
}

}  // namespace apuracao::sped::ecd
