#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/erp/ErpDatabase.h"
#include "platform/erp/BrazilianDocuments.h"
#include "platform/erp/demo/DemoCompany.h"
#include "platform/erp/testing/ErpTestDatabase.h"
#include "platform/erp/tests/ErpAssertions.h"

namespace apuracao::erp {
namespace {

using tests::count;

db::Connection demo(const DemoOptions& options) {
  db::Connection db = testing::emptyErpDatabase();
  {
    db::Transaction transaction(db);
    generateDemoCompany(db, options);
    transaction.commit();
  }
  return db;
}

std::string fingerprint(db::Connection& db) {
  db::Query query(db, "SELECT COUNT(*) || ':' || DSUM(VALOR) || ':' || DSUM(CODIGO_CONTA_CONTABIL * VALOR)"
                      " FROM ITEM_LANCAMENTO_CONTABIL");
  return query.scalar().asText();
}

TEST(DemoCompany, BooksBalanceAndTheClosingZeroesTheResult) {
  db::Connection db = demo({.scale = 2, .seed = 11, .year = 2024, .entries = 3000});
  EXPECT_GE(count(db, "SELECT COUNT(*) FROM LANCAMENTO_CONTABIL"), 3000);
  EXPECT_EQ(tests::unbalancedEntries(db), 0);
  EXPECT_EQ(tests::dailyBalanceMismatches(db), 0);
  EXPECT_EQ(tests::resultAccountsNotZero(db), 0);
  // The closing entries are dated 31 December and touch every result account with movement.
  EXPECT_GT(count(db, "SELECT COUNT(*) FROM LANCAMENTO_CONTABIL WHERE ORIGEM = 9 AND DATA = '2024-12-31'"), 0);
  EXPECT_EQ(count(db, "SELECT COUNT(*) FROM LANCAMENTO_CONTABIL WHERE ORIGEM = 9 AND DATA <> '2024-12-31'"), 0);
  // Items on every branch: head office (null), both branches.
  EXPECT_EQ(count(db, "SELECT COUNT(DISTINCT COALESCE(ID_FILIAL, 0)) FROM ITEM_LANCAMENTO_CONTABIL"), 3);
  // The closed year reports two entries of the year before as late, each with its reason; they are the only
  // entries before the year.
  EXPECT_EQ(count(db, "SELECT COUNT(*) FROM LANCAMENTO_EXTEMPORANEO x JOIN LANCAMENTO_CONTABIL l"
                      " ON l.ID_LANCAMENTO_CONTABIL = x.ID_LANCAMENTO_CONTABIL WHERE x.ID_APURACAO_CONTABIL = 1"
                      " AND l.DATA BETWEEN '2023-01-01' AND '2023-12-31' AND LENGTH(x.MOTIVO) > 0"),
            2);
  EXPECT_EQ(count(db, "SELECT COUNT(*) FROM LANCAMENTO_CONTABIL WHERE DATA < '2024-01-01'"), 2);
  EXPECT_EQ(count(db, "SELECT NEXTVAL('SQ_LANCAMENTO_EXTEMPORANEO')"), 3);
}

TEST(DemoCompany, HasTheCompanyStructureTheModuleExpects) {
  db::Connection db = testing::erpDatabaseWithTinyCompany();
  // Head office, two branches and an affiliated company.
  EXPECT_EQ(count(db, "SELECT COUNT(*) FROM FILIAL WHERE CODIGO_EMPRESA = 1 AND COLIGADA = 0"), 2);
  EXPECT_EQ(count(db, "SELECT COUNT(*) FROM FILIAL WHERE CODIGO_EMPRESA_FILIAL = 4 AND COLIGADA = 1"), 1);
  // The head office's postal code leads to its city (the ECD and ECF opening records need both).
  EXPECT_EQ(count(db, "SELECT COUNT(*) FROM EMPRESA e JOIN CEP c ON c.CEP = e.CEP"
                      " JOIN CIDADE d ON d.ID_CIDADE = c.CODIGO_CIDADE WHERE e.CODIGO_EMPRESA = 1"),
            1);
  // Five levels, every analytic account mapped to an analytic referential account.
  EXPECT_EQ(count(db, "SELECT MAX(NIVEL(CLASSIFICACAO)) FROM CONTA_CONTABIL"), 5);
  EXPECT_EQ(count(db, "SELECT COUNT(DISTINCT GRUPO_CONTAS) FROM CONTA_CONTABIL"), 4);
  // The balance sheet has two roots, assets "1" and liabilities "2" with equity under them.
  EXPECT_EQ(count(db, "SELECT COUNT(*) FROM CONTA_CONTABIL WHERE SEQUENCIAL_PAI IS NULL AND GRUPO_CONTAS IN (1, 2, 3)"),
            2);
  EXPECT_EQ(count(db, "SELECT COUNT(*) FROM CONTA_CONTABIL c JOIN CONTA_CONTABIL p"
                      " ON p.CODIGO_CONTA_CONTABIL = c.SEQUENCIAL_PAI WHERE c.CLASSIFICACAO = '2.3'"
                      " AND c.GRUPO_CONTAS = 3 AND p.CLASSIFICACAO = '2' AND p.GRUPO_CONTAS = 2"),
            1);
  EXPECT_EQ(count(db, "SELECT COUNT(*) FROM CONTA_CONTABIL WHERE GRUPO_CONTAS = 3 AND CLASSIFICACAO NOT LIKE '2.3%'"),
            0);
  EXPECT_EQ(count(db, "SELECT COUNT(*) FROM CONTA_CONTABIL c WHERE POSSUI_FILHOS(c.CODIGO_CONTA_CONTABIL) = 0"
                      " AND NOT EXISTS (SELECT 1 FROM CONTA_CONTABIL_REFERENCIAL r"
                      "  JOIN PLANO_CONTAS_REFERENCIAL p ON p.ID_PLANO_CONTAS_REFERENCIAL = r.ID_PLANO_CONTAS_REFERENCIAL"
                      "  WHERE r.CODIGO_CONTA_CONTABIL = c.CODIGO_CONTA_CONTABIL AND p.TIPO = 'A')"),
            0);
  EXPECT_GT(count(db, "SELECT COUNT(*) FROM HISTORICO WHERE ENVIA_NUM_LANC_ECD = 1"), 0);
  EXPECT_GT(count(db, "SELECT COUNT(*) FROM OBJETO_CUSTO"), 0);
  EXPECT_EQ(count(db, "SELECT COUNT(*) FROM CONFIGURACAO_EXERCICIO c JOIN ENCERRAMENTO_EXERCICIO e"
                      " ON e.ID_CONFIGURACAO_EXERCICIO = c.ID_CONFIGURACAO_EXERCICIO"
                      " WHERE c.DATA_INICIO = '2024-01-01' AND e.DATA_BASE = '2024-12-31'"),
            1);
  // One closed assessment of the year, one open of the next.
  EXPECT_EQ(count(db, "SELECT COUNT(*) FROM APURACAO_CONTABIL WHERE DATA_INICIAL = '2024-01-01'"
                      " AND DATA_FECHAMENTO IS NOT NULL AND USUARIO_FECHAMENTO IS NOT NULL"),
            1);
  EXPECT_EQ(count(db, "SELECT COUNT(*) FROM APURACAO_CONTABIL WHERE DATA_INICIAL = '2025-01-01'"
                      " AND DATA_FECHAMENTO IS NULL"),
            1);
  // The session's user has every right and sees every company; the next assessment gets key 3.
  EXPECT_EQ(count(db, "SELECT COUNT(*) FROM EMPRESAS_PERMITIDAS"), 4);
  EXPECT_EQ(count(db, "SELECT COUNT(*) FROM USUARIO_PERMISSAO WHERE USUARIO = USER()"
                      " AND NO_INSERT = 0 AND NO_UPDATE = 0 AND NO_DELETE = 0"),
            1);
  EXPECT_EQ(count(db, "SELECT NEXTVAL('SQ_APURACAO_CONTABIL')"), 3);
  EXPECT_EQ(tests::dailyBalanceMismatches(db), 0);
}

// The partners of the closed year: a person and a company at home, a company abroad
// with its representative, each with valid check digits and a qualification the
// revenue service's table offers for its country and kind.
TEST(DemoCompany, TheClosedAssessmentHasPartnersAtHomeAndAbroad) {
  db::Connection db = testing::erpDatabaseWithTinyCompany();
  db::Query partners(db,
                     "SELECT s.IND_QUALIF, s.CPF_CNPJ, p.CODIGO_SISCOMEX, s.QUALIF, COALESCE(s.CPF_REP_LEG, ''),"
                     " (SELECT COUNT(*) FROM V_ECF_QUALIFICACAO_SOCIO q WHERE q.CODIGO = s.QUALIF"
                     "   AND q.IND_QUALIF_SOCIO = s.IND_QUALIF"
                     "   AND q.PAIS = CASE WHEN p.CODIGO_SISCOMEX = 105 THEN '105' ELSE '0' END),"
                     " (SELECT COUNT(*) FROM V_ECF_QUALIFICACAO_RESP_LEGAL r WHERE r.CODIGO = s.QUALIF_REP_LEG"
                     "   AND r.IND_QUALIF_SOCIO = s.IND_QUALIF)"
                     " FROM APURACAO_CONTABIL_SOCIOS s JOIN PAIS p ON p.ID_PAIS = s.ID_PAIS"
                     " WHERE s.ID_APURACAO_CONTABIL = 1 ORDER BY s.ID_APURACAO_CONTABIL_SOCIOS");
  std::vector<std::string> kinds;
  for (partners.open(); !partners.eof(); partners.next()) {
    const std::string indicator = partners.field(0).asText();
    const std::string document = partners.field(1).asText();
    const std::int64_t country = partners.field(2).asInt();
    kinds.push_back(indicator + (country == 105 ? " 105" : " abroad"));
    if (indicator == "PF") {
      EXPECT_EQ(document, cpfWithCheckDigits(document.substr(0, 9))) << document;
    } else {
      EXPECT_EQ(document, cnpjWithCheckDigits(document.substr(0, 12))) << document;
    }
    EXPECT_EQ(partners.field(5).asInt(), 1) << document << " qualification " << partners.field(3).asText();
    const std::string representative = partners.field(4).asText();
    if (country != 105) {
      ASSERT_EQ(representative.size(), 11U) << document;
      EXPECT_EQ(representative, cpfWithCheckDigits(representative.substr(0, 9)));
      EXPECT_EQ(partners.field(6).asInt(), 1) << document;
    }
  }
  EXPECT_EQ(kinds, (std::vector<std::string>{"PF 105", "PJ 105", "PJ abroad"}));
  EXPECT_EQ(count(db, "SELECT CASE WHEN SUM(PERC_CAP_TOT) = 100 THEN 1 ELSE 0 END FROM APURACAO_CONTABIL_SOCIOS"
                      " WHERE ID_APURACAO_CONTABIL = 1"),
            1);
  EXPECT_EQ(count(db, "SELECT NEXTVAL('SQ_APURACAO_CONTABIL_SOCIOS')"), 4);
}

TEST(DemoCompany, SameSeedSameCompanyOtherSeedOtherEntries) {
  const DemoOptions options{.scale = 1, .seed = 5, .year = 2024, .entries = 300};
  db::Connection first = demo(options);
  db::Connection again = demo(options);
  DemoOptions other = options;
  other.seed = 6;
  db::Connection different = demo(other);
  EXPECT_EQ(fingerprint(first), fingerprint(again));
  EXPECT_NE(fingerprint(first), fingerprint(different));
}

TEST(DemoCompany, ScaleGrowsTheChart) {
  const auto accounts = [](int scale) {
    db::Connection db = demo({.scale = scale, .seed = 1, .year = 2024, .entries = 10});
    return count(db, "SELECT COUNT(*) FROM CONTA_CONTABIL");
  };
  EXPECT_GT(accounts(3), accounts(1));
}

TEST(BrazilianDocuments, CheckDigitsOfKnownDocuments) {
  EXPECT_EQ(cnpjWithCheckDigits("112223330001"), "11222333000181");
  EXPECT_EQ(cnpjWithCheckDigits("114447770001"), "11444777000161");
  EXPECT_EQ(cpfWithCheckDigits("529982247"), "52998224725");
  EXPECT_EQ(cpfWithCheckDigits("111444777"), "11144477735");
}

// The closed assessment's consolidated bookkeeping: the head office and two
// further head companies of the group with valid registrations and their own
// books, most mapped accounts linked to both (complete in the chart window),
// some to one only (incomplete), and eliminations against the head office's
// own accounts.
TEST(DemoCompany, TheClosedAssessmentConsolidatesTwoFurtherHeadCompanies) {
  db::Connection db = demo({.scale = 1, .seed = 5, .year = 2024, .entries = 300});
  EXPECT_EQ(count(db, "SELECT ESCRITURACAO_CONSOLIDADA FROM APURACAO_CONTABIL WHERE ID_APURACAO_CONTABIL = 1"), 1);
  EXPECT_EQ(count(db, "SELECT COUNT(*) FROM ECD_EMPRESA_CONSOLIDADA WHERE ID_APURACAO_CONTABIL = 2"), 0);
  db::Query members(db,
                    "SELECT m.CODIGO_EMPRESA, e.CGC FROM ECD_EMPRESA_CONSOLIDADA m"
                    " JOIN EMPRESA e ON e.CODIGO_EMPRESA = m.CODIGO_EMPRESA"
                    " WHERE m.ID_APURACAO_CONTABIL = 1 AND m.DATA_INICIAL = '2024-01-01' AND m.DATA_FINAL = '2024-12-31'"
                    " AND m.PARTICIPACAO > 0 AND m.PERCENTUAL_CONSOLIDACAO > 0 AND NOT EXISTS (SELECT 1 FROM FILIAL f"
                    "  WHERE f.CODIGO_EMPRESA_FILIAL = m.CODIGO_EMPRESA AND f.CODIGO_EMPRESA <> f.CODIGO_EMPRESA_FILIAL"
                    "  AND f.COLIGADA = 0) ORDER BY m.CODIGO_EMPRESA");
  std::vector<std::int64_t> codes;
  for (members.open(); !members.eof(); members.next()) {
    codes.push_back(members.field(0).asInt());
    const std::string cnpj = members.field(1).asText();
    EXPECT_EQ(cnpj, cnpjWithCheckDigits(cnpj.substr(0, 12)));
  }
  ASSERT_EQ(codes, (std::vector<std::int64_t>{1, 5, 6}));
  for (const std::int64_t other : {5, 6}) {
    const std::string company = std::to_string(other);
    EXPECT_GT(count(db, ("SELECT COUNT(*) FROM CONTA_CONTABIL WHERE CODIGO_EMPRESA = " + company).c_str()), 10);
    EXPECT_GT(count(db, ("SELECT COUNT(*) FROM LANCAMENTO_CONTABIL WHERE CODIGO_EMPRESA = " + company).c_str()), 10);
  }
  // Mappings count the assessment's own company: three means complete.
  const std::string mappedTo = "SELECT COUNT(*) FROM (SELECT CODIGO_CONTA_CONTABIL FROM ECD_CONTA_CONSOLIDADA"
                               " WHERE ID_APURACAO_CONTABIL = 1 GROUP BY CODIGO_CONTA_CONTABIL HAVING COUNT(*) + 1 = ";
  EXPECT_GE(count(db, (mappedTo + "3) m").c_str()), 4);
  EXPECT_GE(count(db, (mappedTo + "2) m").c_str()), 1);
  EXPECT_EQ(count(db, "SELECT COUNT(*) FROM ECD_CONTA_CONSOLIDADA l JOIN CONTA_CONTABIL a"
                      " ON a.CODIGO_CONTA_CONTABIL = l.CODIGO_CONTA_CONTABIL JOIN CONTA_CONTABIL t"
                      " ON t.CODIGO_CONTA_CONTABIL = l.CONTA_CONSOLIDADA WHERE a.CODIGO_EMPRESA <> 1"
                      " OR t.CODIGO_EMPRESA <> l.CODIGO_EMPRESA OR POSSUI_FILHOS(t.CODIGO_CONTA_CONTABIL) = 1"),
            0);
  // Eliminations of both kinds, each against an account of the head office.
  EXPECT_EQ(count(db, "SELECT COUNT(DISTINCT TIPO) FROM ECD_VALOR_ELIMINADO WHERE ID_APURACAO_CONTABIL = 1"), 2);
  EXPECT_EQ(count(db, "SELECT COUNT(*) FROM ECD_VALOR_ELIMINADO v JOIN CONTA_CONTABIL k"
                      " ON k.CODIGO_CONTA_CONTABIL = v.CONTRA_PARTIDA WHERE k.CODIGO_EMPRESA <> 1"),
            0);
  EXPECT_EQ(count(db, "SELECT NEXTVAL('SQ_ECD_EMPRESA_CONSOLIDADA')"), 4);
}

}  // namespace
}  // namespace apuracao::erp
