/*
 * Checks a SPED file record by record, in file order: record takes each record with the physical
 * line it starts on, and finish gives the report. Until the layout is known, records are copied
 * into held_. The 0000 names the kind and, for the ECF, the version, but an ECD names its version
 * in I010, so its block 0 and I001 are held until I010 arrives. decide then picks the table and
 * replays the held records through process, which checks encoding, shape, file and block order,
 * collects 9900 counts and, with a table, checks hierarchy, fields and book rules. finish runs the
 * whole-file checks and sorts the findings by line.
 */
#include "sped/check/SpedChecker.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sped/check/BookRules.h"
#include "sped/check/CompiledLayout.h"
#include "sped/check/FieldRules.h"
#include "sped/check/FindingList.h"

namespace apuracao::sped::check {
namespace {

// ECD records held back before I010 names the layout: block 0 and I001 in a
// well-formed file; a file that holds back more has no I010 where it should.
constexpr std::size_t kMostHeldRecords = 100000;
// Hierarchy levels tracked; a record whose level is negative or 8 or more skips the hierarchy
// check.
constexpr std::size_t kLevels = 8;

std::string kindName(std::optional<SpedKind> kind) {
  if (!kind) return "SPED";
  return *kind == SpedKind::Ecd ? "ECD" : "ECF";
}

// The block order of a kind (every table of a kind has the same).
std::string_view blockOrderOf(std::optional<SpedKind> kind) {
  // Without a kind there is no block order, and enterBlock then skips its order checks.
  if (!kind) return {};
  for (const tables::LayoutTable* table : tables::layoutTables())
    if (table->kind == *kind) return table->blockOrder;
  return {};
}

// The five byte values to which Windows-1252 assigns no character.
bool undefinedByte(unsigned char byte) {
  return byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
}

// Drops the first and last byte and splits the rest on bars, so "|0000|LECD|x|" gives 0000, LECD
// and x, and "||" gives one empty field. The vector is reused from record to record.
void splitFields(std::string_view record, std::vector<std::string_view>& fields) {
  fields.clear();
  std::string_view rest = record.substr(1, record.size() - 2);  // inside the first and the last bar
  for (;;) {
    const std::size_t bar = rest.find('|');
    fields.push_back(rest.substr(0, bar));
    if (bar == std::string_view::npos) break;
    rest.remove_prefix(bar + 1);
  }
}

std::int64_t countOf(std::string_view text) {
  // -1 for an empty count, a non-digit or more than 18 digits, which keeps n within int64. A real
  // count is never -1, so a bad count always gives a mismatch finding.
  if (text.empty() || text.size() > 18) return -1;
  std::int64_t n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

}  // namespace

class SpedChecker::State {
 public:
  explicit State(CheckOptions options) : options_(options), findings_(options.keptFindings) {}

  // Once decided, records go straight to process. Before that each record is copied, because bytes
  // may not outlive the call, and the first record sets the kind.
  void record(std::string_view bytes, std::int64_t line) {
    if (decided_) return process(bytes, line);
    if (held_.empty()) readOpening(bytes);
    held_.emplace_back(std::string(bytes), line);
    // An ECF or a file of unknown kind decides at its first record; only an ECD waits for I010.
    if (kind_ != SpedKind::Ecd) return decide(line);
    if (bytes.starts_with("|I010|")) {
      std::vector<std::string_view> fields;
      splitFields(bytes, fields);
      // The version is I010's third field; a shorter I010 leaves it empty, and decide then reports
      // a file without a version.
      if (fields.size() > 2) version_ = std::string(fields[2]);
      return decide(line);
    }
    // Only block 0 and I001 come before I010; anything else means the file has none.
    const bool beforeI010 = bytes.starts_with("|0") || bytes.starts_with("|I001|");
    // The cap bounds memory for an ECD without I010: at 100000 held records the checker decides
    // without a version.
    if (!beforeI010 || held_.size() >= kMostHeldRecords) decide(line);
  }

  void report(std::int64_t line, std::string_view rule, std::string detail) {
    findings_.add(line, rule, std::move(detail));
  }

