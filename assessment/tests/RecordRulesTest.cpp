// The assessment record's statements, the defaults and copy of a new
// assessment, and the save steps, on a dataset over the real schema.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "assessment/ApuracaoContabilRecord.h"
#include "assessment/AssessmentSave.h"
#include "assessment/CsllRateChoice.h"
#include "assessment/NewAssessment.h"
#include "assessment/tests/AssessmentFixture.h"
#include "platform/db/Dataset.h"
#include "platform/db/DbError.h"

namespace db = apuracao::db;
namespace assessment = apuracao::assessment;
using assessment::testing::assessmentDatabase;
using assessment::testing::insertAssessment;
using assessment::testing::storedValue;
using assessment::testing::storeFile;

namespace {

// Fixture for each test: a fresh assessment database and a dataset configured as the assessment
// record before any test body runs. Columns and statements therefore come only from
// configureRecordDataset, and each test starts with nothing open.
struct RecordRules : ::testing::Test {
  // Declared before record, and members are initialized in declaration order, so the dataset is
  // always built on a connection that already exists.
  db::Connection connection = assessmentDatabase();
  db::Dataset record{connection};

  // Configuration is in the constructor, so the fields and the insert, modify and delete
  // statements are in place before openFor or any test code touches the dataset.
  RecordRules() { assessment::configureRecordDataset(record); }

  // Binds the company parameter before opening. Only that company's assessments are read: a row of
  // company 3 stays out of a list opened for company 1.
  void openFor(std::int64_t company) {
    record.setParam("empresa", company);
    record.open();
  }
  // Compares through asString, so a null field reads as empty text, and the derived columns read
  // in their display form.
  std::string text(const char* column) { return record.fieldByName(column).asString(); }
};

// Runs the save steps, collecting the error boxes and whether the monthly estimate got the focus.
struct SaveRun {
  // Every error box the save raised, in the order the feedback reported them.
  std::vector<std::string> errors;
  bool focused = false;
  // Set only when beforePostAssessment throws db::Abort; any other exception reaches the test
  // itself.
  bool abandoned = false;
};

// The feedback lambdas capture run by reference; they live only in this call's local feedback, so
// they never outlive run.
SaveRun runSave(db::Dataset& record, const assessment::DetailInputs& inputs) {
  SaveRun run;
  assessment::SaveFeedback feedback;
  feedback.error = [&](const std::string& text) { run.errors.push_back(text); };
  feedback.focusMonthlyEstimate = [&] { run.focused = true; };
  // A refused save shows up as db::Abort. Catching it here lets a test inspect the record and the
  // collected messages after the refusal instead of failing on the exception.
  try {
    assessment::beforePostAssessment(record, inputs, feedback);
  } catch (const db::Abort&) {
    run.abandoned = true;
  }
  return run;
}

}  // namespace

