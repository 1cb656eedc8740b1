/*
 * Checks cross-record rules over records fed in file order: balance records must add up, each I200
 * must match the debits and credits of the I250 lines after it, accounts below level 1 must name
 * an earlier synthetic parent one level up, the level-1 J100 lines under a J005 must balance, and
 * listed dates must lie in 0000's period. The constructor resolves field positions by name once,
 * leaving -1 where the layout lacks them, and each rule returns early on -1. Open entries and
 * sheets are closed when an unrelated record arrives or in finish. Problems go to the shared
 * FindingList.
 */
#include "sped/check/BookRules.h"

#include <array>
#include <utility>

#include "sped/check/FieldRules.h"

namespace apuracao::sped::check {
namespace {

// The date fields of the period records, which must lie inside 0000's period.
struct PeriodDates {
  std::string_view record;
  // Records with a single date leave the second name empty, and period skips it.
  std::array<std::string_view, 2> fields;
};
// J005 is not one: its statements start after the last closing, "even when that
// date is not in the period of the ECD" (ECD manual, J005 DT_INI).
constexpr std::array<PeriodDates, 5> kEcdPeriodDates = {{
    {"I150", {"DT_INI", "DT_FIN"}},
    {"I200", {"DT_LCTO", ""}},
    {"I300", {"DT_BCTE", ""}},
    {"I350", {"DT_RES", ""}},
    {"K030", {"DT_INI", "DT_FIN"}},
}};
constexpr std::array<PeriodDates, 3> kEcfPeriodDates = {{
    {"K030", {"DT_INI", "DT_FIN"}},
    {"L030", {"DT_INI", "DT_FIN"}},
    {"M030", {"DT_INI", "DT_FIN"}},
}};

std::span<const PeriodDates> periodDates(SpedKind kind) {
  if (kind == SpedKind::Ecd) return kEcdPeriodDates;
  return kEcfPeriodDates;
}

// Gives -1 when the record is absent from the layout, otherwise whatever fieldIndex reports for
// the name.
int indexIn(const CompiledLayout& layout, std::string_view record, std::string_view field) {
  const CompiledRecord* found = layout.find(record);
  return found == nullptr ? -1 : found->fieldIndex(field);
}

// A negative or out-of-range index reads as an empty field, so rules can pass unresolved positions
// without checking them.
std::string_view at(std::span<const std::string_view> fields, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < fields.size() ? fields[static_cast<std::size_t>(index)]
                                                                       : std::string_view();
}

// The key is YYYYMMDD as an integer: the last two digits are the day, the two before them the
// month and the rest the year, printed as DD/MM/YYYY with a zero-padded day and month.
std::string dateText(int key) {
  const int day = key % 100, month = key / 100 % 100, year = key / 10000;
  const auto two = [](int n) { return std::string(1, static_cast<char>('0' + n / 10)) + static_cast<char>('0' + n % 10); };
  return two(day) + "/" + two(month) + "/" + std::to_string(year);
}

}  // namespace

BookRules::BookRules(const CompiledLayout& layout, FindingList& findings) : layout_(layout), findings_(findings) {
  const bool ecd = layout.table().kind == SpedKind::Ecd;
  balanceRecord_ = ecd ? "I155" : "K155";
  accountRecord_ = ecd ? "I050" : "J050";
  if (const CompiledRecord* record = layout.find(balanceRecord_)) {
    balance_ = {record->fieldIndex("VL_SLD_INI"), record->fieldIndex("VL_DEB"), record->fieldIndex("VL_CRED"),
                record->fieldIndex("VL_SLD_FIN")};
  }
  accountFields_ = {indexIn(layout, accountRecord_, "NIVEL"), indexIn(layout, accountRecord_, "COD_CTA"),
                    indexIn(layout, accountRecord_, "COD_CTA_SUP"), indexIn(layout, accountRecord_, "IND_CTA")};
  if (ecd) {
    entryAmount_ = indexIn(layout, "I200", "VL_LCTO");
    itemAmount_ = indexIn(layout, "I250", "VL_DC");
    itemIndicator_ = indexIn(layout, "I250", "IND_DC");
    if (const CompiledRecord* j100 = layout.find("J100")) {
      sheetLine_.level = j100->fieldIndex("NIVEL_AGL");
      sheetLine_.group = j100->fieldIndex("IND_GRP_BAL");
      // A VL_CTA column is kept only when another column follows it, because that next column is
      // read as its debit or credit indicator.
      for (std::size_t i = 0; i + 1 < j100->fields.size(); ++i)
        if (j100->fields[i].spec->name.starts_with("VL_CTA")) sheetLine_.values.push_back(static_cast<int>(i));
    }
  }
}

void BookRules::record(const CompiledRecord& record, std::span<const std::string_view> f, std::int64_t line) {
  const std::string_view code = record.spec->code;
  // Closing before the record is handled means a new I200 first settles the previous entry, and
  // any record other than I250 ends the entry it followed.
  if (entry_ && code != "I250") closeEntry();
  // A sheet stays open across the J records after its J005; another J005, any code from J801 on,
  // or any record outside block J ends it.
  if (sheet_ && code != "J100" && code[0] == 'J' && (code == "J005" || code >= "J801")) closeSheet();
  if (sheet_ && code[0] != 'J') closeSheet();

  if (code == "0000") {
    periodStart_ = dateKey(at(f, record.fieldIndex("DT_INI")));
    periodEnd_ = dateKey(at(f, record.fieldIndex("DT_FIN")));
  } else if (code == balanceRecord_) {
    balance(record, f, line);
  } else if (code == accountRecord_) {
    account(f, line);
  } else if (code == "I200" && entryAmount_ >= 0) {
    // An I200 whose amount does not parse opens no entry, so the I250 lines after it are not
    // summed.
    if (const auto amount = parseAmount(at(f, entryAmount_))) entry_ = Entry{line, *amount, 0, 0};
  } else if (code == "I250" && entry_ && itemAmount_ >= 0) {
    // Any indicator other than D counts as a credit.
    if (const auto amount = parseAmount(at(f, itemAmount_))) (at(f, itemIndicator_) == "D" ? entry_->debits : entry_->credits) += *amount;
  } else if (code == "J005" && sheetLine_.level >= 0) {
    sheet_ = Sheet{line, 0, 0, std::vector<Amount>(sheetLine_.values.size(), 0)};
  } else if (code == "J100" && sheet_ && at(f, sheetLine_.level) == "1") {
    const std::string_view group = at(f, sheetLine_.group);
    // Layouts before 7 number the groups: 1 assets, 2 liabilities and equity.
    if (group == "A" || group == "1") ++sheet_->assets;
    if (group == "P" || group == "2") ++sheet_->liabilities;
    // Each column adds the level-1 lines signed by their indicators, so a balanced sheet nets to
    // zero in every column.
    for (std::size_t i = 0; i < sheetLine_.values.size(); ++i) {
      const int column = sheetLine_.values[i];
      if (const auto value = parseAmount(at(f, column))) sheet_->sums[i] += signedBy(*value, at(f, column + 1));
    }
  }
  period(record, f, line);
}

void BookRules::balance(const CompiledRecord& record, std::span<const std::string_view> f, std::int64_t line) {
  // All four positions must be resolved; VL_SLD_INI and VL_SLD_FIN are each followed by their
  // indicator field.
  if (balance_.opening < 0 || balance_.debits < 0 || balance_.credits < 0 || balance_.closing < 0) return;
  const auto opening = parseAmount(at(f, balance_.opening));
  const auto debits = parseAmount(at(f, balance_.debits));
  const auto credits = parseAmount(at(f, balance_.credits));
  const auto closing = parseAmount(at(f, balance_.closing));
  if (!opening || !debits || !credits || !closing) return;  // the field rules report those
  const Amount start = signedBy(*opening, at(f, balance_.opening + 1));
  const Amount end = signedBy(*closing, at(f, balance_.closing + 1));
  // Example: opening 100,00 D plus debits 50,00 minus credits 30,00 must give 120,00 D; a closing
  // of 120,00 C reads as -120 and is reported.
  if (start + *debits - *credits != end)
    findings_.add(line, "balance",
                  std::string(record.spec->code) + " of " + std::string(at(f, record.fieldIndex("COD_CTA"))) +
                      ": opening " + amountText(start) + " + debits " + amountText(*debits) + " - credits " +
                      amountText(*credits) + " = " + amountText(start + *debits - *credits) + ", not the closing " +
                      amountText(end) + " (debits positive, credits negative)");
}

void BookRules::account(std::span<const std::string_view> f, std::int64_t line) {
  const AccountFields& a = accountFields_;
  if (a.level < 0 || a.account < 0 || a.parent < 0) return;
  const std::string_view levelText = at(f, a.level);
  int level = 0;
  for (char c : levelText) {
    if (c < '0' || c > '9') return;  // field-type
    level = level * 10 + (c - '0');
  }
  const std::string_view parent = at(f, a.parent);
  const std::string code = accountRecord_ + " " + std::string(at(f, a.account));
  // The parent must be a synthetic account already seen and exactly one level up: a level-3
  // account under a level-1 synthetic is reported.
  if (level > 1) {
    const auto found = syntheticLevels_.find(std::string(parent));
    if (parent.empty())
      findings_.add(line, "account-parent", code + " is at level " + std::to_string(level) + " without COD_CTA_SUP");
    else if (found == syntheticLevels_.end())
      findings_.add(line, "account-parent",
                    code + ": its COD_CTA_SUP \"" + std::string(parent) + "\" is no synthetic account declared before it");
    else if (found->second != level - 1)
      findings_.add(line, "account-parent",
                    code + " is at level " + std::to_string(level) + " under \"" + std::string(parent) +
                        "\" of level " + std::to_string(found->second));
  } else if (level == 1 && !parent.empty()) {
    findings_.add(line, "account-parent", code + " is at level 1 with a COD_CTA_SUP \"" + std::string(parent) + "\"");
  }
  // Recording after the checks matches an account only against synthetics declared before it; a
  // repeated code keeps the later level.
  if (at(f, a.kind) == "S") syntheticLevels_.insert_or_assign(std::string(at(f, a.account)), level);
}

void BookRules::closeEntry() {
  const Entry entry = *entry_;
  entry_.reset();
  // Each side must equal the I200 amount on its own, not merely match the other side.
  if (entry.debits != entry.amount || entry.credits != entry.amount)
    findings_.add(entry.line, "entry",
                  "I200 of " + amountText(entry.amount) + " has I250 debits of " + amountText(entry.debits) +
                      " and credits of " + amountText(entry.credits));
}

void BookRules::closeSheet() {
  const Sheet sheet = std::move(*sheet_);
  sheet_.reset();
  // The sums are compared only when there is exactly one assets line and one liabilities line, so
  // a missing group is reported once instead of as imbalances.
  if (sheet.assets != 1 || sheet.liabilities != 1) {
    findings_.add(sheet.line, "balance-sheet",
                  "the J100 lines of level 1 under this J005 hold " + std::to_string(sheet.assets) +
                      " assets line(s) (A) and " + std::to_string(sheet.liabilities) +
                      " liabilities and equity line(s) (P); the layout asks for one of each");
    return;
  }
  for (std::size_t i = 0; i < sheet.sums.size(); ++i)
    if (sheet.sums[i] != 0)
      findings_.add(sheet.line, "balance-sheet",
                    "J100 " + std::string(layout_.find("J100")->fields[static_cast<std::size_t>(sheetLine_.values[i])].spec->name) +
                        " of level 1 under this J005 does not balance: assets minus liabilities and equity is " +
                        amountText(sheet.sums[i]));
}

void BookRules::period(const CompiledRecord& record, std::span<const std::string_view> f, std::int64_t line) {
  // Nothing is checked until both period keys are non-negative, which takes a 0000 record read
  // earlier.
  if (periodStart_ < 0 || periodEnd_ < 0) return;
  for (const PeriodDates& dates : periodDates(layout_.table().kind)) {
    if (dates.record != record.spec->code) continue;
    for (std::string_view name : dates.fields) {
      if (name.empty()) continue;
      const int key = dateKey(at(f, record.fieldIndex(name)));
      // Keys compare as integers because YYYYMMDD orders like the dates; a date giving a negative
      // key is skipped here.
      if (key >= 0 && (key < periodStart_ || key > periodEnd_))
        findings_.add(line, "period",
                      std::string(record.spec->code) + " " + std::string(name) + " " + dateText(key) +
                          " lies outside the file's period, " + dateText(periodStart_) + " to " + dateText(periodEnd_));
    }
  }
}

// Call after the last record, so an entry or sheet still open at the end of the file is settled.
void BookRules::finish() {
  if (entry_) closeEntry();
  if (sheet_) closeSheet();
}

}  // namespace apuracao::sped::check
