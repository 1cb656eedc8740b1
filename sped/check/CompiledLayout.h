// A layout table made ready for checking: records found by code, each field's
// value list split, each tax-identifier field marked, fields found by name.
#pragma once

#include <string_view>
#include <unordered_map>
#include <vector>

#include "sped/check/tables/LayoutTables.h"

namespace apuracao::sped::check {

enum class TaxId { None, Cnpj, Cpf, CnpjOrCpf };

struct CompiledField {
  const tables::FieldSpec* spec = nullptr;
  std::vector<std::string_view> values;  // empty: any value
  TaxId taxId = TaxId::None;
};

struct CompiledRecord {
  const tables::RecordSpec* spec = nullptr;
  std::vector<CompiledField> fields;
  int blockIndex = -1;  // the block's place in the layout's block order
  std::size_t leastFields = 0;  // without the additional fields the record may leave out

  // Index of the field with this name (REG is 0), or -1.
  [[nodiscard]] int fieldIndex(std::string_view name) const;
};

class CompiledLayout {
 public:
  explicit CompiledLayout(const tables::LayoutTable& table);

  [[nodiscard]] const tables::LayoutTable& table() const { return *table_; }
  [[nodiscard]] const CompiledRecord* find(std::string_view code) const;

 private:
  const tables::LayoutTable* table_;
  std::unordered_map<std::string_view, CompiledRecord> records_;
};

// The table of a kind and version, if there is one.
const tables::LayoutTable* findLayoutTable(SpedKind kind, std::string_view version);
// The place of a block letter in the layout's order, or -1.
int blockIndex(std::string_view blockOrder, char block);

}  // namespace apuracao::sped::check