// Checks the column layout and the statements, then shows how the modify and delete statements
// treat nulls, the stored file and rows of other companies.
TEST_F(RecordRules, ListQueryReadsTheColumnsInOrderWithoutTheFilesAndAChangeKeepsThem) {
  // Assessment 4 of company 1 has two null indicators. Assessment 6 belongs to company 3, so it
  // must not be listed and must survive the delete of 4.
  insertAssessment(connection, 4, 1, "DATA_INICIAL, DATA_FINAL, ECF_IND_DEREX, IND_REPES",
                   "'2024-03-15', '2024-12-31', NULL, NULL");
  // A stored file, so the later change can show that the modify statement leaves it untouched.
  storeFile(connection, 4, "ECD_ARQUIVO_GERADO", "\x01\x02");
  insertAssessment(connection, 6, 3);
  openFor(1);
  // ASSERT, so the positional lookups below never index past a shorter field list.
  ASSERT_EQ(record.fieldCount(), 127u);
  EXPECT_EQ(record.field(0).name(), "ID_APURACAO_CONTABIL");
  EXPECT_EQ(record.field(104).name(), "CODIGO_PLANO_REFERENCIAL");
  EXPECT_EQ(record.field(105).name(), "DT_I");
  EXPECT_EQ(record.field(106).name(), "DT_F");
  EXPECT_EQ(record.field(126).name(), "IND_REPETRO_TEMPORARIO");
  for (const char* file : {"ECD_ARQUIVO_RTF", "ECD_ARQUIVO_GERADO", "ECF_ARQUIVO_GERADO"}) {
    EXPECT_EQ(record.findField(file), nullptr) << file;
    // The name is searched with a leading space, so a longer name that merely ends in the same
    // text does not count as a match.
    for (const db::SqlLines& statement : {record.insertSql, record.modifySql, record.deleteSql})
      EXPECT_EQ(statement.text().find(std::string(" ") + file), std::string::npos) << file;
  }
  ASSERT_EQ(record.recordCount(), 1u);  // company 1 only
  // The derived columns show day and month of the stored dates: a start stored as the 15th of
  // month 3 reads "15/03".
  EXPECT_EQ(text("DT_I"), "15/03");
  EXPECT_EQ(text("DT_F"), "31/12");
  EXPECT_EQ(text("IND_REPES"), "N");  // read as "N" when null

  // A change stores "N" for a null among the thirteen, keeps other nulls, and leaves the file alone.
  record.edit();
  // ECF_IND_DEREX and IND_EBAS are among the thirteen columns stored as "N" when null, while
  // ECF_DIF_FCONT is not, so it is stored null.
  record.fieldByName("ECF_IND_DEREX").clear();
  record.fieldByName("IND_EBAS").clear();
  record.fieldByName("ECF_DIF_FCONT").clear();
  // A plain text change stored alongside the nulls, to show the other columns are written as
  // given.
  record.fieldByName("ECF_NUM_REC").setValue("REC-1");
  record.post();
  // post only stages the change in the dataset. The stored values are checked after applyUpdates
  // has run the modify statement.
  record.applyUpdates();
  record.commitUpdates();
  EXPECT_EQ(storedValue(connection, 4, "ECF_IND_DEREX").asText(), "N");
  EXPECT_EQ(storedValue(connection, 4, "IND_EBAS").asText(), "N");
  EXPECT_TRUE(storedValue(connection, 4, "ECF_DIF_FCONT").isNull());
  EXPECT_EQ(storedValue(connection, 4, "ECF_NUM_REC").asText(), "REC-1");
  // The blob written before the edit is compared byte for byte: the modify statement never names
  // the file column.
  EXPECT_EQ(storedValue(connection, 4, "ECD_ARQUIVO_GERADO"), db::Value(db::Blob{{1, 2}}));

  // The delete statement removes row 4 only; storedValue reads null for the absent row, while
  // company 3's row 6 is still there.
  record.remove();
  record.applyUpdates();
  EXPECT_TRUE(storedValue(connection, 4, "ID_APURACAO_CONTABIL").isNull());
  EXPECT_FALSE(storedValue(connection, 6, "ID_APURACAO_CONTABIL").isNull());
}