  CheckReport finish() {
    // A file that ends before deciding, such as an ECD of block 0 alone, is decided here, and the
    // last held line carries its layout finding. Book rules finish before the structure checks.
    if (!decided_) decide(held_.empty() ? 0 : held_.back().second);
    if (book_) book_->finish();
    finishStructure();
    CheckReport result;
    result.kind = kind_;
    result.version = version_;
    result.basis = layout_ ? std::string(layout_->table().basis) : std::string();
    result.records = total_;
    result.findingCount = findings_.count();
    result.findings = findings_.take();
    // Layout, book and whole-file findings arrive out of line order. The stable sort orders them
    // by line and keeps findings on one line in the order added. The kept ones are still the first
    // added, not those with the lowest lines.
    std::ranges::stable_sort(result.findings, {}, &Finding::line);
    return result;
  }

 private:
  // 0000 says the kind, and for the ECF the version.
  void readOpening(std::string_view bytes) {
    kind_ = options_.kind;
    if (!bytes.starts_with("|0000|")) return;
    std::vector<std::string_view> fields;
    splitFields(bytes, fields);
    std::optional<SpedKind> said;
    if (fields.size() > 1 && fields[1] == "LECD") said = SpedKind::Ecd;
    if (fields.size() > 1 && fields[1] == "LECF") said = SpedKind::Ecf;
    if (said && options_.kind && *said != *options_.kind)
      findings_.add(1, "layout", "0000 says " + kindName(said) + ", the check was asked for " + kindName(options_.kind));
    if (!kind_) kind_ = said;
    // The ECF version is the 0000's third field, read only when both the file and the chosen kind
    // say ECF.
    if (kind_ == SpedKind::Ecf && said == SpedKind::Ecf && fields.size() > 2) version_ = std::string(fields[2]);
  }

  void decide(std::int64_t line) {
    decided_ = true;
    // Without a kind, or with a version no table has, layout_ and book_ stay empty and process
    // checks only structure.
    const tables::LayoutTable* table = kind_ ? findLayoutTable(*kind_, version_) : nullptr;
    if (table != nullptr) {
      layout_.emplace(*table);
      book_.emplace(*layout_, findings_);
    } else if (kind_) {
      // heldLineOf reads held_, so this must run before held_ is moved out below.
      findings_.add(version_.empty() ? line : heldLineOf(), "layout",
                    version_.empty() ? kindName(kind_) + " file without the layout version (" +
                                           (kind_ == SpedKind::Ecd ? "I010 COD_VER_LC" : "0000 COD_VER") +
                                           "); only the file's structure was checked"
                                     : kindName(kind_) + " layout \"" + version_ +
                                           "\" is not one this checker has tables for; only the file's structure was checked");
    } else {
      findings_.add(1, "layout", "the file names neither ECD (LECD) nor ECF (LECF) in 0000; only its structure was checked");
    }
    // The block order comes from any table of the kind, so block order is checked even when the
    // version has no table.
    blockOrder_ = blockOrderOf(kind_);
    // held_ is emptied before the replay; the strings live in this local vector while process
    // works on views into them.
    std::vector<std::pair<std::string, std::int64_t>> held = std::move(held_);
    held_.clear();
    for (const auto& [bytes, at] : held) process(bytes, at);
  }

  std::int64_t heldLineOf() const {
    // The line of I010 for an ECD or 0000 otherwise among the held records, else the first held
    // line, else 0.
    const std::string_view mark = kind_ == SpedKind::Ecd ? "|I010|" : "|0000|";
    for (const auto& [bytes, at] : held_)
      if (bytes.starts_with(mark)) return at;
    return held_.empty() ? 0 : held_.front().second;
  }

