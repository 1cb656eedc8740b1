// Closing and reopening in period order, the start date's end date, an
// account's movement in a period and the patrimonial-relation cut, on the
// run's engine.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "assessment/AccountMovement.h"
#include "assessment/PeriodClosing.h"
#include "assessment/RelacionamentoPatrimonial.h"
#include "assessment/StoredAssessmentEdit.h"
#include "assessment/tests/AssessmentFixture.h"
#include "platform/db/Dataset.h"

namespace db = apuracao::db;
namespace assessment = apuracao::assessment;
using assessment::ClosingOutcome;
using assessment::testing::assessmentDatabase;
using assessment::testing::insertAssessment;
using assessment::testing::storedValue;

namespace {

// An assessment of company 1 for `year` that passes the save's checks once closed.
void insertYear(db::Connection& connection, std::int64_t id, int year, const std::string& closedOn = "NULL",
                const std::string& closedBy = "NULL") {
  // closedOn and closedBy go into the SQL as they are, so callers pass quoted literals such as
  // "'2024-02-01'". The default is NULL, which leaves the year open.
  const std::string y = std::to_string(year);
  insertAssessment(connection, id, 1,
                   "DATA_INICIAL, DATA_FINAL, ECF_FORMA_APURACAO, ECF_FORMA_TRIB_PER, ECF_MES_BAL_RED,"
                   " ECF_CONTADOR_RESP_LEGAL, ECF_CONTADOR_CRC, ECF_CONTADOR_CRC_UF, ECF_CONTADOR_CRC_DATA,"
                   " DATA_FECHAMENTO, USUARIO_FECHAMENTO",
                   "'" + y + "-01-01', '" + y + "-12-31', 'A', 'R', 'E', 'S', 'SP-1/O', 'SP', '2030-01-01', " +
                       closedOn + ", " + closedBy);
}

// Each test gets its own database, so keys and closings do not carry over between tests.
struct PeriodRules : ::testing::Test {
  db::Connection connection = assessmentDatabase();

  // A missing id is recorded as a failure, but the null pointer is still returned to the caller.
  std::unique_ptr<assessment::StoredAssessmentEdit> edit(std::int64_t id) {
    auto opened = assessment::StoredAssessmentEdit::open(connection, id);
    EXPECT_NE(opened, nullptr) << id;
    return opened;
  }
  assessment::ClosingResult closeOrReopen(assessment::StoredAssessmentEdit& e) {
    // The callback is how closeOrReopen saves the record through the edit. Afterwards, every error
    // of that save fails the test, so a test that expects a refused save calls
    // assessment::closeOrReopen itself.
    assessment::ClosingResult result = assessment::closeOrReopen(connection, e.record(), [&e] { e.save(); });
    for (const std::string& error : e.saveErrors()) ADD_FAILURE() << "save refused: " << error;
    return result;
  }
  // Reads the stored row through ApuracaoFechada, not the record on screen.
  bool storedClosed(std::int64_t id) { return assessment::ApuracaoFechada(connection, id); }
};

}  // namespace

