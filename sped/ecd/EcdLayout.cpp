#include "sped/ecd/EcdLayout.h"

#include <algorithm>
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

constexpr std::array<std::string_view, 11> kWithoutJ801J932K = {"J801", "J932", "K001", "K030", "K100", "K200",
                                                                "K210", "K300", "K310", "K315", "K990"};
constexpr std::array<std::string_view, 10> kWithoutJ932K = {"J932", "K001", "K030", "K100", "K200",
                                                            "K210", "K300", "K310", "K315", "K990"};
constexpr std::array<std::string_view, 1> kWithoutJ932 = {"J932"};

// The 9.00 list without the codes an earlier layout does not have, in the same order.
template <const auto& Removed>
constexpr auto recordListWithout() {
  constexpr auto kept = [](std::string_view code) { return std::ranges::find(Removed, code) == Removed.end(); };
  constexpr auto size = static_cast<std::size_t>(std::ranges::count_if(kRecordList90, kept));
  std::array<std::string_view, size> list{};
  std::ranges::copy_if(kRecordList90, list.begin(), kept);
  return list;
}

constexpr auto kRecordList10 = recordListWithout<kWithoutJ801J932K>();
constexpr auto kRecordList50 = recordListWithout<kWithoutJ932K>();
constexpr auto kRecordList60 = recordListWithout<kWithoutJ932>();

const db::Date kFirstDayOf2014(2014, 1, 1);

// Layout 1 (until 2012). Field lists as python-sped's first ECD records
// (github.com/sped-br/python-sped, sped/ecd/registros.py at 27b3c38): 0000 up
// to IND_SIT_ESP, I030 without DT_EX_SOCIAL, I051 with COD_ENT_REF, J100 and
// J150 with one value, J930 with IDENT_CPF and five fields. Not checked
// against the manual of layout 1 itself.
const EcdLayout kLayout10{
    .version = "1.00",
    .number = 1,
    .windowClass = "TF_exportacaoECD",
    .caption = "Escrituração Contábil Digital",
    .handOver = EcdHandOver::Basic,
    .firstAcceptedDate = std::nullopt,
    .recordList = kRecordList10,
    .countPlacement = EcdCountPlacement::Anywhere,
    .placeholderIn9900 = true,
    .wrapsErrors = false,
    .requiresAccountantName = true,
    .lateEntries = false,
    .itemHistories = false,
    .previousPeriodTable = false,
};

// Layout 3 (2014). Field lists as python-sped's ECD records of 2015
// (sped/ecd/registros.py at aa4b858): 0000 with NIRE_SUBST and without
// IDENT_MF, J100 with the opening value, J150 without the previous one, J930
// with EMAIL to DT_CRC. No manual of layout 3 was at hand to confirm them.
const EcdLayout kLayout30{
    .version = "3.00",
    .number = 3,
    .windowClass = "TF_ExportacaoECD_30",
    .caption = "Escrituração Contábil Digital Versão 3.0",
    .handOver = EcdHandOver::WithPurpose,
    .firstAcceptedDate = kFirstDayOf2014,
    .recordList = kRecordList10,
    .countPlacement = EcdCountPlacement::Anywhere,
    .placeholderIn9900 = true,
    .lateEntries = false,
    .itemHistories = false,
    .previousPeriodTable = false,
};

// Layout 4 (2015). Field lists as python-sped's "Registros versão 4"
// (sped/ecd/registros.py at 8a0a586): 0000 + IDENT_MF, J150 + VL_CTA_ULT_DRE
// and IND_VL_ULT_DRE. Not checked against the manual of layout 4.
const EcdLayout kLayout40{
    .version = "4.00",
    .number = 4,
    .windowClass = "TF_ExportacaoECD_40",
    .caption = "Escrituração Contábil Digital Versão 4.0",
    .handOver = EcdHandOver::WithPurpose,
    .firstAcceptedDate = kFirstDayOf2014,
    .recordList = kRecordList10,
    .countPlacement = EcdCountPlacement::Anywhere,
    .lateEntries = false,
    .itemHistories = false,
    .previousPeriodTable = false,
};

