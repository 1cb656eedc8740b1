/*
 * Checks one record's field values against its compiled layout. checkFields walks the fields after
 * the code and reports empty required ones. It checks each non-empty value for its type (text,
 * number, signed number or date), its decimals, size and value list, and the check digits of CNPJ
 * and CPF fields. A value that fails its type gets that one finding and skips the later checks.
 * dateKey turns a DDMMYYYY date into an integer that orders like the date.
 */
#include "sped/check/FieldRules.h"

#include <algorithm>
#include <string>

#include "platform/erp/BrazilianDocuments.h"

namespace apuracao::sped::check {
namespace {

using tables::FieldType;
using tables::SizeRule;

// Record code and field name, as "I050 COD_NAT", the prefix of every field finding.
std::string name(const CompiledRecord& record, const CompiledField& field) {
  return std::string(record.spec->code) + " " + std::string(field.spec->name);
}

// Shows at most 40 characters in quotes, ending in ... when cut, so a long value keeps findings
// short.
std::string quoted(std::string_view value) {
  constexpr std::size_t kShown = 40;
  // Appended piece by piece: g++ 12 at -O3 reads a literal + string here as an overlapping copy.
  std::string text(1, '"');
  text.append(value.substr(0, kShown)).append(value.size() > kShown ? "...\"" : "\"");
  return text;
}

// Digits and at most one decimal comma; the number of decimals, or -1 when not a number.
int numberDecimals(std::string_view value) {
  // Returns -2 when the value is not a number and -1 when it has no comma. "12,50" gives 2, "12"
  // gives -1 and "12," gives 0. "", "-1" and "1,2,3" give -2. Callers test only for -2, and -1
  // passes any decimals limit.
  int decimals = -1;
  bool digit = false;
  for (char c : value) {
    if (c >= '0' && c <= '9') {
      digit = true;
      if (decimals >= 0) ++decimals;
    } else if (c == ',' && decimals < 0) {
      decimals = 0;
    } else {
      return -2;
    }
  }
  if (!digit) return -2;
  return decimals;
}

// 2024 and 2000 are leap years, 1900 is not.
bool leapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

void checkSize(const CompiledRecord& record, const CompiledField& field, std::string_view value, std::int64_t line,
               FindingList& findings) {
  const tables::FieldSpec& spec = *field.spec;
  const std::size_t size = value.size();  // Windows-1252: one byte per character
  // Sizes are byte counts of the raw value. None skips the check, and ExactOneOf accepts either
  // size or otherSize.
  switch (spec.sizeRule) {
    case SizeRule::None: return;
    case SizeRule::Max:
      if (size > spec.size)
        findings.add(line, "field-size",
                     name(record, field) + " has " + std::to_string(size) + " characters, the layout allows " +
                         std::to_string(spec.size));
      return;
    case SizeRule::Exact:
      if (size != spec.size)
        findings.add(line, "field-size",
                     name(record, field) + " " + quoted(value) + " has " + std::to_string(size) +
                         " characters, the layout asks for exactly " + std::to_string(spec.size));
      return;
    case SizeRule::ExactOneOf:
      if (size != spec.size && size != spec.otherSize)
        findings.add(line, "field-size",
                     name(record, field) + " " + quoted(value) + " has " + std::to_string(size) +
                         " characters, the layout asks for " + std::to_string(spec.size) + " or " +
                         std::to_string(spec.otherSize));
      return;
  }
}

void checkTaxId(const CompiledRecord& record, const CompiledField& field, std::string_view value, std::int64_t line,
                FindingList& findings) {
  if (!std::ranges::all_of(value, [](char c) { return c >= '0' && c <= '9'; })) return;  // field-type says so
  // Only a 14-digit value is tried as a CNPJ and only an 11-digit one as a CPF, each unless the
  // field takes only the other kind. Other lengths get no digit check here.
  const bool asCnpj = value.size() == 14 && field.taxId != TaxId::Cpf;
  const bool asCpf = value.size() == 11 && field.taxId != TaxId::Cnpj;
  if (asCnpj && !erp::validCnpj(value))
    findings.add(line, "cnpj", name(record, field) + " " + quoted(value) + " fails its check digits");
  if (asCpf && !erp::validCpf(value))
    findings.add(line, "cpf", name(record, field) + " " + quoted(value) + " fails its check digits");
}

// A value of the list; a field of single-letter values longer than one letter
// takes one letter per place (FORMA_TRIB_PER "RRRR", MES_BAL_RED "EEEEEEEEEEEE").
bool listed(const std::vector<std::string_view>& values, std::string_view value) {
  // With the values R and P, "RRPR" passes letter by letter, while "RX" fails.
  if (std::ranges::find(values, value) != values.end()) return true;
  if (value.size() < 2 || !std::ranges::all_of(values, [](std::string_view v) { return v.size() == 1; })) return false;
  return std::ranges::all_of(value, [&](char c) {
    return std::ranges::find(values, std::string_view(&c, 1)) != values.end();
  });
}

}  // namespace

// "29022024" gives 20240229, and "29022023" gives -1 because 2023 is not a leap year. Years before
// 1900 give -1 as well. Because the key orders like the date, two dates compare as integers.
int dateKey(std::string_view text) {
  if (text.size() != 8 || !std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; })) return -1;
  const auto number = [&](std::size_t at, std::size_t length) {
    int n = 0;
    for (std::size_t i = at; i < at + length; ++i) n = n * 10 + (text[i] - '0');
    return n;
  };
  const int day = number(0, 2), month = number(2, 2), year = number(4, 4);
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (year < 1900 || month < 1 || month > 12 || day < 1) return -1;
  const int last = kDays[month - 1] + (month == 2 && leapYear(year) ? 1 : 0);
  if (day > last) return -1;
  return year * 10000 + month * 100 + day;
}

