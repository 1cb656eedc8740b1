// Checks an ECD or ECF file against the published layout of its own version,
// record by record, in one pass and in memory that does not grow with the
// file (only the chart of accounts' synthetic accounts, the counts per record
// code and the first findings are kept).
//
//   checkSpedFile(path)            the whole file (CheckSpedFile.h)
//   SpedChecker checker; checker.record(bytes, line) ...; checker.finish()
//                                  records one at a time (a J801 or Y800 record
//                                  with a document of several lines is one record)
//
// The layout comes from the file: 0000's second field says the kind ("LECD",
// "LECF"), I010's COD_VER_LC (ECD) or 0000's COD_VER (ECF) the version. Until
// the ECD's I010 arrives the records are held back and then checked. A version
// without a table is reported once ("layout") and only the rules that need no
// table are checked.
//
// Rules, each reported under its name:
//   encoding        a byte the code page leaves undefined; a control character
//   record-format   a record that does not start and end with "|"
//   record-unknown  a record code the layout does not have
//   field-count     more or fewer fields than the layout's record
//   field-required  an empty required field
//   field-type      a number with other than digits and one decimal comma, a
//                   blank in a number or date
//   field-decimals  more decimals than the layout allows
//   field-size      more (or, where the size is exact, fewer) characters than the size
//   field-value     a value outside the layout's value list of the field
//   date            not a real date as DDMMYYYY
//   cnpj, cpf       check digits
//   block-order     a block out of the layout's order, twice, or a record
//                   outside its block; the file not opened by 0000 and closed by 9999
//   block-opening   a block not opened by its X001; X001's IND_DAD against its contents
//   block-closing   a block not closed by its X990, or X990's count of its lines
//   hierarchy       a record not under its parent record; a record twice under one
//                   parent where the layout allows one
//   9900            a code without its 9900 line or with the wrong count; a 9900
//                   for a code the file lacks; 9990's count of block 9
//   9999            9999 not the last record or not the number of records
//   balance         I155 (ECD) and K155 (ECF): opening + debits − credits ≠ closing
//   entry           I200: its amount ≠ its I250 debits, or ≠ their credits
//   account-parent  I050 (ECD), J050 (ECF): a level above 1 without a synthetic
//                   account of the level above declared before it
//   balance-sheet   J100 under each J005: not exactly one assets line ("A") and
//                   one liabilities and equity line ("P") at level 1, or level 1
//                   not balancing (each value column's signed sum not zero)
//   period          a date of a period record outside 0000's period
//   layout          the file's kind or version has no table, or is not the kind asked
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "sped/check/Finding.h"

namespace apuracao::sped::check {

struct CheckOptions {
  std::optional<SpedKind> kind;     // none: as 0000 says
  std::size_t keptFindings = 1000;  // findings kept in the report; the rest are only counted
};

class SpedChecker {
 public:
  explicit SpedChecker(CheckOptions options = {});
  ~SpedChecker();
  SpedChecker(SpedChecker&&) noexcept;
  SpedChecker& operator=(SpedChecker&&) noexcept;

  // One record's bytes (Windows-1252, without its final CR LF), starting on `line`.
  void record(std::string_view bytes, std::int64_t line);
  // A finding the reader makes (line ends, an unreadable file's tail).
  void report(std::int64_t line, std::string_view rule, std::string detail);
  // Ends the file: the rules that look at the whole file; the report.
  CheckReport finish();

 private:
  class State;
  std::unique_ptr<State> state_;
};

}  // namespace apuracao::sped::check