// Company 3's assessment exists, yet fillNewAssessment for company 1 finds nothing to copy and
// returns 0, its value when no earlier assessment of that company exists.
TEST_F(RecordRules, FirstAssessmentOfACompanyGetsOnlyTheDefaults) {
  insertAssessment(connection, 3, 3, "DATA_INICIAL, ECF_MES_BAL_RED", "'2024-01-01', 'B'");  // another company
  openFor(1);
  record.insert();
  EXPECT_EQ(assessment::fillNewAssessment(record, connection, 1), 0);
  // Identifier 1 is not taken from the other company's row 3; the next test shows new identifiers
  // come from the SQ_APURACAO_CONTABIL sequence.
  EXPECT_EQ(record.fieldByName("ID_APURACAO_CONTABIL").asInteger(), 1);
  EXPECT_EQ(record.fieldByName("CODIGO_EMPRESA").asInteger(), 1);
  // The creation date is the fixed current date of the test database, the same one the generation
  // stamps get elsewhere.
  EXPECT_EQ(record.fieldByName("DATA_CRIACAO").value(), db::Value(db::Date(2025, 6, 10)));
  // The creation user is whatever the current-user lookup gives on the same connection.
  EXPECT_EQ(text("USUARIO_CRIACAO"), apuracao::data::UsuarioAtual(connection));
  // An empty expected text here means the column gets no default and reads as empty.
  const std::pair<const char*, const char*> defaults[] = {
      {"ECF_SIT_ESPECIAL", "0"},          {"ECF_CONTADOR_COD_QUALIF", "900"}, {"ECF_PROCURADOR_COD_QUALIF", "309"},
      {"ECF_FORMA_TRIBUTACAO", "1"},      {"ECF_FORMA_APURACAO", "A"},        {"ECF_COD_QUALIF_PJ", "01"},
      {"ECF_FORMA_TRIB_PER", "R"},        {"ECF_MES_BAL_RED", "E"},           {"ECF_TIP_ESC_PRE", "L"},
      {"ECF_IND_ALIQ_CSLL", "N"},         {"ECF_IND_AVAL_ESTOQ", "1"},        {"ECF_IND_REC_RECEITA", "2"},
      {"ECF_RETIFICADORA", "N"},          {"ECF_IND_POLO_AM", "N"},           {"IND_REPETRO_TEMPORARIO", "N"},
      {"ECD_FINALIDADE_ESCRITURACAO", "0"}, {"ESCRITURACAO_CONSOLIDADA", "0"}, {"ECF_DIF_FCONT", ""},
      {"ECF_PAT_REMAN_CIS", ""},
  };
  for (auto [column, value] : defaults) EXPECT_EQ(text(column), value) << column;
}

// Assessment 7 is the source: fillNewAssessment returns its identifier, and only some columns are
// copied, each with its own null handling.
TEST_F(RecordRules, NewAssessmentCopiesTheLatestStartDateWithNumbersNullAsZero) {
  // The later start date has the lower identifier: the start date decides.
  insertAssessment(connection, 9, 1,
                   "DATA_INICIAL, ECF_CONTADOR_COD_QUALIF, ECF_PROCURADOR_COD_QUALIF, ECF_MES_BAL_RED, ECF_CONTADOR_CRC",
                   "'2022-01-01', 203, 205, '0', 'OLD'");
  insertAssessment(connection, 7, 1,
                   "DATA_INICIAL, ECF_CONTADOR_COD_QUALIF, ECF_PROCURADOR_COD_QUALIF, ECF_MES_BAL_RED, "
                   "ECF_CONTADOR_CRC, ECF_CONTADOR_NOME, ECF_CONTADOR_CNPJ_CPF, ECF_IND_QTE_SCP, ECF_IND_LUC_EXP, "
                   "ECF_IND_AVAL_ESTOQ, IND_REPES, IND_RECAP, ECF_DIF_FCONT, ECF_SIT_ESPECIAL, ECF_IND_ALIQ_CSLL",
                   "'2023-01-01', NULL, NULL, 'B', 'SP-123', 'Fulano', '12345678909', NULL, 'S', 3, NULL, 'S', "
                   "'S', NULL, '2'");
  openFor(1);
  record.insert();
  // Returns the identifier of the assessment it copied from, 7 here.
  EXPECT_EQ(assessment::fillNewAssessment(record, connection, 1), 7);
  // Null handling differs by column. ECF_IND_QTE_SCP, like the accountant's qualification, becomes
  // 0. The representative's qualification, IND_REPES and ECF_SIT_ESPECIAL end with the value the
  // defaults gave them.
  const std::pair<const char*, const char*> expected[] = {
      {"ECF_CONTADOR_COD_QUALIF", "0"},    // null copies as 0, not the default 900
      {"ECF_PROCURADOR_COD_QUALIF", "309"},  // null keeps the default
      {"ECF_MES_BAL_RED", "B"},
      {"ECF_CONTADOR_CRC", "SP-123"},
      {"ECF_CONTADOR_NOME", ""},  // names and documents are not copied
      {"ECF_CONTADOR_CNPJ_CPF", ""},
      {"ECF_IND_QTE_SCP", "0"},
      {"ECF_IND_LUC_EXP", "N"},  // not a copied column
      {"ECF_IND_AVAL_ESTOQ", "3"},
      {"IND_REPES", "N"},
      {"IND_RECAP", "S"},
      {"ECF_DIF_FCONT", "S"},
      {"ECF_SIT_ESPECIAL", "0"},
      {"ECF_IND_ALIQ_CSLL", "2"},
  };
  for (auto [column, value] : expected) EXPECT_EQ(text(column), value) << column;
  // An uncopied column stays truly null, not empty text; the text comparison above cannot tell
  // those apart.
  EXPECT_TRUE(record.fieldByName("ECF_CONTADOR_NOME").isNull());
}

