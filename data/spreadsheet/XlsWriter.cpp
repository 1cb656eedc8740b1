/*
 * Builds a BIFF8 workbook stream with one worksheet and stores it as the "Workbook" stream of a
 * compound file. The cell records are built first, into their own buffer, because each distinct
 * number format they use needs a FORMAT and an XF record in the globals. The globals then follow
 * in order and end with a BOUNDSHEET holding the worksheet's offset. The worksheet appends its
 * dimensions, window settings, the buffered cells and EOF.
 */
#include "data/spreadsheet/XlsWriter.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <vector>

#include "data/spreadsheet/ByteWriter.h"
#include "data/spreadsheet/CompoundFile.h"
#include "platform/db/DbError.h"

namespace apuracao::data::spreadsheet {
namespace {

// Record identifiers of BIFF8.
enum : std::uint16_t {
  kBof = 0x0809,
  kEof = 0x000A,
  kCodePage = 0x0042,
  kWindow1 = 0x003D,
  kDateMode = 0x0022,
  kFont = 0x0031,
  kFormat = 0x041E,
  kXf = 0x00E0,
  kStyle = 0x0293,
  kBoundSheet = 0x0085,
  kDimensions = 0x0200,
  kWindow2 = 0x023E,
  kLabel = 0x0204,
  kNumber = 0x0203,
};

constexpr std::size_t kStyleXfs = 16;     // the style formats every workbook starts with
// Number format numbers below 164 are the built-in ones, so custom formats are numbered from here.
constexpr std::uint16_t kFirstCustomFormat = 164;

std::u16string utf16(const std::string& utf8) {
  std::u16string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    // The lead byte gives the count of continuation bytes; for example "é" (C3 A9) gives 0x03 and
    // then (0x03 << 6) | 0x29 = 0xE9.
    const int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    char32_t cp = extra == 0 ? b : (b & (0x3F >> extra));
    std::size_t j = i + 1;
    for (int k = 0; k < extra && j < utf8.size(); ++k, ++j) cp = (cp << 6) | (static_cast<unsigned char>(utf8[j]) & 0x3F);
    i = j;
    // Code points above the 16-bit range become a surrogate pair.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

// A string with a 16-bit length, always stored as UTF-16.
void longString(ByteWriter& out, std::u16string text) {
  if (text.size() > kMaxTextLength) text.resize(kMaxTextLength);
  out.u16(static_cast<std::uint32_t>(text.size()));
  // The flag byte 1 marks the characters as uncompressed 16-bit units.
  out.u8(1);
  for (char16_t c : text) out.u16(c);
}

// A string with an 8-bit length (font and sheet names).
void shortString(ByteWriter& out, std::u16string text) {
  if (text.size() > 255) text.resize(255);
  out.u8(static_cast<std::uint32_t>(text.size()));
  out.u8(1);
  for (char16_t c : text) out.u16(c);
}

// Each record is a 2-byte identifier and a 2-byte body length, followed by the body.
void record(ByteWriter& stream, std::uint16_t id, const ByteWriter& body) {
  stream.u16(id);
  stream.u16(static_cast<std::uint32_t>(body.size()));
  stream.raw(body.bytes());
}

ByteWriter bof(std::uint16_t type) {
  ByteWriter b;
  // 0x0600 marks BIFF8; the type argument is 0x0005 for the workbook globals and 0x0010 for a
  // worksheet.
  b.u16(0x0600);
  b.u16(type);
  b.u16(0x0DBB);
  b.u16(0x07CC);
  b.u32(0);
  b.u32(0x06);
  return b;
}

ByteWriter font(bool bold) {
  ByteWriter b;
  b.u16(200);  // 10 points
  b.u16(0);
  // Colour 0x7FFF is the automatic colour; the weight that follows is 700 for bold and 400 for
  // normal.
  b.u16(0x7FFF);
  b.u16(bold ? 700 : 400);
  b.u16(0);
  b.u8(0);
  b.u8(2);  // swiss family
  b.u8(0);
  b.u8(0);
  shortString(b, u"Arial");
  return b;
}

ByteWriter xf(std::uint16_t fontIndex, std::uint16_t formatIndex, bool style) {
  ByteWriter b;
  b.u16(fontIndex);
  b.u16(formatIndex);
  b.u16(style ? 0xFFF5 : 0x0001);  // style: parent none; cell: locked, parent the Normal style
  b.u8(0x20);                      // bottom aligned
  b.u8(0);
  b.u8(0);
  b.u8(style ? 0x00 : 0xFC);  // a cell format uses its own number format, font, alignment...
  b.u32(0);
  b.u32(0);
  b.u16(0x20C0);
  return b;
}

// Cell formats: one per distinct number format (and one bold for the header).
class CellFormats {
 public:
  // The first use of a format assigns the next number. With "#,##0.00" first and "dd/mm/yyyy"
  // second, they get 164 and 165 and cell formats 18 and 19; a repeat of "#,##0.00" returns 18
  // again.
  std::uint16_t index(const std::string& format) {
    if (format.empty()) return 0;
    auto [it, added] = formats_.try_emplace(format, 0);
    if (added) {
      it->second = static_cast<std::uint16_t>(kFirstCustomFormat + order_.size());
      order_.push_back(format);
    }
    return static_cast<std::uint16_t>(kStyleXfs + 2 + (it->second - kFirstCustomFormat));
  }
  static constexpr std::uint16_t general() { return kStyleXfs; }
  static constexpr std::uint16_t header() { return kStyleXfs + 1; }

  // The records must come out in the order index() counts them: 16 style formats, the general
  // format (16), the bold header (17), then one per custom format in first-use order. This runs
  // only after every cell has been indexed.
  void write(ByteWriter& stream) const {
    for (std::size_t i = 0; i < order_.size(); ++i) {
      ByteWriter b;
      b.u16(static_cast<std::uint32_t>(kFirstCustomFormat + i));
      longString(b, utf16(order_[i]));
      record(stream, kFormat, b);
    }
    for (std::size_t i = 0; i < kStyleXfs; ++i) record(stream, kXf, xf(0, 0, true));
    record(stream, kXf, xf(0, 0, false));
    record(stream, kXf, xf(5, 0, false));  // font 4 does not exist in BIFF: the bold one is 5
    for (std::size_t i = 0; i < order_.size(); ++i)
      record(stream, kXf, xf(0, static_cast<std::uint16_t>(kFirstCustomFormat + i), false));
  }

 private:
  std::map<std::string, std::uint16_t> formats_;
  std::vector<std::string> order_;
};

// The row and column are written before the switch, but an empty cell returns without recording
// anything, so blank cells add no record. Text always uses the general format; a date is a NUMBER
// record whose format makes it display as a date, and with no format it shows its serial.
void cellRecord(ByteWriter& sheet, std::size_t row, std::size_t col, const Cell& cell, CellFormats& formats) {
  ByteWriter b;
  b.u16(static_cast<std::uint32_t>(row));
  b.u16(static_cast<std::uint32_t>(col));
  switch (cell.kind) {
    case CellKind::Empty: return;
    case CellKind::Text:
      b.u16(CellFormats::general());
      longString(b, utf16(cell.text));
      record(sheet, kLabel, b);
      return;
    case CellKind::Number:
    case CellKind::Date:
      b.u16(cell.format.empty() ? CellFormats::general() : formats.index(cell.format));
      b.f64(cell.number);
      record(sheet, kNumber, b);
      return;
  }
}

}  // namespace

std::string xlsWorkbookStream(const Sheet& sheet) {
  std::size_t columns = sheet.header.size();
  // The column count is the widest of the header and every row, and the row count includes the
  // header row.
  for (const auto& row : sheet.rows) columns = std::max(columns, row.size());
  const std::size_t rows = sheet.rows.size() + 1;
  if (rows > kXlsMaxRows || columns > kXlsMaxColumns)
    throw db::DbError("O formato XLS comporta no máximo 65536 linhas e 256 colunas; exporte em XLSX.");

  // The sheet first: its cells decide which number formats the globals declare.
  CellFormats formats;
  ByteWriter cells;
  // Captions go in row 0 with the bold cell format, and data rows start at row 1.
  for (std::size_t c = 0; c < sheet.header.size(); ++c) {
    ByteWriter b;
    b.u16(0);
    b.u16(static_cast<std::uint32_t>(c));
    b.u16(CellFormats::header());
    longString(b, utf16(sheet.header[c]));
    record(cells, kLabel, b);
  }
  for (std::size_t r = 0; r < sheet.rows.size(); ++r)
    for (std::size_t c = 0; c < sheet.rows[r].size(); ++c) cellRecord(cells, r + 1, c, sheet.rows[r][c], formats);

  ByteWriter globals;
  record(globals, kBof, bof(0x0005));
  {
    ByteWriter b;
    b.u16(1200);  // UTF-16
    record(globals, kCodePage, b);
  }
  {
    ByteWriter b;
    b.u16(0);
    b.u16(0);
    b.u16(0x3000);
    b.u16(0x2000);
    b.u16(0x0038);
    b.u16(0);
    b.u16(0);
    b.u16(1);
    b.u16(0x0258);
    record(globals, kWindow1, b);
  }
  {
    ByteWriter b;
    b.u16(0);  // 1900 date system
    record(globals, kDateMode, b);
  }
  // Four regular fonts come first so that the bold one is read as font 5.
  for (int i = 0; i < 4; ++i) record(globals, kFont, font(false));
  record(globals, kFont, font(true));
  formats.write(globals);
  {
    ByteWriter b;
    b.u16(0x8000);  // built-in style "Normal" on format 0
    b.u8(0);
    b.u8(0xFF);
    record(globals, kStyle, b);
  }
  ByteWriter sheetName;
  shortString(sheetName, utf16(sheet.name));
  // The BOUNDSHEET body is a 4-byte offset, 2 bytes of visibility and type, and the name, plus the
  // 4-byte record header. For "Sheet1" the name takes 1 + 1 + 12 = 14 bytes, so the record is 24
  // bytes.
  const std::size_t boundSheetSize = 4 + 4 + 2 + sheetName.size();
  // The worksheet's BOF starts right after this record and the globals' 4-byte EOF, which is why
  // the offset can be computed before either is written.
  const std::size_t sheetOffset = globals.size() + boundSheetSize + 4;  // + the globals' EOF
  {
    ByteWriter b;
    b.u32(static_cast<std::uint32_t>(sheetOffset));
    b.u16(0);  // visible worksheet
    b.raw(sheetName.bytes());
    record(globals, kBoundSheet, b);
  }
  record(globals, kEof, {});

  // The globals are moved into the final stream, so the worksheet's BOF lands exactly at
  // sheetOffset.
  ByteWriter stream = std::move(globals);
  record(stream, kBof, bof(0x0010));
  {
    ByteWriter b;
    // The first row and the row after the last, then the first column and the column after the
    // last, so a header plus 10 rows gives 0 and 11.
    b.u32(0);
    b.u32(static_cast<std::uint32_t>(rows));
    b.u16(0);
    b.u16(static_cast<std::uint32_t>(columns));
    b.u16(0);
    record(stream, kDimensions, b);
  }
  {
    ByteWriter b;
    b.u16(0x06B6);
    b.u16(0);
    b.u16(0);
    b.u16(0x40);
    b.u16(0);
    b.u16(0);
    b.u16(0);
    b.u16(0);
    b.u16(0);
    record(stream, kWindow2, b);
  }
  stream.raw(cells.bytes());
  record(stream, kEof, {});
  return stream.take();
}

void writeXls(const Sheet& sheet, const std::filesystem::path& path) {
  // The whole file is built in memory before the path is opened, so a size or limit error is
  // raised before any existing file is truncated.
  const std::string file = compoundFile("Workbook", xlsWorkbookStream(sheet));
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw db::DbError("Não foi possível criar o arquivo " + path.string() + ".");
  out.write(file.data(), static_cast<std::streamsize>(file.size()));
  out.close();
  // Write errors show only in the stream state after close, so it is checked again here.
  if (!out) throw db::DbError("Não foi possível gravar o arquivo " + path.string() + ".");
}

}  // namespace apuracao::data::spreadsheet