TEST_F(PeriodRules, AssessmentsCloseFromTheEarliestOpenAndReopenFromTheLatestClosed) {
  insertYear(connection, 10, 2023);
  insertYear(connection, 11, 2024);
  insertYear(connection, 20, 2020);  // another company's open year does not count
  // Moving 20 to company 3 leaves an open 2020 year that comes before 2023 without blocking
  // company 1.
  connection.execute("UPDATE APURACAO_CONTABIL SET CODIGO_EMPRESA = 3 WHERE ID_APURACAO_CONTABIL = 20");

  auto later = edit(11);
  // Closing 2024 is refused while 2023 of the same company is still open.
  const assessment::ClosingResult refused = closeOrReopen(*later);
  EXPECT_EQ(refused.outcome, ClosingOutcome::OrderRefused);
  ASSERT_TRUE(refused.refusal);
  EXPECT_EQ(refused.refusal->text, assessment::kMsgAnteriorAberto);
  // On an order refusal there is nothing to refresh, and the edit's closing date stays null.
  EXPECT_FALSE(refused.refreshLocks());
  EXPECT_FALSE(storedClosed(11));
  EXPECT_TRUE(later->record().fieldByName("DATA_FECHAMENTO").isNull());

  auto earlier = edit(10);
  EXPECT_EQ(closeOrReopen(*earlier).outcome, ClosingOutcome::Closed);
  EXPECT_TRUE(storedClosed(10));
  EXPECT_EQ(storedValue(connection, 10, "DATA_FECHAMENTO"), db::Value(db::Date(2025, 6, 10)));  // server date, no time
  EXPECT_EQ(storedValue(connection, 10, "USUARIO_FECHAMENTO").asText(), apuracao::data::UsuarioAtual(connection));
  // After closing, the record is still being edited rather than posted.
  EXPECT_EQ(earlier->record().state(), db::DatasetState::Edit);

  later = edit(11);
  EXPECT_EQ(closeOrReopen(*later).outcome, ClosingOutcome::Closed);

  // Closed in order; now the earlier one cannot be reopened while the later one is closed.
  earlier = edit(10);
  // Reopening 2023 is refused while 2024 is closed. Reopening therefore goes from the latest back:
  // first 11, then 10.
  const assessment::ClosingResult reopenRefused = closeOrReopen(*earlier);
  EXPECT_EQ(reopenRefused.outcome, ClosingOutcome::OrderRefused);
  EXPECT_EQ(reopenRefused.refusal->text, assessment::kMsgPosteriorFechado);
  EXPECT_TRUE(storedClosed(10));

  const assessment::ClosingResult reopened = closeOrReopen(*later);
  EXPECT_EQ(reopened.outcome, ClosingOutcome::Reopened);
  EXPECT_TRUE(reopened.refreshLocks());
  EXPECT_TRUE(storedValue(connection, 11, "DATA_FECHAMENTO").isNull());
  EXPECT_TRUE(storedValue(connection, 11, "USUARIO_FECHAMENTO").isNull());
  EXPECT_EQ(closeOrReopen(*edit(10)).outcome, ClosingOutcome::Reopened);

  // Not editing: nothing to save.
  later = edit(11);
  // After cancel the record is not being edited, so the result is Unchanged and nothing is stored.
  later->record().cancel();
  EXPECT_EQ(closeOrReopen(*later).outcome, ClosingOutcome::Unchanged);
  EXPECT_FALSE(storedClosed(11));
}

TEST_F(PeriodRules, NeighboursAreJudgedByTheClosingDateAloneAndByTheDatesOnScreen) {
  // 10: closing date without user: open for itself, closed for its neighbours.
  insertYear(connection, 10, 2023, "'2024-02-01'", "NULL");
  insertYear(connection, 11, 2024);
  insertYear(connection, 12, 2025, "'2026-02-01'", "'ANA'");
  // A date without a user does not count as closed for ApuracaoFechada.
  EXPECT_FALSE(storedClosed(10));

  auto middle = edit(11);
  // No earlier open assessment is reported, because 10 counts as closed through its date. The
  // closed 12 counts as a later closed one.
  EXPECT_FALSE(assessment::ExisteApuracaoAnterior(connection, middle->record()));
  EXPECT_TRUE(assessment::ExisteApuracaoPosterior(connection, middle->record()));
  // The dates on screen, not the stored ones, place the assessment.
  middle->record().fieldByName("DATA_INICIAL").setValue(db::Date(2026, 1, 1));
  middle->record().fieldByName("DATA_FINAL").setValue(db::Date(2026, 12, 31));
  EXPECT_FALSE(assessment::ExisteApuracaoPosterior(connection, middle->record()));

  // 10 is closed by itself (its own stored row lacks the user).
  auto first = edit(10);
  EXPECT_EQ(closeOrReopen(*first).outcome, ClosingOutcome::Closed);
  EXPECT_TRUE(storedClosed(10));

  // 11 closed, 12 with a closing date only: 11 cannot be reopened.
  connection.execute("UPDATE APURACAO_CONTABIL SET DATA_FECHAMENTO = '2025-01-10', USUARIO_FECHAMENTO = 'ANA'"
                     " WHERE ID_APURACAO_CONTABIL = 11;"
                     "UPDATE APURACAO_CONTABIL SET USUARIO_FECHAMENTO = NULL WHERE ID_APURACAO_CONTABIL = 12");
  EXPECT_EQ(closeOrReopen(*edit(11)).outcome, ClosingOutcome::OrderRefused);
  EXPECT_TRUE(storedClosed(11));
}