// With the sequence row deleted, filling the new row fails. The DbError names the sequence, and
// the dataset is left in Browse with no row, so no half-made record remains.
TEST_F(RecordRules, FailingSequenceNamesItAndLeavesNoRow) {
  connection.execute("DELETE FROM SEQUENCIA WHERE NOME = 'SQ_APURACAO_CONTABIL'");
  openFor(1);
  // Filling in afterInsert makes the failure happen inside insert(), the call that must undo its
  // own new row.
  record.afterInsert = [&](db::Dataset& d) { assessment::fillNewAssessment(d, connection, 1); };
  try {
    record.insert();
    // Reached only if insert() returns normally.
    FAIL() << "the insert should fail";
  } catch (const db::DbError& e) {
    EXPECT_STREQ(e.what(), "Sequence KORVA_FIS.SQ_APURACAO_CONTABIL não existe!");
  }
  EXPECT_EQ(record.recordCount(), 0u);
  EXPECT_EQ(record.state(), db::DatasetState::Browse);
}

// The start is fixed at the 15th of month 3. Situation 0 always ends on the year's last day.
// Situation 9 ends the day before its situation date (10 gives 9). Situation 3 ends on its
// situation date unless that date is missing or before the start: then the year's last day is kept
// and a message is shown, but the save goes on.
TEST_F(RecordRules, OpenAssessmentDerivesItsEndDate) {
  struct Case {
    int situation;
    std::optional<db::Date> situationDate;
    db::Date expected;
    bool message;
  };
  const Case cases[] = {
      {0, std::nullopt, db::Date(2024, 12, 31), false},
      {0, db::Date(2024, 8, 10), db::Date(2024, 12, 31), false},
      {9, db::Date(2024, 8, 10), db::Date(2024, 8, 9), false},
      {3, db::Date(2024, 8, 10), db::Date(2024, 8, 10), false},
      {3, db::Date(2024, 3, 15), db::Date(2024, 3, 15), false},  // the start day itself is accepted
      {3, db::Date(2024, 2, 1), db::Date(2024, 12, 31), true},
      {3, std::nullopt, db::Date(2024, 12, 31), true},
  };
  openFor(1);
  for (const Case& c : cases) {
    SCOPED_TRACE("situation " + std::to_string(c.situation));
    // Every case starts from a fresh insert filled with the defaults, and the cancel at the end
    // discards it, so no case sees another's values.
    record.insert();
    assessment::fillNewAssessment(record, connection, 1);
    record.fieldByName("DATA_INICIAL").setValue(db::Date(2024, 3, 15));
    record.fieldByName("ECF_SIT_ESPECIAL").setValue(c.situation);
    if (c.situationDate) record.fieldByName("ECD_DATA_SIT_ESP").setValue(*c.situationDate);
    // Empty DetailInputs: no signer marked as legal representative and no qualification chosen.
    const SaveRun run = runSave(record, {});
    EXPECT_FALSE(run.abandoned);
    // Checked even when a message was shown, because that message does not abandon the save.
    EXPECT_EQ(record.fieldByName("DATA_FINAL").value(), db::Value(c.expected));
    EXPECT_EQ(run.errors, c.message ? std::vector<std::string>{"Data Situação Especial precisa ser maior que Data "
                                                              "Inicial! Por favor, verifique!"}
                                    : std::vector<std::string>{});
    record.cancel();
  }
}

