/*
 * Describes the eleven ECF layouts. All share one record list and differ in version, generator
 * class, period scheme and whether monthly balances are always written. Each layout's record set
 * comes from two sources: the shared list, and a table of records added after layout 1 with the
 * layout each came in. has answers from both, and findEcfLayout picks a layout by its version
 * string.
 */
#include "sped/ecf/EcfLayout.h"

#include <array>

#include "sped/LayoutList.h"

namespace apuracao::sped::ecf {
namespace {

// Block 9's order of the 9900 lines: one per code written at least once.
constexpr std::array<std::string_view, 50> kRecordList = {
    "0000", "0001", "0010", "0020", "0021", "0030", "0035", "0930", "0990", "J001", "J050", "J051", "J100",
    "J990", "K001", "K030", "K155", "K156", "K355", "K356", "K915", "K935", "K990", "L001", "L030", "L100",
    "L200", "L210", "L300", "L990", "M001", "M010", "M030", "M300", "M305", "M310", "M312", "M350", "M355",
    "M360", "M362", "M990", "V001", "V990", "W001", "W990", "Y001", "Y600", "Y990", "9001",
};

// The records that came after layout 1, with the layout each came with:
// block W from 3, V from 4; K915, K935 and block Y (without partners) from 5;
// block M for LALUR from 6 and LACS from 7; 0021 and L210 from 9; Y600 from 10.
struct AddedRecord {
  std::string_view code;
  int since;
};
// A code that is not in this table is in every layout that lists it.
constexpr AddedRecord kAddedRecords[] = {
    {"W001", 3}, {"W990", 3}, {"V001", 4}, {"V990", 4}, {"K915", 5}, {"K935", 5}, {"Y001", 5}, {"Y990", 5},
    {"M001", 6}, {"M010", 6}, {"M030", 6}, {"M300", 6}, {"M305", 6}, {"M310", 6}, {"M312", 6}, {"M990", 6},
    {"M350", 7}, {"M355", 7}, {"M360", 7}, {"M362", 7}, {"0021", 9}, {"L210", 9}, {"Y600", 10},
};

constexpr EcfLayout layout(std::string_view version, int number, std::string_view generatorClass,
                           EcfPeriodScheme periods, bool monthlyBalancesAlways) {
  // takesVersion is set only for layout 11.
  return EcfLayout{.version = version,
                   .number = number,
                   .generatorClass = generatorClass,
                   .recordList = kRecordList,
                   .periods = periods,
                   .monthlyBalancesAlways = monthlyBalancesAlways,
                   .takesVersion = number == 11};
}

using enum EcfPeriodScheme;
// Layouts 1 to 3 use the Calendar period scheme, layout 4 CalendarToEnd, and 5 to 11 Covered.
constexpr EcfLayout kLayout0001 = layout("0001", 1, "TF_ExportacaoECF", Calendar, true);
constexpr EcfLayout kLayout0002 = layout("0002", 2, "TF_ExportacaoECF_2", Calendar, true);
constexpr EcfLayout kLayout0003 = layout("0003", 3, "TF_ExportacaoECF_3", Calendar, true);
constexpr EcfLayout kLayout0004 = layout("0004", 4, "TF_ExportacaoECF_4", CalendarToEnd, true);
constexpr EcfLayout kLayout0005 = layout("0005", 5, "TF_ExportacaoECF_5", Covered, true);
constexpr EcfLayout kLayout0006 = layout("0006", 6, "TF_ExportacaoECF_6", Covered, true);
constexpr EcfLayout kLayout0007 = layout("0007", 7, "TF_ExportacaoECF_7", Covered, true);
constexpr EcfLayout kLayout0008 = layout("0008", 8, "TF_ExportacaoECF_8", Covered, true);
constexpr EcfLayout kLayout0009 = layout("0009", 9, "TF_ExportacaoECF_9", Covered, true);
// From layout 10 monthlyBalancesAlways is false.
constexpr EcfLayout kLayout0010 = layout("0010", 10, "TF_ExportacaoECF_10", Covered, false);
constexpr EcfLayout kLayout0011 = layout("0011", 11, "TF_ExportacaoECF_11", Covered, false);

constexpr std::array<const EcfLayout*, 11> kLayouts = {&kLayout0001, &kLayout0002, &kLayout0003, &kLayout0004,
                                                       &kLayout0005, &kLayout0006, &kLayout0007, &kLayout0008,
                                                       &kLayout0009, &kLayout0010, &kLayout0011};

}  // namespace

bool EcfLayout::has(std::string_view record) const {
  // A code missing from the shared list is rejected before the added-records table is looked at.
  if (!listsRecord(recordList, record)) return false;
  for (const AddedRecord& added : kAddedRecords)
    if (added.code == record) return since(added.since);
  return true;
}

const EcfLayout* findEcfLayout(std::string_view version) {
  // Looks up the version among the eleven layouts of kLayouts.
  return findLayout(std::span<const EcfLayout* const>(kLayouts), version);
}

std::span<const EcfLayout* const> ecfLayouts() { return kLayouts; }

}  // namespace apuracao::sped::ecf
