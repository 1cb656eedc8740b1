// ExportaGridExcel: the dialog, the overwrite question, the choice of format
// by extension, and files that real readers (openpyxl, xlrd) read back with
// the grid's cells, dates as dates and numbers as numbers.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "data/ExportaGridExcel.h"
#include "platform/db/Dataset.h"
#include "platform/db/DbError.h"
#include "platform/ui/Application.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Form.h"
#include "platform/ui/ScriptedHost.h"

namespace db = apuracao::db;
namespace ui = apuracao::ui;
namespace data = apuracao::data;
namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Output of a command, or nothing when it could not run or failed.
std::optional<std::string> run(const std::string& command) {
  // The deleter is pclose, so every early return below closes the pipe without extra code.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return std::nullopt;
  std::string out;
  std::array<char, 4096> buffer{};
  while (std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe.get())) out.append(buffer.data(), n);
  // release() hands the stream to this explicit pclose so the deleter does not close it a second
  // time. A non-zero exit status, such as a Python exception in a reader script, turns the whole
  // output into nullopt.
  if (pclose(pipe.release()) != 0) return std::nullopt;
  return out;
}

// A Python interpreter that has `module`, or nothing.
std::optional<std::string> pythonWith(const std::string& module) {
  // The absolute path is tried first, then whatever python3 the PATH finds. An interpreter counts
  // only if the import succeeds, because run yields nothing on a non-zero exit.
  for (const char* python : {"/usr/bin/python3", "python3"})
    if (run(std::string(python) + " -c 'import " + module + "' 2>/dev/null")) return std::string(python);
  return std::nullopt;
}

// Every cell as "kind:value[:format]", one row per line: T text, N number, D date (ISO), E empty.
const char* const kReadXlsx = R"py(
import sys, openpyxl, datetime
ws = openpyxl.load_workbook(sys.argv[1]).active
for row in ws.iter_rows():
    out = []
    for c in row:
        v = c.value
        if v is None: out.append("E")
        elif isinstance(v, datetime.datetime): out.append("D:" + v.isoformat(sep=" ") + ":" + c.number_format)
        elif isinstance(v, (int, float)): out.append("N:%.10g:%s" % (v, c.number_format))
        else: out.append("T:" + v)
    print("|".join(out))
)py";

// This prints the same line format as kReadXlsx so both readers can be compared with one expected
// string. formatting_info=True is required for xf_list and format_map, which give each cell's
// number format through its xf index.
const char* const kReadXls = R"py(
import sys, xlrd, datetime
book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
ws = book.sheet_by_index(0)
for r in range(ws.nrows):
    out = []
    for c in range(ws.ncols):
        cell = ws.cell(r, c)
        fmt = book.format_map[book.xf_list[cell.xf_index].format_key].format_str
        if cell.ctype == xlrd.XL_CELL_EMPTY or cell.ctype == xlrd.XL_CELL_BLANK: out.append("E")
        elif cell.ctype == xlrd.XL_CELL_DATE:
            out.append("D:" + xlrd.xldate.xldate_as_datetime(cell.value, book.datemode).isoformat(sep=" ") + ":" + fmt)
        elif cell.ctype == xlrd.XL_CELL_NUMBER: out.append("N:%.10g:%s" % (cell.value, fmt))
        else: out.append("T:" + cell.value)
    print("|".join(out))
)py";