// Assessment 1 carries both closing stamps, so it is closed. Every case changes only its listed
// columns from a consistent base; the refusal it gets is the first check to fail, and the closed
// record keeps its stored end date.
TEST_F(RecordRules, ClosedAssessmentChecksRefuseTheSaveInOrder) {
  const std::string crcContador = "O assinante da escrituração que estiver qualificado como Contador deverá ter os "
                                  "dados do CRC preenchidos.";
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, db::Value>> changes;
    bool respLegal;
    std::string versao;
    std::string message;  // empty: saved
    bool focus;
  };
  // Only the monthly-estimate checks move the focus. The CRC, signer and term checks refuse the
  // save without it.
  const Case cases[] = {
      {"consistent", {}, true, "9.00", "", false},
      {"annual without estimate", {{"ECF_MES_BAL_RED", {}}}, true, "9.00",
       "Se Forma de Apuração igual \"Anual\" a forma de apuração da estivativa mensal deve ser informada!", true},
      {"quarterly with estimate", {{"ECF_FORMA_APURACAO", "T"}}, true, "9.00",
       "Se Forma de Apuração igual \"Trimestral\" a Forma de Apuração da Estivativa Mensal não deve ser informada!",
       true},
      {"presumed profit not out of period", {{"ECF_FORMA_TRIB_PER", "P"}}, true, "9.00",
       "Se Forma de Apuração igual \"Anual\"\nForma de Tributação no Período diferente \"Real\" ou \"Real "
       "Estimativa\"\nForma de Apuração da Estimativa Mensal deve ser \"Fora do Período\"!",
       true},
      {"presumed profit out of period", {{"ECF_FORMA_TRIB_PER", "P"}, {"ECF_MES_BAL_RED", "0"}}, true, "9.00", "",
       false},
      {"real with unknown estimate", {{"ECF_MES_BAL_RED", "X"}}, true, "9.00",
       "Se Forma de Apuração igual \"Anual\"\nForma de Tributação no Período igual \"Real\" ou \"Real "
       "Estimativa\"\nForma de Apuração da Estimativa Mensal deve ser \"Fora do Período\" ou \"Receita Bruta\" ou "
       "\"Balanço ou Balancete\"!",
       true},
      {"no legal representative", {}, false, "9.00", "Um dos assinantes deve ser o Responsável Legal pela Apuração",
       false},
      {"representative accountant without CRC", {{"ECF_PROCURADOR_COD_QUALIF", 900}}, true, "9.00", crcContador,
       false},
      {"accountant without CRC state", {{"ECF_CONTADOR_CRC_UF", {}}}, true, "9.00", crcContador, false},
      {"substitute without term qualification", {{"ECD_FINALIDADE_ESCRITURACAO", 1}}, true, "9.00",
       "A qualificação do responsável pelo termo de verificação para fins de substituição da ECD não foi informado.",
       false},
      {"substitute 910 without CRC",
       {{"ECD_FINALIDADE_ESCRITURACAO", 1}, {"ECD_RESP_TERMO_COD_QUALIF", "910"}},
       true, "9.00",
       "O responsável pelo termo de verificação para fins de substituição da ECD deverá ter os dados do CRC "
       "preenchidos.",
       false},
      {"substitute 920 without CRC", {{"ECD_FINALIDADE_ESCRITURACAO", 1}, {"ECD_RESP_TERMO_COD_QUALIF", "920"}},
       true, "9.00", "", false},
      {"substitute 7.00 without reason",
       {{"ECD_FINALIDADE_ESCRITURACAO", 1}, {"ECD_RESP_TERMO_COD_QUALIF", "920"}},
       true, "7.00",
       "O Motivo Substituição da ECD deve ser prenchido para os casos de Finalidade Escrituração Substituta e "
       "versão 7.00 do Layout.",
       false},
  };
  // The accountant's CRC number, state and date are filled, so the base passes the CRC check for
  // the accountant's default qualification 900.
  insertAssessment(connection, 1, 1,
                   "DATA_INICIAL, DATA_FINAL, DATA_FECHAMENTO, USUARIO_FECHAMENTO, ECF_CONTADOR_CRC, "
                   "ECF_CONTADOR_CRC_UF, ECF_CONTADOR_CRC_DATA",
                   "'2024-01-01', '2024-06-30', '2025-01-10', 'ANA', 'SP-1', 'SP', '2026-12-31'");
  openFor(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    record.edit();
    // A default-constructed db::Value ({}) clears the column.
    for (const auto& [column, value] : c.changes) record.fieldByName(column).setValue(value);
    // respAssinante1 marks the first signer, whose legal-representative flag the save stores on
    // the accountant's columns, as legal representative.
    assessment::DetailInputs inputs;
    inputs.respAssinante1 = c.respLegal;
    inputs.versaoECD = c.versao;
    const SaveRun run = runSave(record, inputs);
    // A refusal is always both an abort and exactly one message; a save that passes has neither.
    EXPECT_EQ(run.abandoned, !c.message.empty());
    EXPECT_EQ(run.errors, c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
    EXPECT_EQ(run.focused, c.focus);
    EXPECT_EQ(record.fieldByName("DATA_FINAL").value(), db::Value(db::Date(2024, 6, 30)));  // kept when closed
    record.cancel();
  }

  // The same inconsistent record open saves, and gets its end date.
  record.edit();
  // Clearing the closing date alone makes the record open. The cleared monthly estimate, refused
  // in the annual case while closed, then saves silently, and the end date becomes the start
  // year's last day.
  record.fieldByName("DATA_FECHAMENTO").clear();
  record.fieldByName("ECF_MES_BAL_RED").clear();
  const SaveRun open = runSave(record, {});
  EXPECT_FALSE(open.abandoned);
  EXPECT_TRUE(open.errors.empty());
  EXPECT_EQ(record.fieldByName("DATA_FINAL").value(), db::Value(db::Date(2024, 12, 31)));
}

