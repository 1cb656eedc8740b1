#include "sped/ecf/EcfLayout.h"

#include <array>

#include "sped/LayoutList.h"

namespace apuracao::sped::ecf {
namespace {

// Block 9's order of the 9900 lines: one per code written at least once.
constexpr std::array<std::string_view, 50> kRecordList11 = {
    "0000", "0001", "0010", "0020", "0021", "0030", "0035", "0930", "0990", "J001", "J050", "J051", "J100",
    "J990", "K001", "K030", "K155", "K156", "K355", "K356", "K915", "K935", "K990", "L001", "L030", "L100",
    "L200", "L210", "L300", "L990", "M001", "M010", "M030", "M300", "M305", "M310", "M312", "M350", "M355",
    "M360", "M362", "M990", "V001", "V990", "W001", "W990", "Y001", "Y600", "Y990", "9001",
};

constexpr EcfLayout kLayout11{
    .version = "0011",
    .number = 11,
    .generatorClass = "TF_ExportacaoECF_11",
    .recordList = kRecordList11,
    .takesVersion = true,
};

constexpr std::array<const EcfLayout*, 1> kLayouts = {&kLayout11};

}  // namespace

bool EcfLayout::has(std::string_view record) const { return listsRecord(recordList, record); }

const EcfLayout* findEcfLayout(std::string_view version) {
  return findLayout(std::span<const EcfLayout* const>(kLayouts), version);
}

std::span<const EcfLayout* const> ecfLayouts() { return kLayouts; }

}  // namespace apuracao::sped::ecf
