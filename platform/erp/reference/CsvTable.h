// A CSV table as the reference files are written: comma-separated, first row =
// header, '"' quoting (a doubled quote inside a quoted field), LF or CR LF.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace apuracao::erp {

class CsvTable {
 public:
  // Throws std::runtime_error naming `name` when a row is malformed.
  CsvTable(std::string_view name, std::string_view text);

  [[nodiscard]] std::size_t size() const { return rows_.size(); }
  // The field of `column` (a header name) in row `row`; throws for an unknown column.
  [[nodiscard]] const std::string& at(std::size_t row, std::string_view column) const;

 private:
  std::string name_;
  std::vector<std::string> header_;
  std::vector<std::vector<std::string>> rows_;
};

}  // namespace apuracao::erp