  void process(std::string_view bytes, std::int64_t line) {
    lastLine_ = line;
    // J801 and Y800 carry documents over several physical lines, so CR and LF are allowed only
    // inside them.
    const bool document = bytes.starts_with("|J801|") || bytes.starts_with("|Y800|");
    for (char c : bytes) {
      const auto byte = static_cast<unsigned char>(c);
      if ((byte < 0x20 && !(document && (byte == '\r' || byte == '\n'))) || undefinedByte(byte)) {
        findings_.add(line, "encoding",
                      byte < 0x20 ? "a control character (" + std::to_string(byte) + ") inside the record"
                                  : "a byte Windows-1252 leaves undefined (" + std::to_string(byte) + ")");
        // At most one encoding finding per record.
        break;
      }
    }
    // The shortest valid record is |0000|: a bar, a four-character code and a bar. A record that
    // fails this is left out of total_ and counts_, so 9999 and 9900 treat it as absent.
    if (bytes.size() < 6 || bytes.front() != '|' || bytes.back() != '|' || bytes[5] != '|') {
      findings_.add(line, "record-format", "the record does not read |CODE|...|");
      return;
    }
    splitFields(bytes, fields_);
    const std::string_view code = fields_[0];
    ++total_;
    // Every code is counted, 9900, 9990 and 9999 included, for the 9900 cross-check.
    ++counts_[std::string(code)];
    fileOrder(code, line);
    blocks(code, line);
    if (code == "9900") collect9900(line);

    // Without a table only the structure checks above apply.
    if (!layout_) return;
    const CompiledRecord* record = layout_->find(code);
    if (record == nullptr) {
      findings_.add(line, "record-unknown",
                    std::string(code) + " is no record of " + kindName(kind_) + " layout " + version_);
      return;
    }
    hierarchy(*record, line);
    // A record whose spec has openFields skips the field count, field rules and book rules.
    if (record->spec->openFields) return;
    // The field count includes the code. With leastFields 5 and 7 layout fields the finding says
    // "5 to 7". Out of range, the fields present are still checked, but book rules never see the
    // record.
    if (fields_.size() < record->leastFields || fields_.size() > record->fields.size()) {
      const std::string expected = record->leastFields == record->fields.size()
                                       ? std::to_string(record->fields.size())
                                       : std::to_string(record->leastFields) + " to " + std::to_string(record->fields.size());
      findings_.add(line, "field-count",
                    std::string(code) + " has " + std::to_string(fields_.size()) + " fields, the layout's " + expected);
      checkFields(*record, fields_, line, findings_);
      return;
    }
    checkFields(*record, fields_, line, findings_);
    book_->record(*record, fields_, line);
  }

  void fileOrder(std::string_view code, std::int64_t line) {
    if (total_ == 1 && code != "0000") findings_.add(line, "block-order", "the file begins with " + std::string(code) + ", not 0000");
    if (total_ > 1 && code == "0000") findings_.add(line, "block-order", "a second 0000");
    // afterEnd_ limits this to the first record after 9999.
    if (ended_ && !afterEnd_) {
      afterEnd_ = true;
      findings_.add(line, "9999", std::string(code) + " after 9999, which must be the last record");
    }
    if (code == "9999") {
      ended_ = true;
      line9999_ = line;
      // -1 when 9999 has no count or a count that is not a number.
      reported9999_ = fields_.size() > 1 ? countOf(fields_[1]) : -1;
    }
  }

  void blocks(std::string_view code, std::int64_t line) {
    const char block = code[0];
    if (code == "0000") {
      enterBlock('0', line);
      blockLines_ = 1;
      return;
    }
    // 9999 counts as a line of block 9 but skips the closing rules below, because it comes after
    // 9990. If 9990 has not yet closed block 9, that is reported.
    if (code == "9999") {
      ++blockLines_;
      if (block_ != '9')
        findings_.add(line, "block-order", "9999 outside block 9");
      else if (!closed_)
        findings_.add(line, "block-closing", "9999 before 9990");
      return;
    }
    // A new letter ends the current block; block_ 0 means no block has begun.
    if (block != block_) {
      if (block_ != 0 && !closed_)
        findings_.add(line, "block-closing",
                      std::string("block ") + block_ + " has no " + block_ + "990 before block " + block + " begins");
      enterBlock(block, line);
    }
    ++blockLines_;
    const std::string opening = std::string(1, block) + "001";
    const std::string closing = std::string(1, block) + "990";
    // After X990, a record of the same block is reported and gets no opening checks.
    if (closed_) {
      findings_.add(line, "block-closing", std::string(code) + " after " + closing + ", which closes its block");
      return;
    }
    const std::int64_t openingLine = block == '0' ? 2 : 1;
    if (code == opening) {
      if (blockLines_ != openingLine)
        findings_.add(line, "block-opening", opening + " is not the first record of block " + std::string(1, block));
      // The IND_DAD of the opening record is kept and compared when the block closes.
      indicator_ = fields_.size() > 1 ? std::string(fields_[1]) : std::string();
      openingLine_ = line;
    } else if (blockLines_ == openingLine) {
      findings_.add(line, "block-opening",
                    "block " + std::string(1, block) + " begins with " + std::string(code) + ", not " + opening);
    }
    if (code == closing) {
      closed_ = true;
      // 9990's count includes the 9999 after it, so it is compared in finishStructure: 9001, two
      // 9900, 9990 and 9999 make 5.
      if (block == '9') {
        reported9990_ = fields_.size() > 1 ? countOf(fields_[1]) : -1;
        line9990_ = line;
      } else {
        const std::int64_t reported = fields_.size() > 1 ? countOf(fields_[1]) : -1;
        // Other closings count their block's lines up to and including themselves, so C001, C100
        // and C990 must say 3.
        if (reported != blockLines_)
          findings_.add(line, "block-closing",
                        closing + " counts " + (fields_.size() > 1 ? std::string(fields_[1]) : std::string()) +
                            " lines, block " + std::string(1, block) + " has " + std::to_string(blockLines_));
      }
      checkIndicator(block, blockLines_ - 2);  // 0000 is data of block 0
    }
  }