// The CRC columns are cleared or kept from each role's qualification. Accountant 910 and
// representative 900 keep theirs, 203 clears both, and a null clears only the accountant's.
TEST_F(RecordRules, CrcDataFollowsTheQualificationAndTheChosenCodesAreTaken) {
  insertAssessment(connection, 1, 1,
                   "DATA_INICIAL, ECF_CONTADOR_CRC, ECF_CONTADOR_CRC_UF, ECF_CONTADOR_CRC_DATA, ECF_PROCURADOR_CRC, "
                   "ECF_PROCURADOR_CRC_UF, ECF_PROCURADOR_CRC_DATA",
                   "'2024-01-01', 'C1', 'SP', '2026-01-01', 'P1', 'RJ', '2026-02-01'");
  openFor(1);
  struct Case {
    db::Value contador, procurador;
    bool contadorKeeps, procuradorKeeps;
  };
  // Each case goes through a save, and the next edit restarts from the stored row, so the CRC data
  // is full again at the start of each case.
  const Case cases[] = {
      {910, 900, true, true},
      {203, 203, false, false},
      {{}, {}, false, true},  // an unset representative's qualification keeps its CRC
  };
  for (const Case& c : cases) {
    record.edit();
    record.fieldByName("ECF_CONTADOR_COD_QUALIF").setValue(c.contador);
    record.fieldByName("ECF_PROCURADOR_COD_QUALIF").setValue(c.procurador);
    // ASSERT, so a refused save stops before the field checks.
    ASSERT_FALSE(runSave(record, {}).abandoned);
    for (const char* column : {"ECF_CONTADOR_CRC", "ECF_CONTADOR_CRC_UF", "ECF_CONTADOR_CRC_DATA"})
      EXPECT_EQ(record.fieldByName(column).isNull(), !c.contadorKeeps) << column << " " << c.contador.asText();
    for (const char* column : {"ECF_PROCURADOR_CRC", "ECF_PROCURADOR_CRC_UF", "ECF_PROCURADOR_CRC_DATA"})
      EXPECT_EQ(record.fieldByName(column).isNull(), !c.procuradorKeeps) << column << " " << c.procurador.asText();
    record.cancel();
  }

  // The qualification look-ups' entries give the codes, when an entry with an identifier is chosen.
  record.edit();
  assessment::DetailInputs inputs;
  // Marks the second signer, so the representative's flag is stored as "S" and the accountant's as
  // "N".
  inputs.respAssinante2 = true;
  inputs.contador = assessment::DetailInputs::Qualification{12, db::Value(std::string("203"))};
  inputs.procurador = assessment::DetailInputs::Qualification{0, db::Value(std::string("999"))};
  inputs.respTermo = assessment::DetailInputs::Qualification{30, db::Value(std::string("910"))};
  ASSERT_FALSE(runSave(record, inputs).abandoned);
  EXPECT_EQ(text("ECF_CONTADOR_COD_QUALIF"), "203");
  EXPECT_EQ(text("ECF_PROCURADOR_COD_QUALIF"), "309");
  EXPECT_EQ(text("ECD_RESP_TERMO_COD_QUALIF"), "910");
  EXPECT_EQ(text("ECF_CONTADOR_RESP_LEGAL"), "N");
  EXPECT_EQ(text("ECF_PROCURADOR_RESP_LEGAL"), "S");
}

