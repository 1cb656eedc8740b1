/*
 * Builds the lookup the checker runs on from one layout table. Each record spec becomes a
 * CompiledRecord keyed by its code, with each field's bar-separated value list split into views
 * and its CNPJ or CPF kind taken from the field name. Codes, specs and value lists are views and
 * pointers into the table, so the table must outlive the CompiledLayout.
 */
#include "sped/check/CompiledLayout.h"

#include <algorithm>

namespace apuracao::sped::check {
namespace {

// Splits on bars into views of the same text: "A|B|C" gives A, B and C. An empty list gives no
// values, which later means any value is accepted.
std::vector<std::string_view> splitValues(std::string_view values) {
  std::vector<std::string_view> list;
  while (!values.empty()) {
    const std::size_t bar = values.find('|');
    list.push_back(values.substr(0, bar));
    values.remove_prefix(bar == std::string_view::npos ? values.size() : bar + 1);
  }
  return list;
}

bool hasToken(std::string_view name, std::string_view token) {
  // Matches only a whole underscore-separated part, so CNPJ is found in "IDENT_CPF_CNPJ" and
  // "CNPJ_X" but not in "CNPJX". The search goes on one past each rejected hit, so a later whole
  // match is still found.
  for (std::size_t at = name.find(token); at != std::string_view::npos; at = name.find(token, at + 1)) {
    const bool startsToken = at == 0 || name[at - 1] == '_';
    const std::size_t end = at + token.size();
    if (startsToken && (end == name.size() || name[end] == '_')) return true;
  }
  return false;
}

// CNPJ and CPF fields by name: a field named after either (IDENT_CPF_CNPJ, CPF_CNPJ take
// both), and the SCP's CNPJ (COD_SCP).
TaxId taxIdOf(std::string_view name) {
  const bool cnpj = hasToken(name, "CNPJ") || name == "COD_SCP";
  const bool cpf = hasToken(name, "CPF");
  if (cnpj && cpf) return TaxId::CnpjOrCpf;
  if (cnpj) return TaxId::Cnpj;
  if (cpf) return TaxId::Cpf;
  return TaxId::None;
}

}  // namespace

int CompiledRecord::fieldIndex(std::string_view name) const {
  for (std::size_t i = 0; i < fields.size(); ++i)
    if (fields[i].spec->name == name) return static_cast<int>(i);
  return -1;
}

CompiledLayout::CompiledLayout(const tables::LayoutTable& table) : table_(&table) {
  records_.reserve(table.records.size());
  for (const tables::RecordSpec& record : table.records) {
    CompiledRecord compiled{.spec = &record, .fields = {}, .blockIndex = blockIndex(table.blockOrder, record.code[0])};
    for (const tables::FieldSpec& field : record.fields) {
      // leastFields ends one past the last field that is not additional. With REG, A and an
      // additional B it is 2, but with an additional A before B it is 3.
      if (!field.additional) compiled.leastFields = compiled.fields.size() + 1;
      compiled.fields.push_back({.spec = &field, .values = splitValues(field.values), .taxId = taxIdOf(field.name)});
    }
    records_.emplace(record.code, std::move(compiled));
  }
}

const CompiledRecord* CompiledLayout::find(std::string_view code) const {
  const auto found = records_.find(code);
  return found == records_.end() ? nullptr : &found->second;
}

const tables::LayoutTable* findLayoutTable(SpedKind kind, std::string_view version) {
  for (const tables::LayoutTable* table : tables::layoutTables())
    if (table->kind == kind && table->version == version) return table;
  return nullptr;
}

int blockIndex(std::string_view blockOrder, char block) {
  const std::size_t at = blockOrder.find(block);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

}  // namespace apuracao::sped::check