// Layout 5 (2016). The manual of layout 5 (annex to ADE Cofis 29/2017) as
// extracted in github.com/akretion/sped-extractor, specs/2017/ecd/ecd_fields.csv
// (at 94cd84a); the same lists in python-sped's sped/leiautes/ecd_2016.json.
const EcdLayout kLayout50{
    .version = "5.00",
    .number = 5,
    .windowClass = "TF_ExportacaoECD_50",
    .caption = "Escrituração Contábil Digital Versão 5.0",
    .handOver = EcdHandOver::Assessment,
    .firstAcceptedDate = kFirstDayOf2014,
    .recordList = kRecordList50,
    .countPlacement = EcdCountPlacement::Anywhere,
    .placeholderIn9900 = true,
    .lateEntries = false,
    .itemHistories = false,
};

// Layout 6 (2017). The manual of layout 6 (annex to ADE Cofis 53/2018),
// akretion/sped-extractor specs/2018/ecd/ecd_fields.csv (at 94cd84a); python-sped's
// sped/leiautes/ecd_2017.json.
const EcdLayout kLayout60{
    .version = "6.00",
    .number = 6,
    .windowClass = "TF_ExportacaoECD_60",
    .caption = "Escrituração Contábil Digital Versão 6.0",
    .handOver = EcdHandOver::Assessment,
    .firstAcceptedDate = kFirstDayOf2014,
    .recordList = kRecordList60,
    .countPlacement = EcdCountPlacement::Anywhere,
    .placeholderIn9900 = true,
    .lateEntries = false,
    .itemHistories = false,
};

// Layout 7 (2018). The manual of layout 7 (annex to ADE Cofis 83/2018),
// akretion/sped-extractor specs/2019/ecd/ecd_fields.csv (at 94cd84a).
const EcdLayout kLayout70{
    .version = "7.00",
    .number = 7,
    .windowClass = "TF_ExportacaoECD_70",
    .caption = "Escrituração Contábil Digital Versão 7.0",
    .handOver = EcdHandOver::Assessment,
    .firstAcceptedDate = kFirstDayOf2014,
    .recordList = kRecordList90,
    .countPlacement = EcdCountPlacement::Anywhere,
    .placeholderIn9900 = true,
    .itemHistories = false,
};

// Layout 8 (2019). The manual of layout 8 (annex to ADE Cofis 64/2019),
// akretion/sped-extractor specs/2020/ecd/ecd_fields.csv (at 94cd84a): the
// fields of layout 9 in every record this module writes.
const EcdLayout kLayout80{
    .version = "8.00",
    .number = 8,
    .windowClass = "TF_ExportacaoECD_80",
    .caption = "Escrituração Contábil Digital Versão 8.0",
    .handOver = EcdHandOver::Assessment,
    .firstAcceptedDate = kFirstDayOf2014,
    .recordList = kRecordList90,
    .countPlacement = EcdCountPlacement::Anywhere,
    .itemHistories = false,
};

// Layout 9 (from 2020). The manual of layout 9 (annex to ADE Cofis 104/2021),
// akretion/sped-extractor spedextractor/specs/2021/ecd/ecd_accurate_fields.csv (at 29d14d3).
const EcdLayout kLayout90{
    .version = "9.00",
    .number = 9,
    .windowClass = "TF_ExportacaoECD_90",
    .caption = "Escrituração Contábil Digital Versão 9.0 - Nova Versão",
    .handOver = EcdHandOver::Assessment,
    .firstAcceptedDate = kFirstDayOf2014,
    .recordList = kRecordList90,
    .countPlacement = EcdCountPlacement::OnTheirLines,
    .wrapsErrors = true,
    .requiresAccountantName = false,
};

constexpr std::array<const EcdLayout*, 8> kLayouts = {&kLayout10, &kLayout30, &kLayout40, &kLayout50,
                                                      &kLayout60, &kLayout70, &kLayout80, &kLayout90};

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
