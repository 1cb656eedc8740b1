/*
 * Runs the apuracao subcommands init-db, list, ecd, ecf, export, close and reopen end to end
 * through runCommandLine, with stdout and stderr captured in string streams and each test in its
 * own temporary folder. Most tests build a small seeded demo database and then check exit codes,
 * exact messages, the bytes written and what the database holds afterwards, read back through
 * separate raw connections. One test holds a write lock from a second connection. Another forks
 * and interrupts the child with SIGINT to check that nothing is left behind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <thread>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "host/cli/CommandLine.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/erp/ErpDatabase.h"
#include "platform/erp/demo/DemoCompany.h"

namespace apuracao::cli {
namespace {

class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("cli-test-" + std::to_string(::getpid()) + "-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string path(const char* name) const { return (dir_ / name).string(); }
  int run(std::vector<std::string> arguments) {
    out_.str("");
    err_.str("");
    return runCommandLine(arguments, {out_, err_});
  }
  // A database file with the demo company and only a few entries.
  std::string smallDemo() {
    const std::string file = path("demo.db");
    erp::createDatabaseFile(file, [](db::Connection& c) {
      // Fixing the seed, year and 30 entries makes the data repeatable, so tests can compare exact
      // text such as the closing user KORVA and the 2024/2025 dates.
      erp::generateDemoCompany(c, erp::DemoOptions{.scale = 1, .seed = 3, .year = 2024, .entries = 30});
    });
    return file;
  }

  std::filesystem::path dir_;
  std::ostringstream out_;
  std::ostringstream err_;
};

TEST_F(CommandLine, InitDbCreatesADatabaseAndRefusesToOverwriteIt) {
  const std::string file = path("erp.db");
  ASSERT_EQ(run({"init-db", file}), 0) << err_.str();
  EXPECT_NE(out_.str().find("created " + file), std::string::npos);
  // The size is recorded so the test can show that the refused second init-db did not touch the
  // file.
  const auto size = std::filesystem::file_size(file);

  EXPECT_NE(run({"init-db", file, "--demo"}), 0);
  EXPECT_NE(err_.str().find("already exists"), std::string::npos) << err_.str();
  EXPECT_EQ(std::filesystem::file_size(file), size);
}

TEST_F(CommandLine, InitDbRejectsBadOptionsBeforeWritingAnything) {
  // A bad option combination, a zero scale and a missing file name must all fail. Only "nonzero"
  // is asserted for these.
  EXPECT_NE(run({"init-db", path("a.db"), "--scale", "2"}), 0);  // --scale needs --demo
  EXPECT_NE(run({"init-db", path("a.db"), "--demo", "--scale", "0"}), 0);
  EXPECT_NE(run({"init-db"}), 0);
  // A missing parent folder is a runtime failure with exit code 1, and its message says the folder
  // does not exist.
  EXPECT_EQ(run({"init-db", path("no-such-folder/a.db")}), 1);
  EXPECT_NE(err_.str().find("does not exist"), std::string::npos) << err_.str();
  // None of the failures above may create anything, so the folder is still empty.
  EXPECT_TRUE(std::filesystem::is_empty(dir_));
}

TEST_F(CommandLine, ListShowsOneAssessmentPerLine) {
  const std::string file = smallDemo();
  ASSERT_EQ(run({"list", "--db", file, "--company", "1"}), 0) << err_.str();
  // Each field is tab-separated. The open assessment 2 ends with two empty fields, its closing
  // date and user, hence "\t\t\n".
  EXPECT_EQ(out_.str(),
            "1\t1\t01/01/2024\t31/12/2024\tfechada\t31/03/2025\tKORVA\n"
            "2\t1\t01/01/2025\t31/12/2025\taberta\t\t\n");
  ASSERT_EQ(run({"list", "--db", file}), 0);
  const std::string all = out_.str();
  // Without --company the demo still yields only company 1's two assessments, so there are exactly
  // two lines.
  EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 2);
}

TEST_F(CommandLine, ListExplainsBadInput) {
  const std::string file = smallDemo();
  const struct {
    std::vector<std::string> arguments;
    const char* message;
  } cases[] = {
      {{"list", "--db", path("missing.db")}, "does not exist"},
      {{"list", "--db", file, "--company", "9"}, "company 9 does not exist"},
  };
  for (const auto& [arguments, message] : cases) {
    EXPECT_EQ(run(arguments), 1);
    EXPECT_NE(err_.str().find(message), std::string::npos) << err_.str();
  }
  {
    // The braces close this raw connection before the command runs. Setting the schema version row
    // to 42 makes list refuse with a message containing "newer".
    db::Connection raw = db::Connection::openExisting(file);
    raw.execute("UPDATE ERP_VERSAO_ESQUEMA SET VERSAO = 42");
  }
  EXPECT_EQ(run({"list", "--db", file}), 1);
  EXPECT_NE(err_.str().find("newer"), std::string::npos) << err_.str();
}

TEST_F(CommandLine, EcdWritesTheFileOfAClosedAssessmentAndStoresItOnlyWhenAsked) {
  const std::string file = smallDemo();
  const std::string out = path("ECD.txt");
  // Each call opens a fresh connection and reads the three ECD storage columns of assessment 1, so
  // it sees what the last command committed.
  const auto stored = [&file] {
    db::Connection raw = db::Connection::openExisting(file);
    db::Query query(raw, "SELECT ECD_ARQUIVO_GERADO, USUARIO_ECD, ULTIMA_DATA_GERACAO_ECD FROM APURACAO_CONTABIL"
                         " WHERE ID_APURACAO_CONTABIL = 1");
    query.open();
    return std::vector<db::Value>{query.field(0), query.field(1), query.field(2)};
  };

  ASSERT_EQ(run({"ecd", "--db", file, "--assessment", "1", "--out", out}), 0) << err_.str();
  EXPECT_EQ(out_.str(), out + "\n");
  EXPECT_EQ(err_.str().find('\r'), std::string::npos);  // no progress: stderr is not a terminal (the check's findings may be there)
  std::ifstream written(out, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
  // The file starts with record 0000 and the 2024 period, and its records are separated by CRLF.
  EXPECT_TRUE(bytes.starts_with("|0000|LECD|01012024|31122024|")) << bytes.substr(0, 80);
  EXPECT_NE(bytes.find("\r\n|J900|TERMO DE ENCERRAMENTO|1|"), std::string::npos);
  EXPECT_NE(bytes.find("\r\n|9999|"), std::string::npos);
  // A run without --store leaves the stored-file column null.
  EXPECT_TRUE(stored()[0].isNull());

  // The second run adds branches, order 3 and --store. Its J900 must show order 3, and the stored
  // blob must equal the file just written.
  ASSERT_EQ(run({"ecd", "--db", file, "--assessment", "1", "--out", out, "--branches", "0,1", "--order", "3",
                 "--store"}),
            0)
      << err_.str();
  const auto row = stored();
  ASSERT_FALSE(row[0].isNull());
  std::ifstream again(out, std::ios::binary);
  const std::string rewritten((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>());
  EXPECT_EQ(std::string(row[0].asBlob().bytes.begin(), row[0].asBlob().bytes.end()), rewritten);
  EXPECT_NE(rewritten.find("|J900|TERMO DE ENCERRAMENTO|3|"), std::string::npos);
  EXPECT_EQ(row[1].asText(), "KORVA");
  EXPECT_FALSE(row[2].isNull());

  // The stored copy goes back to disk byte for byte.
  const std::string exported = path("exported.txt");
  // Export writes the stored blob back to disk, and the result is compared with the file from the
  // --store run.
  ASSERT_EQ(run({"export", "--db", file, "--assessment", "1", "--book", "ecd", "--out", exported}), 0) << err_.str();
  std::ifstream back(exported, std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(back)), std::istreambuf_iterator<char>()), rewritten);
}

// The database itself, under any name, is no place for a SPED file.
TEST_F(CommandLine, EcdNeverWritesOverTheDatabase) {
  const std::string file = smallDemo();
  std::filesystem::create_symlink(file, path("link.txt"));
  const auto before = std::filesystem::file_size(file);
  // The targets are the database path, the same file reached through "./" and through a symlink,
  // and a directory. Each must be refused with exit 1 and an error naming --out.
  for (const std::string& target : {file, path("./demo.db"), path("link.txt"), dir_.string()}) {
    EXPECT_EQ(run({"ecd", "--db", file, "--assessment", "1", "--out", target, "--store"}), 1) << target;
    EXPECT_NE(err_.str().find("--out"), std::string::npos) << err_.str();
  }
  // Same size, integrity_check "ok" and still two assessment rows show that none of the refused
  // runs wrote to the database.
  EXPECT_EQ(std::filesystem::file_size(file), before);
  db::Connection raw = db::Connection::openExisting(file);
  EXPECT_EQ(db::Query(raw, "PRAGMA integrity_check").scalar().asText(), "ok");
  EXPECT_EQ(db::Query(raw, "SELECT COUNT(*) FROM APURACAO_CONTABIL").scalar().asInt(), 2);
}

// A plain generation reads: another user holding the write lock does not stop it.
TEST_F(CommandLine, EcdNeedsNoWriteLockUnlessItStores) {
  const std::string file = smallDemo();
  db::Connection other = db::Connection::openExisting(file);
  {
    // The second connection keeps a transaction open after a no-op UPDATE, so it holds the write
    // lock while ecd runs without --store.
    const db::Transaction held(other);
    other.execute("UPDATE EMPRESA SET RAZAO_SOCIAL = RAZAO_SOCIAL");
    EXPECT_EQ(run({"ecd", "--db", file, "--assessment", "1", "--out", path("ECD.txt")}), 0) << err_.str();
  }
  // The file is checked after the scope ends, once the transaction holding the lock has been
  // released.
  EXPECT_TRUE(std::filesystem::exists(path("ECD.txt")));
}

// Ctrl-C during a run: the run stops at its next record group, removes its
// working file, leaves no target, and the process says so with 128 + SIGINT.
TEST_F(CommandLine, AnInterruptedRunLeavesNothingBehind) {
  const std::string file = path("demo.db");
  // Uses the default demo options rather than smallDemo, so the database is built from the full
  // demo company.
  erp::createDatabaseFile(file, [](db::Connection& c) { erp::generateDemoCompany(c, erp::DemoOptions{}); });
  const std::filesystem::path out = dir_ / "out";
  std::filesystem::create_directory(out);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::ostringstream quiet;
    const std::vector<std::string> arguments = {"ecd", "--db", file, "--assessment", "1", "--out",
                                                (out / "ECD.txt").string()};
    ::_exit(runCommandLine(arguments, {quiet, quiet}));
  }
  // Wait for the working file, then interrupt.
  const auto started = std::chrono::steady_clock::now();
  bool working = false;
  // Polls every millisecond, for at most 60 seconds, until a file ending in _BKP.txt appears in
  // `out`. The signal is sent only once the run has started writing.
  while (!working && std::chrono::steady_clock::now() - started < std::chrono::seconds(60)) {
    for (const auto& entry : std::filesystem::directory_iterator(out))
      working = working || entry.path().string().ends_with("_BKP.txt");
    if (!working) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(working);
  ::kill(child, SIGINT);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // The child must exit normally with 128 + SIGINT, which is 130 on POSIX, rather than die from
  // the signal. The output folder must also be empty, with neither the working file nor ECD.txt in
  // it.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 128 + SIGINT);
  EXPECT_TRUE(std::filesystem::is_empty(out));
}

TEST_F(CommandLine, ExportRefusesWhatTheClosingPageRefuses) {
  const std::string file = smallDemo();
  const std::string out = path("ECF.txt");
  const struct {
    std::vector<std::string> arguments;
    std::string message;
  } cases[] = {
      {{"export", "--db", file, "--assessment", "1", "--book", "ecf", "--out", out},
       "Não foi encontrado o arquivo gerado para a transmissão do SPED ECF!"},
      {{"export", "--db", file, "--assessment", "2", "--book", "ecd", "--out", out}, "is not closed"},
      {{"export", "--db", file, "--assessment", "1", "--book", "ecd"},
       "É necessário informar o Caminho! Por favor, verifique!\n(--out)"},
  };
  for (const auto& [arguments, message] : cases) {
    EXPECT_EQ(run(arguments), 1) << message;
    EXPECT_NE(err_.str().find(message), std::string::npos) << err_.str();
  }
  // An unknown --book value is rejected, with only a nonzero exit asserted.
  EXPECT_NE(run({"export", "--db", file, "--assessment", "1", "--book", "lalur", "--out", out}), 0);
  // The refused exports must not have created the output file.
  EXPECT_TRUE(std::filesystem::is_empty(dir_) || !std::filesystem::exists(out));
}

TEST_F(CommandLine, EcdRefusesWithTheMessagesOfTheClosingPage) {
  const std::string file = smallDemo();
  {
    // Assessment 2 is open; a substitute bookkeeping needs its verification term.
    db::Connection raw = db::Connection::openExisting(file);
    raw.execute("INSERT INTO APURACAO_CONTABIL (ID_APURACAO_CONTABIL, CODIGO_EMPRESA, DATA_INICIAL, DATA_FINAL,"
                " DATA_FECHAMENTO, USUARIO_FECHAMENTO, ECD_FINALIDADE_ESCRITURACAO)"
                " VALUES (3, 1, '2023-01-01', '2023-12-31', '2024-03-31', 'KORVA', 1)");
  }
  const std::string out = path("ECD.txt");
  const struct {
    std::vector<std::string> arguments;
    std::string message;
  } cases[] = {
      {{"ecd", "--db", file, "--assessment", "2", "--out", out},
       "Operação não permitida! Não existe apuração fechada no período informado."},
      {{"ecd", "--db", file, "--assessment", "1"}, "Operação não permitida! Informar o caminho do arquivo ECD."},
      {{"ecd", "--db", file, "--assessment", "1", "--out", "   "},
       "Operação não permitida! Informar o caminho do arquivo ECD."},
      {{"ecd", "--db", file, "--assessment", "3", "--out", out},
       "Operação não permitida!\nÉ necessário Informar o Termo de Verificação quando a Finalidade da Escrituração "
       "for Substituta."},
      {{"ecd", "--db", file, "--assessment", "1", "--out", out, "--branches", "0,7"},
       "Filial (7) não cadastrada para empresa informada!\n(--branches)"},
      {{"ecd", "--db", file, "--assessment", "1", "--out", out, "--order", "x1"},
       "O campo Ordem deve ser um número inteiro de 1 a 2147483647!\n(--order)"},
      {{"ecd", "--db", file, "--assessment", "9", "--out", out}, "assessment 9 does not exist in " + file},
      {{"ecd", "--db", path("missing.db"), "--assessment", "1", "--out", out}, "does not exist"},
  };
  // Every refusal exits with 1, puts its message on stderr and prints nothing to stdout.
  for (const auto& [arguments, message] : cases) {
    EXPECT_EQ(run(arguments), 1) << message;
    EXPECT_NE(err_.str().find(message), std::string::npos) << err_.str();
    EXPECT_EQ(out_.str(), "");
  }
  // A --books value of 13 is rejected, with only a nonzero exit asserted.
  EXPECT_NE(run({"ecd", "--db", file, "--assessment", "1", "--out", out, "--books", "13"}), 0);
  // The window's rules for the book-nature boxes: none for a general journal.
  EXPECT_EQ(run({"ecd", "--db", file, "--assessment", "1", "--out", out, "--books", "1"}), 1);
  EXPECT_NE(err_.str().find("não é permitida"), std::string::npos) << err_.str();
  // An empty --branches string is refused with a message about an empty branch.
  EXPECT_EQ(run({"ecd", "--db", file, "--assessment", "1", "--out", out, "--branches", ""}), 1);
  EXPECT_NE(err_.str().find("empty branch"), std::string::npos) << err_.str();
  // After all the refusals there is still no output file, and no assessment has a stored ECD.
  EXPECT_FALSE(std::filesystem::exists(out));
  db::Connection raw = db::Connection::openExisting(file);
  EXPECT_EQ(db::Query(raw, "SELECT COUNT(*) FROM APURACAO_CONTABIL WHERE ECD_ARQUIVO_GERADO IS NOT NULL").scalar().asInt(),
            0);
}

TEST_F(CommandLine, EcfWritesTheFileOfAClosedAssessmentAndStoresItWhenAsked) {
  const std::string file = smallDemo();
  const std::string out = path("ECF.txt");
  // On success ecf prints only the path it wrote, and stderr stays empty.
  ASSERT_EQ(run({"ecf", "--db", file, "--assessment", "1", "--out", out}), 0) << err_.str();
  EXPECT_EQ(out_.str(), out + "\n");
  EXPECT_EQ(err_.str(), "");
  std::ifstream written(out, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
  EXPECT_TRUE(bytes.starts_with("|0000|LECF|0011|")) << bytes.substr(0, 80);
  // K030 carries the assessment's 2024 period and A00 between CRLF record breaks.
  EXPECT_NE(bytes.find("\r\n|K030|01012024|31122024|A00|\r\n"), std::string::npos);

  ASSERT_EQ(run({"ecf", "--db", file, "--assessment", "1", "--out", out, "--store"}), 0) << err_.str();
  db::Connection raw = db::Connection::openExisting(file);
  db::Query stored(raw, "SELECT ECF_ARQUIVO_GERADO, USUARIO_ECF FROM APURACAO_CONTABIL WHERE ID_APURACAO_CONTABIL = 1");
  stored.open();
  const db::Value file0 = stored.field(0);
  ASSERT_FALSE(file0.isNull());
  const db::Blob& blob = file0.asBlob();
  // The stored blob equals the bytes of the first run, so the two runs produced identical files.
  EXPECT_EQ(std::string(blob.bytes.begin(), blob.bytes.end()), bytes);
  EXPECT_EQ(stored.field(1).asText(), "KORVA");
}

TEST_F(CommandLine, EcfRefusesWithTheMessagesOfTheClosingPage) {
  const std::string file = smallDemo();
  {
    db::Connection raw = db::Connection::openExisting(file);
    // Assessment 3 is a closed 2013 period. It supplies the case refused with "for which the
    // module has no generator".
    raw.execute("INSERT INTO APURACAO_CONTABIL (ID_APURACAO_CONTABIL, CODIGO_EMPRESA, DATA_INICIAL, DATA_FINAL,"
                " DATA_FECHAMENTO, USUARIO_FECHAMENTO) VALUES (3, 1, '2013-01-01', '2013-12-31', '2014-03-31', 'KORVA')");
  }
  const std::string out = path("ECF.txt");
  const struct {
    std::vector<std::string> arguments;
    std::string message;
  } cases[] = {
      {{"ecf", "--db", file, "--assessment", "2", "--out", out},
       "A Apuração Contábil precisa estar fechada para gerar o arquivo do SPED ECF!"},
      {{"ecf", "--db", file, "--assessment", "1"}, "É necessário informar o Caminho! Por favor, verifique!\n(--out)"},
      {{"ecf", "--db", file, "--assessment", "1", "--out", dir_.string()}, dir_.string()},
      {{"ecf", "--db", file, "--assessment", "1", "--out", file}, file},
      {{"ecf", "--db", file, "--assessment", "3", "--out", out}, "for which the module has no generator"},
      {{"ecf", "--db", file, "--assessment", "9", "--out", out}, "assessment 9 does not exist in " + file},
  };
  for (const auto& [arguments, message] : cases) {
    EXPECT_EQ(run(arguments), 1) << message;
    EXPECT_NE(err_.str().find(message), std::string::npos) << err_.str();
    EXPECT_EQ(out_.str(), "");
  }
  // None of the refusals created the output file, and the database still passes integrity_check.
  EXPECT_FALSE(std::filesystem::exists(out));
  db::Connection raw = db::Connection::openExisting(file);
  EXPECT_EQ(db::Query(raw, "PRAGMA integrity_check").scalar().asText(), "ok");
}

TEST_F(CommandLine, CloseAndReopenFollowThePeriodOrderAndRefuseClearly) {
  const std::string file = smallDemo();  // assessment 1 (2024) closed, 2 (2025) open
  // Each statement runs on a temporary connection, which is destroyed at the end of the
  // expression, so the change is visible to the next command.
  auto sql = [&file](const std::string& statement) { db::Connection::openExisting(file).execute(statement); };
  // Counts as closed only when both the closing date and the closing user are set, the same rule
  // list uses.
  auto closed = [&file](int id) {
    db::Connection raw = db::Connection::openExisting(file);
    db::Query q(raw, "SELECT COUNT(*) FROM APURACAO_CONTABIL WHERE ID_APURACAO_CONTABIL = :id"
                     " AND DATA_FECHAMENTO IS NOT NULL AND USUARIO_FECHAMENTO IS NOT NULL");
    q.setParam("id", id);
    return q.scalar().asInt() == 1;
  };
  // Adds an open 2026 assessment after the open 2025 one, so closing 3 is refused because an
  // earlier period is still open.
  sql("INSERT INTO APURACAO_CONTABIL (ID_APURACAO_CONTABIL, CODIGO_EMPRESA, DATA_INICIAL, DATA_FINAL)"
      " VALUES (3, 1, '2026-01-01', '2026-12-31')");

  const struct {
    std::vector<std::string> arguments;
    std::string message;
  } refusals[] = {
      {{"close", "--db", file, "--assessment", "1"}, "assessment 1 is already closed"},
      {{"reopen", "--db", file, "--assessment", "2"}, "assessment 2 is not closed"},
      {{"close", "--db", file, "--assessment", "9"}, "assessment 9 does not exist in " + file},
      {{"close", "--db", file, "--assessment", "3"},
       "Operação não permitida! Existem períodos de apuração anterior ao atual em aberto."},
  };
  for (const auto& [arguments, message] : refusals) {
    EXPECT_EQ(run(arguments), 1) << message;
    EXPECT_NE(err_.str().find(message), std::string::npos) << err_.str();
    EXPECT_EQ(out_.str(), "");
  }

  // The program-indicator rule, then a check of the save itself, refuse closing 2.
  sql("UPDATE APURACAO_CONTABIL SET ECF_IND_PJ_HAB = 'S', IND_REPES = 'N', IND_RECAP = 'N', IND_PADIS = 'N',"
      " IND_REIDI = 'N', IND_RECINE = 'N', IND_RETID = 'N', IND_OUTROS = 'N', IND_OLEO_BUNKER = 'N',"
      " IND_REPORTO = 'N', IND_RET_II = 'N', IND_RET_PMCMV = 'N', IND_RET_EEI = 'N', IND_EBAS = 'N',"
      " IND_REPETRO_INDUSTRIALIZACAO = 'N', IND_REPETRO_NACIONAL = 'N', IND_REPETRO_PERMANENTE = 'N',"
      " IND_REPETRO_TEMPORARIO = 'N' WHERE ID_APURACAO_CONTABIL = 2");
  // With ECF_IND_PJ_HAB 'S' and every program indicator 'N', close is refused with a message
  // pointing at the Repetro-Temporário field of the Questionário tab.
  EXPECT_EQ(run({"close", "--db", file, "--assessment", "2"}), 1);
  EXPECT_NE(err_.str().find("Repetro-Temporário\"\nda aba \"Questionário\""), std::string::npos) << err_.str();
  sql("UPDATE APURACAO_CONTABIL SET ECF_IND_PJ_HAB = 'N', ECF_CONTADOR_RESP_LEGAL = 'N',"
      " ECF_PROCURADOR_RESP_LEGAL = 'N' WHERE ID_APURACAO_CONTABIL = 2");
  // Once that rule passes, the save check refuses because neither signer is the legal
  // representative, and the message says assessment 2 was not closed.
  EXPECT_EQ(run({"close", "--db", file, "--assessment", "2"}), 1);
  EXPECT_NE(err_.str().find("assessment 2 was not closed: Um dos assinantes deve ser o Responsável Legal pela Apuração"),
            std::string::npos)
      << err_.str();
  EXPECT_FALSE(closed(2));

  // Marking the accountant as legal representative lets assessment 2 close.
  sql("UPDATE APURACAO_CONTABIL SET ECF_CONTADOR_RESP_LEGAL = 'S' WHERE ID_APURACAO_CONTABIL = 2");
  ASSERT_EQ(run({"close", "--db", file, "--assessment", "2"}), 0) << err_.str();
  EXPECT_NE(out_.str().find("assessment 2 closed on "), std::string::npos) << out_.str();
  EXPECT_TRUE(closed(2));

  // Assessment 1 cannot be reopened while the later assessment 2 is closed, so reopening has to go
  // in reverse order, 2 and then 1.
  EXPECT_EQ(run({"reopen", "--db", file, "--assessment", "1"}), 1);
  EXPECT_NE(err_.str().find("Operação não permitida! Existem períodos de apuração posterior ao atual já fechados."),
            std::string::npos)
      << err_.str();
  EXPECT_TRUE(closed(1));

  ASSERT_EQ(run({"reopen", "--db", file, "--assessment", "2"}), 0) << err_.str();
  EXPECT_EQ(out_.str(), "assessment 2 reopened\n");
  EXPECT_FALSE(closed(2));
  EXPECT_EQ(run({"reopen", "--db", file, "--assessment", "1"}), 0) << err_.str();
  EXPECT_FALSE(closed(1));
}

}  // namespace
}  // namespace apuracao::cli