  void enterBlock(char block, std::int64_t line) {
    // Order checks need a known block order; the letter is recorded either way. lastBlockIndex_
    // keeps the highest place reached, so each block that comes after a later one is reported.
    if (!blockOrder_.empty()) {
      const int index = blockIndex(blockOrder_, block);
      if (index < 0)
        findings_.add(line, "block-order", std::string("block ") + block + " is no block of the " + kindName(kind_));
      else if (seenBlocks_.find(block) != std::string::npos)
        findings_.add(line, "block-order", std::string("block ") + block + " appears a second time");
      else if (index < lastBlockIndex_)
        findings_.add(line, "block-order",
                      std::string("block ") + block + " after block " + blockOrder_[static_cast<std::size_t>(lastBlockIndex_)] +
                          "; the layout's order is " + std::string(blockOrder_));
      lastBlockIndex_ = std::max(lastBlockIndex_, index);
    }
    seenBlocks_ += block;
    block_ = block;
    blockLines_ = 0;
    closed_ = false;
    indicator_.clear();
    openingLine_ = line;
  }

  // IND_DAD of the opening record: 0 when the block holds data, 1 when it holds none.
  void checkIndicator(char block, std::int64_t dataLines) {
    // dataLines leaves out the opening and closing records, so C001 then C990 gives 0. An IND_DAD
    // other than 0 or 1 passes both tests.
    if (indicator_ == "1" && dataLines > 0)
      findings_.add(openingLine_, "block-opening",
                    std::string(1, block) + "001 says the block holds no data (IND_DAD 1), yet it holds " +
                        std::to_string(dataLines) + " records besides its opening and closing");
    if (indicator_ == "0" && dataLines == 0)
      findings_.add(openingLine_, "block-opening",
                    std::string(1, block) + "001 says the block holds data (IND_DAD 0), yet it holds none");
  }

  void hierarchy(const CompiledRecord& record, std::int64_t line) {
    const tables::RecordSpec& spec = *record.spec;
    if (spec.level < 0 || static_cast<std::size_t>(spec.level) >= kLevels) return;
    const auto level = static_cast<std::size_t>(spec.level);
    // stack_[n] holds the code of the latest record at level n. A record at level 2 or deeper must
    // sit under its parent at the level just above; levels 0 and 1 get no parent check.
    if (level >= 2 && stack_[level - 1] != spec.parent)
      findings_.add(line, "hierarchy",
                    std::string(spec.code) + " is not under a " + std::string(spec.parent) +
                        (stack_[level - 1].empty() ? std::string() : " (the record above it of level " +
                                                                         std::to_string(level - 1) + " is " +
                                                                         stack_[level - 1] + ")"));
    // seen_[level] lists the once-only codes already met under the current parent; a second one is
    // reported and not listed again.
    if (spec.maxPerParent == 1) {
      auto& seen = seen_[level];
      if (std::ranges::find(seen, spec.code) != seen.end())
        findings_.add(line, "hierarchy",
                      "a second " + std::string(spec.code) +
                          (level >= 1 ? " under one " + (level == 1 ? std::string("file") : std::string(spec.parent))
                                      : std::string()) +
                          "; the layout allows one");
      else
        seen.push_back(spec.code);
    }
    // A record ends every deeper branch: a new level-1 record clears levels 2 to 7, so the
    // children of the new parent may each appear once again.
    stack_[level] = std::string(spec.code);
    for (std::size_t deeper = level + 1; deeper < kLevels; ++deeper) {
      stack_[deeper].clear();
      seen_[deeper].clear();
    }
  }

