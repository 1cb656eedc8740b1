/*
 * Tests the shared company, session, sequence, value-list and look-up operations against an empty
 * ERP database. Company 1 is the head of branch 2, company 3 stands alone, and the three
 * companies' logos are set to bytes, null and empty. Several tests pass SQL text as names or
 * values and then recount rows, showing that nothing was run and nothing deleted.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>

#include "data/CompanyQueries.h"
#include "data/SessionQueries.h"
#include "data/ValueList.h"
#include "data/ValueLookup.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/erp/testing/ErpTestDatabase.h"

using namespace apuracao;
using namespace apuracao::data;

namespace {

class SharedOperationsTest : public ::testing::Test {
 protected:
  // FILIAL links head company 1 to branch company 2; company 3 has no FILIAL row.
  void SetUp() override {
    session.execute(R"sql(
      INSERT INTO EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, DATA_REGISTRO)
      VALUES (1, 'Indústria Água Clara Ltda', '2020-05-04'), (2, 'Filial Norte', NULL), (3, 'Coligada Sul', NULL);
      INSERT INTO FILIAL (ID_FILIAL, CODIGO_EMPRESA, CODIGO_EMPRESA_FILIAL, CODIGO_FILIAL) VALUES (1, 1, 2, 1);
    )sql");
    // Logos bound: the engines spell a blob literal differently. Company 2 has none, 3 an empty one.
    db::Query logo(session, "UPDATE EMPRESA SET LOGOTIPO = :logo WHERE CODIGO_EMPRESA = :empresa");
    // Company 1 gets a four-byte logo and company 3 an empty blob; company 2 keeps its null.
    const std::pair<int, db::Blob> logos[] = {{1, db::Blob{{0x89, 'P', 'N', 'G'}}}, {3, db::Blob{}}};
    for (const auto& [company, picture] : logos) {
      logo.setParam("logo", picture);
      logo.setParam("empresa", company);
      logo.execute();
    }
  }

  // Answer of the first column of the first row.
  db::Value sql(const std::string& text) { return db::Query(session, text).scalar(); }

  // Returns the DbError's message, or "(no failure)" when the action succeeds; any other exception
  // propagates and fails the test.
  std::string failure(const std::function<void()>& action) {
    try {
      action();
    } catch (const db::DbError& e) {
      return e.what();
    }
    return "(no failure)";
  }

  db::Connection session = erp::testing::emptyErpDatabase();
};

}  // namespace

// 0 and negative codes mean all companies and are answered without a query, even on a closed
// connection; a known name comes back in upper case, an unknown code as an empty string.
TEST_F(SharedOperationsTest, CompanyNameForAllCompaniesNeedsNoDatabase) {
  db::Connection closed;
  EXPECT_EQ(NomeEmpresa(closed, 0), "<Todas>");
  EXPECT_EQ(NomeEmpresa(closed, -1), "<Todas>");
  EXPECT_EQ(NomeEmpresa(session, 1), "INDÚSTRIA ÁGUA CLARA LTDA");
  EXPECT_EQ(NomeEmpresa(session, 99), "");
}

// A logo only when the current company has non-empty bytes: no company, a null, an empty blob or a
// closed connection all give nothing.
TEST_F(SharedOperationsTest, LogoOfTheCurrentCompanyOrNothing) {
  EXPECT_FALSE(LogotipoEmpresa(session));  // no current company yet
  session.call("KORVA.PKG_KORVA.SET_EMPRESA", {1});
  ASSERT_TRUE(LogotipoEmpresa(session));
  EXPECT_EQ(LogotipoEmpresa(session)->bytes, (std::vector<unsigned char>{0x89, 'P', 'N', 'G'}));
  for (int company : {2, 3}) {  // null and empty picture
    session.call("KORVA.PKG_KORVA.SET_EMPRESA", {company});
    EXPECT_FALSE(LogotipoEmpresa(session)) << company;
  }
  db::Connection closed;
  EXPECT_FALSE(LogotipoEmpresa(closed));
}

// A branch maps to its head company and a standalone company to itself; an unknown code gives 0.
TEST_F(SharedOperationsTest, HeadCompanyOfABranch) {
  EXPECT_EQ(EmpresaDaFilial(session, 2), 1);  // a branch: its head company
  EXPECT_EQ(EmpresaDaFilial(session, 1), 1);  // a head company: itself
  EXPECT_EQ(EmpresaDaFilial(session, 3), 3);
  EXPECT_EQ(EmpresaDaFilial(session, 77), 0);  // neither
}

// The session starts with company 0; the server time can be fixed through the session package and
// is then read back exactly.
TEST_F(SharedOperationsTest, SessionUserCompanyAndServerTime) {
  EXPECT_EQ(UsuarioAtual(session), "KORVA");
  EXPECT_EQ(EmpresaAtual(session), 0);
  session.call("KORVA.PKG_KORVA.SET_EMPRESA", {2});
  EXPECT_EQ(EmpresaAtual(session), 2);
  const db::DateTime fixed(db::Date(2025, 12, 31), 23, 0, 5);
  session.call("KORVA.PKG_KORVA.SET_DATA_HORA_SERVIDOR", {fixed});
  EXPECT_EQ(DataHoraServidor(session), fixed);
}

TEST_F(SharedOperationsTest, NextSequenceValueWithTheNameTrimmed) {
  // The schema prefix and surrounding spaces are dropped, so both spellings draw from one
  // sequence: 1, then 2.
  EXPECT_EQ(ProximoSequencial(session, "  KORVA_FIS.SQ_APURACAO_CONTABIL  "), 1);
  EXPECT_EQ(ProximoSequencial(session, "SQ_APURACAO_CONTABIL"), 2);
  const db::Value sequences = sql("SELECT COUNT(*) FROM SEQUENCIA");
  EXPECT_EQ(failure([&] { ProximoSequencial(session, "  SQ_NAO_EXISTE "); }), "Sequence SQ_NAO_EXISTE não existe!");
  // SQL text in the name is reported as an unknown sequence, and the recount shows nothing was
  // deleted.
  EXPECT_EQ(failure([&] { ProximoSequencial(session, " SQ_X FROM DUAL; DELETE FROM SEQUENCIA -- "); }),
            "Sequence SQ_X FROM DUAL; DELETE FROM SEQUENCIA -- não existe!");
  EXPECT_EQ(sql("SELECT COUNT(*) FROM SEQUENCIA"), sequences);
}

TEST_F(SharedOperationsTest, ValueListTakesEachTypeInItsColumn) {
  InsereListaValores(session, 3, 17);
  InsereListaValores(session, 3, db::Decimal::fromText("0.05"));
  InsereListaValores(session, 3, db::Date(2024, 1, 31));
  InsereListaValores(session, 3, db::DateTime(db::Date(2024, 2, 1)));
  InsereListaValores(session, 3, "1.01.02");
  InsereListaValores(session, 4, 99);
  // Each value in its column, the other two null (in no particular order).
  std::multiset<std::string> stored;
  db::Query rows(session, "SELECT NUMERO, DATA, CARACTER FROM CLAUSULA_IN WHERE CHAVE = 3");
  for (rows.open(); !rows.eof(); rows.next()) {
    std::string row;
    for (std::size_t column = 0; column < 3; ++column)
      row += rows.field(column).isNull() ? "-" : rows.field(column).asText();
    stored.insert(row);
  }
  EXPECT_EQ(stored, (std::multiset<std::string>{"17--", "0.05--", "-31/01/2024-", "-01/02/2024-", "--1.01.02"}));
  // The midnight date-time is stored so that it compares equal to the plain date '2024-02-01'.
  EXPECT_EQ(sql("SELECT COUNT(*) FROM CLAUSULA_IN WHERE CHAVE = 3 AND DATA = '2024-02-01'"), db::Value(1));

  // Booleans, nulls and blobs are refused with one message, and the count stays at the five rows
  // inserted above.
  for (const db::Value& unsupported : {db::Value(true), db::Value(), db::Value(db::Blob{{1, 2}})})
    EXPECT_EQ(failure([&] { InsereListaValores(session, 3, unsupported); }), "Tipo de dado inválido!");
  EXPECT_EQ(sql("SELECT COUNT(*) FROM CLAUSULA_IN WHERE CHAVE = 3"), db::Value(5));

  // Clearing key 3 leaves the single row of key 4.
  LimpaListaValores(session, 3);
  EXPECT_EQ(sql("SELECT COUNT(*) FROM CLAUSULA_IN"), db::Value(1));
  EXPECT_EQ(sql("SELECT CHAVE FROM CLAUSULA_IN"), db::Value(4));
}

// A schema-prefixed table is accepted, a missing key or an unmet extra condition gives null, a
// date works as a key, and text is bound as a value, so "'x' OR 1=1" matches nothing.
TEST_F(SharedOperationsTest, LookupByKeyWithOptionalCondition) {
  EXPECT_EQ(BuscaValor(session, "KORVA_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", 2), db::Value("Filial Norte"));
  EXPECT_TRUE(BuscaValor(session, "EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", 42).isNull());
  EXPECT_TRUE(BuscaValor(session, "EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", 2, "LOGOTIPO IS NOT NULL").isNull());
  EXPECT_EQ(BuscaValor(session, "EMPRESA", "CODIGO_EMPRESA", "DATA_REGISTRO", db::Date(2020, 5, 4)), db::Value(1));
  EXPECT_EQ(BuscaValor(session, "EMPRESA", "CODIGO_EMPRESA", "RAZAO_SOCIAL", "'x' OR 1=1"), db::Value());

  // SQL text in the table or column name, or an empty table, fails with a message naming
  // BuscaValor, and EMPRESA keeps its three rows.
  for (const auto& [table, column] : {std::pair{"EMPRESA; DELETE FROM EMPRESA", "RAZAO_SOCIAL"},
                                      std::pair{"EMPRESA", "RAZAO_SOCIAL FROM EMPRESA --"},
                                      std::pair{"", "RAZAO_SOCIAL"}}) {
    EXPECT_NE(failure([&] { BuscaValor(session, table, column, "CODIGO_EMPRESA", 1); }).find("BuscaValor"),
              std::string::npos)
        << table << " / " << column;
  }
  EXPECT_EQ(sql("SELECT COUNT(*) FROM EMPRESA"), db::Value(3));
}