// The grid has six columns over six fields. OCULTO is hidden, so readers should see five columns,
// and its values "x" and "y" must never appear.
struct GridExport : ::testing::Test {
  ui::ScriptedHost host;
  ui::Application app{host, "Teste"};
  ui::Form& form = app.create<ui::Form>("F_Grid");
  db::Dataset rows;
  ui::DataSource& source = form.create<ui::DataSource>("DS_Grid", &rows);
  ui::DataGrid& grid = form.create<ui::DataGrid>("cxGrid");
  // The pid and the test name make the folder unique per process and per test, so parallel runs do
  // not share or delete each other's files.
  fs::path dir = fs::temp_directory_path() / ("apuracao-export-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());

  // Leftovers from an earlier crashed run are removed first. The directory-entry count at the end
  // of the first test depends on starting empty.
  GridExport() {
    fs::remove_all(dir);
    fs::create_directories(dir);
    rows.defineField("ID", db::FieldType::Integer);
    rows.defineField("NOME", db::FieldType::Text, 60);
    // The display format should reach the file as the cell's number format. The readers report it
    // as "#,##0.00" next to the value.
    rows.defineField("VALOR", db::FieldType::Decimal, 2).displayFormat = "#,##0.00";
    rows.defineField("DATA", db::FieldType::Date);
    // Readers are expected to report "dd/mm/yyyy hh:mm" for this column, so the export has to
    // write mm where this format has nn.
    rows.defineField("MOMENTO", db::FieldType::DateTime).displayFormat = "dd/mm/yyyy hh:nn";
    rows.defineField("OCULTO", db::FieldType::Text, 10);
    rows.openEmpty();
    rows.appendRecord(std::vector<db::Value>{1, "Ação Indústria", db::Decimal::fromText("1234.5"), db::Date(2024, 3, 15),
                       db::DateTime(db::Date(2024, 3, 15), 14, 30, 0), "x"});
    // Null values must come out as empty cells ("E"), not as zero, an empty string or a default
    // date.
    rows.appendRecord(std::vector<db::Value>{2, db::Value(), db::Decimal::fromText("-0.07"), db::Value(), db::Value(), "y"});
    grid.setDataSource(&source);
    for (const char* field : {"ID", "NOME", "VALOR", "DATA", "MOMENTO", "OCULTO"}) {
      ui::GridColumn column;
      column.fieldName = field;
      column.caption = std::string("Col ") + field;
      column.visible = std::string(field) != "OCULTO";
      grid.addColumn(column);
    }
  }
  // Both successful and failed tests remove every file written.
  ~GridExport() override { fs::remove_all(dir); }

  // What a reader should see: header, then the rows.
  static std::string expectedCells(const std::string& dateTimeFormat) {
    // ID has no display format and comes back as "General". DATA has none either and still reads
    // as a date with dd/mm/yyyy. The non-ASCII text must round-trip unchanged.
    return "T:Col ID|T:Col NOME|T:Col VALOR|T:Col DATA|T:Col MOMENTO\n"
           "N:1:General|T:Ação Indústria|N:1234.5:#,##0.00|D:2024-03-15 00:00:00:dd/mm/yyyy|D:2024-03-15 14:30:00:" +
           dateTimeFormat +
           "\n"
           "N:2:General|E|N:-0.07:#,##0.00|E|E\n";
  }
};

}  // namespace

