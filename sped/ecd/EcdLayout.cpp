#include "sped/ecd/EcdLayout.h"

#include <array>
#include <stdexcept>
#include <string>

#include "sped/LayoutList.h"

namespace apuracao::sped::ecd {
namespace {

// Block 9's order of the 9900 lines: one per code written at least once.
constexpr std::array<std::string_view, 46> kRecordList90 = {
    "0000", "0001", "0007", "0990", "I001", "I010", "I012", "I015", "I030", "I050", "I051", "I052",
    "I075", "I100", "I150", "I155", "I200", "I250", "I300", "I310", "I350", "I355", "I500", "I510",
    "I550", "I555", "I990", "J001", "J005", "J100", "J150", "J801", "J900", "J930", "J932", "J990",
    "K001", "K030", "K100", "K200", "K210", "K300", "K310", "K315", "K990", "9001",
};

const EcdLayout kLayout90{
    .version = "9.00",
    .number = 9,
    .windowClass = "TF_ExportacaoECD_90",
    .caption = "Escrituração Contábil Digital Versão 9.0 - Nova Versão",
    .handOver = EcdHandOver::Assessment,
    .firstAcceptedDate = db::Date(2014, 1, 1),
    .recordList = kRecordList90,
    .countPlacement = EcdCountPlacement::OnTheirLines,
    .wrapsErrors = true,
    .requiresAccountantName = false,
};

constexpr std::array<const EcdLayout*, 1> kLayouts = {&kLayout90};

}  // namespace

bool EcdLayout::has(std::string_view record) const { return listsRecord(recordList, record); }

const EcdLayout* findEcdLayout(std::string_view version) {
  return findLayout(std::span<const EcdLayout* const>(kLayouts), version);
}

const EcdLayout& ecdLayout(std::string_view version) {
  if (const EcdLayout* layout = findEcdLayout(version)) return *layout;
  throw std::invalid_argument("the module has no ECD generator for layout \"" + std::string(version) + "\"");
}

std::span<const EcdLayout* const> ecdLayouts() { return kLayouts; }

}  // namespace apuracao::sped::ecd