TEST_F(PeriodRules, AQualifiedCompanyNeedsOneProgramIndicatorToClose) {
  insertYear(connection, 10, 2024);
  const std::string expected =
      "O campo \"PJ Habilitada ao Repes, Recap, Padis, Reidi, Recine, Retid, Óleo Bunker, Reporto, RET II, RET "
      "PMCMV/PCVA, RET EEI, EBAS Imune, Repetro-Industrialização, Repetro-Nacional, Repetro-Permanente e "
      "Repetro-Temporário\"\rda aba \"Questionário\" estiver valendo 'Sim', é necessário que ao menos um do campos "
      "da aba \"Identificação dos Tipos de Programa\" também esteja valendo 'Sim'!";
  // All 17 program columns. Clearing them to 'N' alongside ECF_IND_PJ_HAB 'S' is what triggers the
  // refusal.
  const char* const indicators[] = {
      "IND_REPES", "IND_RECAP", "IND_PADIS", "IND_REIDI", "IND_RECINE", "IND_RETID", "IND_OUTROS",
      "IND_OLEO_BUNKER", "IND_REPORTO", "IND_RET_II", "IND_RET_PMCMV", "IND_RET_EEI", "IND_EBAS",
      "IND_REPETRO_INDUSTRIALIZACAO", "IND_REPETRO_NACIONAL", "IND_REPETRO_PERMANENTE", "IND_REPETRO_TEMPORARIO"};
  auto e = edit(10);
  db::Dataset& record = e->record();
  record.fieldByName("ECF_IND_PJ_HAB").setValue("S");
  for (const char* column : indicators) record.fieldByName(column).setValue("N");

  const assessment::ClosingResult blocked = closeOrReopen(*e);
  // Abandoned, with an Error refusal under the "Apuração Contábil" caption. The record keeps no
  // closing date, and nothing is stored.
  EXPECT_EQ(blocked.outcome, ClosingOutcome::Abandoned);
  ASSERT_TRUE(blocked.refusal);
  EXPECT_EQ(blocked.refusal->text, expected);
  EXPECT_EQ(blocked.refusal->caption, "Apuração Contábil");
  EXPECT_EQ(blocked.refusal->kind, assessment::RefusalKind::Error);
  EXPECT_FALSE(storedClosed(10));
  EXPECT_TRUE(record.fieldByName("DATA_FECHAMENTO").isNull());

  // Any single indicator "S" or null lets it pass; a company not qualified never asks.
  for (const char* column : {"IND_REPES", "IND_REPETRO_TEMPORARIO"}) {
    record.fieldByName(column).setValue("S");
    EXPECT_FALSE(assessment::faltaIndicadorPrograma(record)) << column;
    record.fieldByName(column).clear();
    EXPECT_FALSE(assessment::faltaIndicadorPrograma(record)) << column;
    record.fieldByName(column).setValue("N");
    EXPECT_TRUE(assessment::faltaIndicadorPrograma(record)) << column;
  }
  record.fieldByName("ECF_IND_PJ_HAB").setValue("N");
  EXPECT_FALSE(assessment::faltaIndicadorPrograma(record));
  // Clearing IND_EBAS alone satisfies the rule again while the company is qualified, so the close
  // goes through.
  record.fieldByName("IND_EBAS").clear();
  record.fieldByName("ECF_IND_PJ_HAB").setValue("S");
  EXPECT_EQ(closeOrReopen(*e).outcome, ClosingOutcome::Closed);
}