TEST_F(GridExport, DialogQuestionsAndExtensionDecideWhatIsWritten) {
  // Cancel: nothing at all.
  host.chooseFile(std::nullopt);
  // With the dialog cancelled, exactly one Save dialog is recorded and no message is shown.
  data::ExportaGridExcel(grid);
  ASSERT_EQ(host.dialogs().size(), 1u);
  EXPECT_EQ(host.dialogs()[0].kind, ui::DialogKind::Save);
  EXPECT_EQ(host.dialogs()[0].title, "Exportar dados do grid");
  EXPECT_EQ(host.dialogs()[0].filter, "Excel XLSX (*.xlsx)|*.XLSX|Excel XLS (*.xls)|*.XLS");
  EXPECT_TRUE(host.messages().empty());

  // Mixed-case extensions pick the format; the user is told when it is done.
  const fs::path xlsx = dir / "grade.XlSx";
  // The chosen file and the answer to the completion box are scripted before the call, because the
  // export consumes them in that order.
  host.chooseFile(xlsx.string());
  host.answer("Exportação do grid concluída.", ui::ModalResult::Ok);
  data::ExportaGridExcel(grid);
  // An xlsx file is a zip package, and zip files begin with "PK".
  EXPECT_EQ(readFile(xlsx).substr(0, 2), "PK");
  const fs::path xls = dir / "grade.xLs";
  host.chooseFile(xls.string());
  host.answer("Exportação do grid concluída.", ui::ModalResult::Ok);
  data::ExportaGridExcel(grid);
  // An xls file must begin with this fixed eight-byte signature, whatever case the extension was
  // typed in.
  EXPECT_EQ(readFile(xls).substr(0, 8), std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
  EXPECT_EQ(host.messages().back().icon, ui::MessageIcon::Information);

  // An existing file: No keeps it as it was; Yes replaces it.
  const std::string before = readFile(xls);
  // The extra record makes a fresh export differ from the saved bytes, so keeping the file and
  // replacing it can be told apart.
  rows.appendRecord(std::vector<db::Value>{3, "Nova", db::Decimal::fromText("1"), db::Date(2025, 1, 1), db::Value(), "z"});
  host.chooseFile(xls.string());
  host.answer("Arquivo já existe. Deseja substituí-lo?", ui::ModalResult::No);
  data::ExportaGridExcel(grid);
  EXPECT_EQ(readFile(xls), before);
  host.chooseFile(xls.string());
  host.answer("Arquivo já existe. Deseja substituí-lo?", ui::ModalResult::Yes);
  host.answer("Exportação do grid concluída.", ui::ModalResult::Ok);
  data::ExportaGridExcel(grid);
  EXPECT_NE(readFile(xls), before);

  // Other extensions, and none, are refused; nothing is written.
  for (const char* name : {"grade.csv", "grade"}) {
    // "grade" has no extension at all. Both names must throw before any file is created.
    host.chooseFile((dir / name).string());
    try {
      data::ExportaGridExcel(grid);
      // This is reached only if the export returned without throwing.
      ADD_FAILURE() << name << " was accepted";
    } catch (const db::DbError& e) {
      EXPECT_STREQ(e.what(), "Extensão de arquivo não suportada!");
    }
    EXPECT_FALSE(fs::exists(dir / name)) << name;
  }
  // A folder that does not exist: the failure says which file, and nothing is left behind.
  const fs::path missing = dir / "sem-pasta" / "grade.xlsx";
  // exportGrid skips the dialog and takes the format directly. Both writers must throw DbError for
  // a path whose folder is absent.
  for (auto format : {data::SpreadsheetFormat::Xlsx, data::SpreadsheetFormat::Xls})
    EXPECT_THROW(data::exportGrid(grid, missing, format), db::DbError);
  // The missing folder must not be created as a side effect.
  EXPECT_FALSE(fs::exists(missing.parent_path()));
  // Every scripted answer and chosen file was consumed, so no expected question was skipped.
  EXPECT_TRUE(host.unused().empty());
  // Only the two targets are left: no working file.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
}

TEST_F(GridExport, XlsxReadsBackWithTheGridsCellsAndFormats) {
  const auto python = pythonWith("openpyxl");
  // The test is skipped, not failed, on machines without the reader.
  if (!python) GTEST_SKIP() << "python3 with openpyxl is not installed";
  const fs::path file = dir / "grade.xlsx";
  data::exportGrid(grid, file, data::SpreadsheetFormat::Xlsx);
  // The script is written inside the per-test folder, so the destructor removes it too.
  std::ofstream(dir / "read.py") << kReadXlsx;
  // A failed read, whether the script raised an error or python exited non-zero, yields nullopt,
  // which fails the assertion below.
  const auto cells = run(*python + " " + (dir / "read.py").string() + " " + file.string());
  ASSERT_TRUE(cells.has_value());
  EXPECT_EQ(*cells, expectedCells("dd/mm/yyyy hh:mm"));
}

TEST_F(GridExport, XlsReadsBackWithTheGridsCellsAndFormats) {
  const auto python = pythonWith("xlrd");
  if (!python) GTEST_SKIP() << "python3 with xlrd is not installed";
  const fs::path file = dir / "grade.xls";
  data::exportGrid(grid, file, data::SpreadsheetFormat::Xls);
  std::ofstream(dir / "read.py") << kReadXls;
  const auto cells = run(*python + " " + (dir / "read.py").string() + " " + file.string());
  ASSERT_TRUE(cells.has_value());
  EXPECT_EQ(*cells, expectedCells("dd/mm/yyyy hh:mm"));

  // Many rows cross several sectors and allocation-table pages.
  for (int i = 0; i < 20000; ++i)
    rows.appendRecord(std::vector<db::Value>{i, "linha " + std::to_string(i), db::Decimal::fromText("1.5"), db::Date(2024, 1, 1),
                       db::Value(), ""});
  // The same path is overwritten directly, since exportGrid asks nothing.
  data::exportGrid(grid, file, data::SpreadsheetFormat::Xls);
  const auto count = run(*python + " -c \"import xlrd,sys; s=xlrd.open_workbook(sys.argv[1]).sheet_by_index(0); "
                                   "print(s.nrows, s.cell_value(s.nrows-1, 1))\" " + file.string());
  ASSERT_TRUE(count.has_value());
  // 20003 rows are one header, the two fixture rows and 20000 appended rows. Column 1 of the last
  // row is NOME, "linha 19999".
  EXPECT_EQ(*count, "20003 linha 19999\n");
}