void checkFields(const CompiledRecord& record, std::span<const std::string_view> fields, std::int64_t line,
                 FindingList& findings) {
  // Only fields that are both present and in the layout are checked, and index 0, the code, is
  // skipped. The field count itself is the caller's check.
  const std::size_t count = std::min(fields.size(), record.fields.size());
  for (std::size_t i = 1; i < count; ++i) {
    const CompiledField& field = record.fields[i];
    const tables::FieldSpec& spec = *field.spec;
    const std::string_view value = fields[i];
    // An empty field is only checked for being required; every other rule applies to values.
    if (value.empty()) {
      if (spec.required) findings.add(line, "field-required", name(record, field) + " is empty; the layout requires it");
      continue;
    }
    switch (spec.type) {
      case FieldType::C:
        break;
      case FieldType::N:
      case FieldType::S: {
        // Only type S takes a leading minus, so for N the value "-5" is not a number.
        const bool signedValue = spec.type == FieldType::S && value.starts_with('-');
        const int decimals = numberDecimals(signedValue ? value.substr(1) : value);
        // A value that is not a number gets only this finding; the size, list and tax-id checks
        // are skipped.
        if (decimals == -2) {
          findings.add(line, "field-type",
                       name(record, field) + " " + quoted(value) + " is not a number (digits and one decimal comma)");
          continue;
        }
        // A negative decimals spec counts as 0, so "1,5" fails a field without decimals, while
        // "15" passes any limit.
        if (decimals > std::max<int>(spec.decimals, 0))
          findings.add(line, "field-decimals",
                       name(record, field) + " " + quoted(value) + " has " + std::to_string(decimals) +
                           " decimals, the layout allows " + std::to_string(std::max<int>(spec.decimals, 0)));
        break;
      }
      case FieldType::D:
        if (dateKey(value) < 0) {
          findings.add(line, "date", name(record, field) + " " + quoted(value) + " is not a date as DDMMYYYY");
          continue;
        }
        break;
    }
    checkSize(record, field, value, line, findings);
    // The finding shows every allowed value, comma-separated.
    if (!field.values.empty() && !listed(field.values, value)) {
      std::string allowed;
      for (std::string_view v : field.values) allowed += (allowed.empty() ? "" : ", ") + std::string(v);
      findings.add(line, "field-value", name(record, field) + " " + quoted(value) + " is not one of " + allowed);
    }
    if (field.taxId != TaxId::None) checkTaxId(record, field, value, line, findings);
  }
}

}  // namespace apuracao::sped::check