  void collect9900(std::int64_t line) {
    // A 9900 gives a code in field 1 and its count in field 2, and a shorter line is ignored. The
    // first 9900 for each code is kept; later ones are reported as duplicates.
    if (fields_.size() < 3) return;
    const std::string code(fields_[1]);
    const std::int64_t count = countOf(fields_[2]);
    if (!reported9900_.emplace(code, std::pair{count, line}).second)
      findings_.add(line, "9900", "a second 9900 line for " + code);
  }

  void finishStructure() {
    // An empty file gets this single finding and none of the checks below.
    if (total_ == 0) {
      findings_.add(0, "block-order", "the file holds no record");
      return;
    }
    if (!ended_) {
      // The open last block is reported here only when 9999 is missing; when present, 9999 itself
      // reported being outside block 9 or before 9990.
      if (block_ != 0 && !closed_)
        findings_.add(lastLine_, "block-closing", std::string("block ") + block_ + " has no " + block_ + "990");
      findings_.add(lastLine_, "9999", "the file does not end with 9999");
    } else if (reported9999_ != total_) {
      findings_.add(line9999_, "9999",
                    "9999 counts " + std::to_string(reported9999_) + " records, the file has " + std::to_string(total_));
    }
    // Runs only when a 9990 was seen; blockLines_ then holds the last block's count, with 9999
    // included.
    if (line9990_ != 0 && reported9990_ != blockLines_)
      findings_.add(line9990_, "9900",
                    "9990 counts " + std::to_string(reported9990_) + " lines, block 9 has " + std::to_string(blockLines_));
    // Codes lacking a 9900 are reported at the 9990 line, or at the last line when there is no
    // 9990.
    const std::int64_t at = line9990_ != 0 ? line9990_ : lastLine_;
    // The check runs both ways: every code written needs a 9900 with its exact count, and every
    // 9900 must name a code the file holds.
    for (const auto& [code, count] : counts_) {
      const auto found = reported9900_.find(code);
      if (found == reported9900_.end())
        findings_.add(at, "9900", "no 9900 line for " + code + ", written " + std::to_string(count) + " times");
      else if (found->second.first != count)
        findings_.add(found->second.second, "9900",
                      "9900 counts " + std::to_string(found->second.first) + " " + code + " records, the file has " +
                          std::to_string(count));
    }
    for (const auto& [code, reported] : reported9900_)
      if (!counts_.contains(code))
        findings_.add(reported.second, "9900", "a 9900 line for " + code + ", which the file does not hold");
  }

  CheckOptions options_;
  FindingList findings_;
  std::optional<SpedKind> kind_;
  std::string version_;
  bool decided_ = false;
  // Copies of the records seen before decide, with their lines; empty once decided.
  std::vector<std::pair<std::string, std::int64_t>> held_;
  std::optional<CompiledLayout> layout_;
  std::optional<BookRules> book_;
  std::string_view blockOrder_;
  // Reused for each record; its views point into the current record's bytes and are valid only
  // during process.
  std::vector<std::string_view> fields_;

  std::int64_t total_ = 0;
  std::int64_t lastLine_ = 0;
  std::map<std::string, std::int64_t, std::less<>> counts_;
  std::map<std::string, std::pair<std::int64_t, std::int64_t>, std::less<>> reported9900_;  // count, line

  // Letter of the current block; 0 before the first record.
  char block_ = 0;
  std::int64_t blockLines_ = 0;
  bool closed_ = false;
  std::string indicator_;
  std::int64_t openingLine_ = 0;
  std::string seenBlocks_;
  // Highest place in the block order reached so far; -1 before any block.
  int lastBlockIndex_ = -1;

  bool ended_ = false, afterEnd_ = false;
  std::int64_t line9999_ = 0, reported9999_ = -1;
  std::int64_t line9990_ = 0, reported9990_ = -1;

  std::array<std::string, kLevels> stack_;
  std::array<std::vector<std::string_view>, kLevels> seen_;
};

// The public methods forward to State, which stays out of the header.
SpedChecker::SpedChecker(CheckOptions options) : state_(std::make_unique<State>(options)) {}
SpedChecker::~SpedChecker() = default;
SpedChecker::SpedChecker(SpedChecker&&) noexcept = default;
SpedChecker& SpedChecker::operator=(SpedChecker&&) noexcept = default;

void SpedChecker::record(std::string_view bytes, std::int64_t line) { state_->record(bytes, line); }
void SpedChecker::report(std::int64_t line, std::string_view rule, std::string detail) {
  state_->report(line, rule, std::move(detail));
}
CheckReport SpedChecker::finish() { return state_->finish(); }

}  // namespace apuracao::sped::check