TEST_F(PeriodRules, ARefusedSaveLeavesTheStoredAssessmentOpenAndTheStampsOnScreen) {
  insertYear(connection, 10, 2024);
  // A quarterly form with ECF_MES_BAL_RED 'B' makes the save fail during the close.
  connection.execute("UPDATE APURACAO_CONTABIL SET ECF_FORMA_APURACAO = 'T', ECF_MES_BAL_RED = 'B'"
                     " WHERE ID_APURACAO_CONTABIL = 10");
  auto e = edit(10);
  // Called directly, so the expected save error is read below instead of failing the test.
  const assessment::ClosingResult result = assessment::closeOrReopen(connection, e->record(), [&e] { e->save(); });
  EXPECT_EQ(result.outcome, ClosingOutcome::SaveRefused);
  // A refused save asks for a lock refresh, unlike an order refusal.
  EXPECT_TRUE(result.refreshLocks());
  ASSERT_EQ(e->saveErrors().size(), 1u);
  EXPECT_EQ(e->saveErrors()[0],
            "Se Forma de Apuração igual \"Trimestral\" a Forma de Apuração da Estivativa Mensal não deve ser "
            "informada!");
  EXPECT_FALSE(storedClosed(10));
  EXPECT_TRUE(storedValue(connection, 10, "DATA_FECHAMENTO").isNull());
  EXPECT_EQ(e->record().state(), db::DatasetState::Edit);
  // The closing stamps stay in the record on screen even though the stored row stays open.
  EXPECT_EQ(e->record().fieldByName("DATA_FECHAMENTO").value(), db::Value(db::Date(2025, 6, 10)));
  EXPECT_FALSE(e->record().fieldByName("USUARIO_FECHAMENTO").isNull());
}

TEST(PeriodEnd, TheStartDateGivesTheEndOfItsYearOrTheSpecialSituationDate) {
  const db::Date start(2019, 3, 15);
  // situation and date go in, and the expected end date comes out. Only situations 3 and 9 with a
  // date after the start give anything but 31/12 of the start's year.
  const struct {
    std::int64_t situation;
    std::optional<db::Date> date;
    db::Date expected;
  } cases[] = {
      {0, std::nullopt, db::Date(2019, 12, 31)},
      {0, db::Date(2019, 8, 10), db::Date(2019, 12, 31)},   // no special situation: its date is ignored
      {9, db::Date(2019, 8, 10), db::Date(2019, 8, 9)},     // situation 9 ends the day before
      {3, db::Date(2019, 8, 10), db::Date(2019, 8, 10)},
      {3, db::Date(2019, 3, 15), db::Date(2019, 12, 31)},   // the start day itself is not after the start
      {3, db::Date(2019, 2, 1), db::Date(2019, 12, 31)},
      {9, std::nullopt, db::Date(2019, 12, 31)},
  };
  // br() prints the date in the day/month/year form when a case fails.
  for (const auto& c : cases)
    EXPECT_EQ(assessment::dataFinalDoInicio(start, c.situation, c.date), c.expected)
        << c.situation << " " << (c.date ? c.date->br() : "-");
}

TEST(RelacionamentoPatrimonial, CutsTheMarkedPartsForTwoLineCodesOnly) {
  // Both marked parts are cut from the start marker through the end marker. In the first case, the
  // spaces on either side are kept, giving "SELECT 1  FROM T ;".
  const std::string marked = "SELECT 1 /*INI*/ AND X > 3 /*FIM*/ FROM T /*ini*/ WHERE Y /*fim*/;";
  const struct {
    std::string sql;
    std::string code;
    std::string expected;
  } cases[] = {
      {marked, "166.03", "SELECT 1  FROM T ;"},                  // both parts, markers in any case
      {marked, "340.04", "SELECT 1  FROM T ;"},
      {marked, "166.3", marked},                                 // any other code: unchanged
      {marked, "", marked},
      {"A /*FIM*/ B /*INI*/ C", "166.03", "A /*FIM*/ B /*INI*/ C"},  // end before start: stops
      {"A /*INI*/ B", "166.03", "A /*INI*/ B"},                  // no end
      {"Ação /*ini*/ é /*FIM*/ fim", "340.04", "Ação  fim"},     // accented text keeps its positions
  };
  // The markers are passed in upper case, yet the lower-case ones are cut as well.
  for (const auto& c : cases)
    EXPECT_EQ(assessment::RegraRelacionamentoPatrimonial(c.sql, c.code, "/*INI*/", "/*FIM*/"), c.expected)
        << c.sql << " " << c.code;
}

