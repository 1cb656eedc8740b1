/*
 * Checks the reference data that an empty ERP database comes loaded with. It checks the row counts
 * of each published table, spot values, the ECF code list views with their layout 7 texts, and the
 * layout version functions for ECD and ECF by date. Each test opens its own empty database. The
 * text helper here and count from ErpAssertions each read a single scalar.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/db/Query.h"
#include "platform/erp/testing/ErpTestDatabase.h"
#include "platform/erp/tests/ErpAssertions.h"

namespace apuracao::erp {
namespace {

using tests::count;

// Returns the first column of the first row as text; the tests use it where SQL concatenates
// several fields into one value to compare.
std::string text(db::Connection& db, const std::string& sql) {
  db::Query query(db, sql);
  return query.scalar().asText();
}

TEST(ReferenceData, LoadsEveryPublishedTable) {
  db::Connection db = testing::emptyErpDatabase();
  const struct {
    const char* table;
    std::int64_t rows;
  } expected[] = {
      {"PAIS", 245},
      {"ESTADO", 28},  // 27 states and "EX"
      {"CIDADE", 27},
      {"TIPO_LANCAMENTO_LALUR", 726},
      {"TIPO_LANCAMENTO_LACS", 658},
      {"TIPO_LANCAMENTO_L210", 102},
      {"APURACAO_LALUR_TABELA_RFB", 126},
      {"APURACAO_LALUR_TABELA_RFB_LINHA", 903},
      {"PLANO_CONTAS_REFERENCIAL", 1109},
      {"ECF_QUALIFICACAO_SOCIO", 22},
      {"ECF_QUALIFICACAO_RESP_LEGAL", 8},
      {"ECF_COD_QUALIFICACAO", 21},
  };
  // Each failure is tagged with its table name, so a wrong count points to the table.
  for (const auto& [table, rows] : expected)
    EXPECT_EQ(count(db, (std::string("SELECT COUNT(*) FROM ") + table).c_str()), rows) << table;
}

TEST(ReferenceData, SpotChecks) {
  db::Connection db = testing::emptyErpDatabase();
  // Joining two columns with '/' checks both fields of one row in a single comparison.
  EXPECT_EQ(text(db, "SELECT DESCRICAO || '/' || CODIGO_BACEN FROM PAIS WHERE CODIGO_SISCOMEX = 105"), "BRASIL/1058");
  EXPECT_EQ(text(db, "SELECT NOME FROM CIDADE WHERE CODIGO_MUNICIPIO_IBGE = 3550308"), "São Paulo");
  // Totalizer lines: line 2 is computed and not alterable, of nature "profit".
  EXPECT_EQ(text(db, "SELECT TIPO || TIPO_LANCAMENTO FROM TIPO_LANCAMENTO_LALUR WHERE CODIGO_LANCAMENTO = '2'"), "CNAL");
  // Each of the 21 listed codes must be present; a missing code lowers the count.
  EXPECT_EQ(count(db, "SELECT COUNT(*) FROM TIPO_LANCAMENTO_LALUR WHERE CODIGO_LANCAMENTO IN"
                      " ('2', '9', '93', '166.03', '168', '169', '170', '171', '173', '174', '175', '178', '184',"
                      "  '267', '342', '343', '344', '345', '347', '348', '349')"),
            21);
  // All six of these L210 codes must be of TIPO 'CNA'.
  EXPECT_EQ(count(db, "SELECT COUNT(*) FROM TIPO_LANCAMENTO_L210 WHERE TIPO = 'CNA' AND CODIGO_LANCAMENTO IN"
                      " ('31', '37', '66', '69', '98', '99')"),
            6);
  EXPECT_EQ(text(db, "SELECT TRIBUTO || DATA_INICIO_VIGENCIA FROM APURACAO_LALUR_TABELA_RFB"
                     " WHERE CODIGO_TABELA_RFB = '1000'"),
            "I2018-01-01");
}

TEST(ReferenceData, EcfCodeListsCarryTheLayoutSevenTexts) {
  db::Connection db = testing::emptyErpDatabase();
  EXPECT_EQ(text(db, "SELECT DESCRICAO FROM V_ECF_IND_SITUACAO_ESPECIAL WHERE CODIGO = '7'"), "Transformação");
  EXPECT_EQ(text(db, "SELECT DESCRICAO_VERSAO_0007 FROM V_ECF_IND_SITUACAO_ESPECIAL WHERE CODIGO = '7'"),
            "Mudança de Qualificação da Pessoa Jurídica");
  EXPECT_EQ(text(db, "SELECT DESCRICAO_VERSAO_0007 FROM V_ECF_IND_INICIO_PERIODO WHERE CODIGO = '3'"),
            "Resultante de Mudança de Qualificação da Pessoa Jurídica");
  // The full lists must hold exactly 10 special situations and 9 taxation forms.
  EXPECT_EQ(count(db, "SELECT COUNT(*) FROM V_ECF_IND_SITUACAO_ESPECIAL"), 10);
  EXPECT_EQ(count(db, "SELECT COUNT(*) FROM V_ECF_FORMA_TRIBUTACAO"), 9);
  EXPECT_EQ(text(db, "SELECT CODIGO || DESCRICAO FROM V_ECF_COD_QUALIFICACAO WHERE ID_ECF_COD_QUALIFICACAO = 900"),
            "900Contador/Contabilista");
  // Brazilian partners, persons: the list the partner window offers for country 105.
  EXPECT_EQ(count(db, "SELECT COUNT(*) FROM V_ECF_QUALIFICACAO_SOCIO WHERE PAIS = '105' AND IND_QUALIF_SOCIO = 'PF'"),
            12);
}

// BuscaVersaoECD takes a start date. BuscaVersaoECF takes a start date and a special situation
// code, and with a nonzero code the expected layout steps back a year. For example, 2025-06-30
// with code 1 gives 0011, which is the layout for 2024-03-15 with code 0.
TEST(ReferenceData, LayoutVersionsFollowTheStartDate) {
  db::Connection db = testing::emptyErpDatabase();
  const struct {
    const char* sql;
    const char* version;
  } cases[] = {
      {"SELECT BuscaVersaoECD('2012-06-30')", "1.00"}, {"SELECT BuscaVersaoECD('2013-01-01')", "2.00"},
      {"SELECT BuscaVersaoECD('2014-01-01')", "3.00"}, {"SELECT BuscaVersaoECD('2019-12-31')", "8.00"},
      {"SELECT BuscaVersaoECD('2024-03-15')", "9.00"}, {"SELECT BuscaVersaoECF('2014-01-01', 0)", "0001"},
      {"SELECT BuscaVersaoECF('2024-03-15', 0)", "0011"}, {"SELECT BuscaVersaoECF('2025-01-01', 0)", "0012"},
      // A special situation takes the layout of the previous calendar year.
      {"SELECT BuscaVersaoECF('2025-06-30', 1)", "0011"}, {"SELECT BuscaVersaoECF('2015-06-30', 3)", "0001"},
  };
  // The SQL is printed on failure, so the date and code that failed are visible.
  for (const auto& [sql, version] : cases) EXPECT_EQ(text(db, sql), version) << sql;
}

}  // namespace
}  // namespace apuracao::erp