// Up to 2014 the choice is a yes/no pair in two columns; later years get three rates in three
// columns. From the first year given, the second rate and new-record value switch from value 2 to
// value 4. 2019 is past the list's threshold but before the detail's, so the same year gives
// different options.
TEST(CsllRateChoice, OptionSetsByStartYear) {
  struct Case {
    int year, firstYearOf15;
    std::vector<std::string> items, values;
    int columns;
    std::string newValue;
  };
  const Case cases[] = {
      {2014, assessment::kListFirstYearOf15, {"Sim", "Não"}, {"S", "N"}, 2, "N"},
      {2017, assessment::kListFirstYearOf15, {"9%", "17%", "20%"}, {"1", "2", "3"}, 3, "2"},
      {2020, assessment::kListFirstYearOf15, {"9%", "15%", "20%"}, {"1", "4", "3"}, 3, "1"},
      {2019, assessment::kListFirstYearOf15, {"9%", "15%", "20%"}, {"1", "4", "3"}, 3, "1"},
      {2019, assessment::kDetailFirstYearOf15, {"9%", "17%", "20%"}, {"1", "2", "3"}, 3, "2"},
  };
  for (const Case& c : cases) {
    // Depends only on the year and the threshold passed, so both thresholds can be tried for the
    // same year.
    const assessment::CsllRateChoice choice = assessment::csllRateChoice(c.year, c.firstYearOf15);
    EXPECT_EQ(choice.items, c.items) << c.year;
    EXPECT_EQ(choice.values, c.values) << c.year;
    EXPECT_EQ(choice.columns, c.columns) << c.year;
    EXPECT_EQ(choice.newValue, c.newValue) << c.year;
  }
}