TEST_F(PeriodRules, AnAccountsMovementCountsItsOwnActiveItemsOfTheCompanysBranchesExactly) {
  // Branches of company 1 (fixture: 1 its own, 2 an affiliate of company 3): 3 an affiliate
  // pointing to company 1, 4 inactive, 5 not standard.
  connection.execute(R"sql(
    INSERT INTO FILIAL (ID_FILIAL, CODIGO_EMPRESA, CODIGO_EMPRESA_FILIAL, CODIGO_FILIAL, COLIGADA, PADRAO, ATIVO) VALUES
      (3, 3, 1, 3, 1, 1, 1), (4, 1, 2, 4, 0, 1, 0), (5, 1, 2, 5, 0, 0, 1);
    INSERT INTO CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA, CLASSIFICACAO, DESCRICAO, GRUPO_CONTAS, ATIVA) VALUES
      (100, 1, 1, '3.1', 'Receitas', 4, 1), (101, 1, 2, '3.2', 'Inativa', 4, 0), (102, 3, 1, '3.1', 'Outra', 4, 1);
    INSERT INTO LANCAMENTO_CONTABIL (ID_LANCAMENTO_CONTABIL, CODIGO_EMPRESA, DATA, ORIGEM) VALUES
      (1, 1, '2024-01-01', 1), (2, 1, '2024-03-31', 1), (3, 1, '2024-02-10', 9), (4, 1, '2024-04-01', 1),
      (5, 1, '2023-12-31', 1);
    INSERT INTO ITEM_LANCAMENTO_CONTABIL (ID_ITEM_LANCAMENTO, ID_LANCAMENTO_CONTABIL, CODIGO_CONTA_CONTABIL, ID_FILIAL, TIPO, VALOR) VALUES
      (1, 1, 100, NULL, 'D', 100.10), (2, 1, 100, 0, 'C', 30.05), (3, 2, 100, 0, 'D', 0.01),
      (4, 2, 100, 1, 'D', 5.00), (5, 2, 100, 3, 'D', 7.00), (6, 2, 100, 2, 'D', 1000),
      (7, 2, 100, 4, 'D', 1000), (8, 2, 100, 5, 'D', 1000), (9, 3, 100, NULL, 'D', 1000),
      (10, 4, 100, NULL, 'D', 1000), (11, 5, 100, NULL, 'D', 1000), (12, 1, 101, NULL, 'D', 1000),
      (13, 1, 102, NULL, 'C', 1000);
  )sql");
  const db::Date from(2024, 1, 1);
  const db::Date to(2024, 3, 31);
  auto movement = assessment::ValorMovimentadoPorContaContabilPeriodo(connection, 1, 100, from, to);
  // Traced: 100.10 − 30.05 + 0.01 + 5.00 + 7.00 = 82.06. Null and zero branches count, and so do
  // branch 1 and affiliate branch 3.
  EXPECT_EQ(movement.valor, db::Decimal::fromText("82.06"));
  EXPECT_EQ(movement.sigla, "D");

  // Credits above debits: the absolute value and "C".
  connection.execute("INSERT INTO ITEM_LANCAMENTO_CONTABIL (ID_ITEM_LANCAMENTO, ID_LANCAMENTO_CONTABIL,"
                     " CODIGO_CONTA_CONTABIL, ID_FILIAL, TIPO, VALOR) VALUES (20, 2, 100, NULL, 'C', 100.07)");
  movement = assessment::ValorMovimentadoPorContaContabilPeriodo(connection, 1, 100, from, to);
  // 82.06 − 100.07 = −18.01, reported as 18.01 with "C".
  EXPECT_EQ(movement.valor, db::Decimal::fromText("18.01"));
  EXPECT_EQ(movement.sigla, "C");

  // An inactive account, another company's account, a period without items: 0 and "D".
  for (const auto& [company, account] : {std::pair{1, 101}, std::pair{1, 102}, std::pair{3, 100}}) {
    movement = assessment::ValorMovimentadoPorContaContabilPeriodo(connection, company, account, from, to);
    EXPECT_TRUE(movement.valor.isZero()) << account;
    EXPECT_EQ(movement.sigla, "D") << account;
  }
  // No entries fall in 2022, so the empty sum is zero with "D".
  movement = assessment::ValorMovimentadoPorContaContabilPeriodo(connection, 1, 100, db::Date(2022, 1, 1),
                                                                  db::Date(2022, 12, 31));
  EXPECT_TRUE(movement.valor.isZero());
  EXPECT_EQ(movement.sigla, "D");
}
