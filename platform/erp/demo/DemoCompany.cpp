/*
 * Fills a database with a demo company. It writes four companies, the chart, histories, cost
 * centres and two fiscal years. Then come a generated journal and the closed and open assessments,
 * with their partners and late entries. Optional consolidation and LALUR data follow, then user
 * rights and sequence values. generateDemoCompany checks the options, then calls the helpers so
 * that each insert comes after the rows it refers to. For example, the journal follows the chart,
 * histories and cost centres, and the late entries follow the assessment that reports them. Ids
 * are fixed or counted from 1.
 */
#include "platform/erp/demo/DemoCompany.h"

#include <stdexcept>
#include <string>

#include "platform/db/Connection.h"
#include "platform/db/Date.h"
#include "platform/db/Query.h"
#include "platform/erp/BrazilianDocuments.h"
#include "platform/erp/demo/BulkStatement.h"
#include "platform/erp/demo/DemoChart.h"
#include "platform/erp/demo/DemoConsolidation.h"
#include "platform/erp/demo/DemoLalur.h"
#include "platform/erp/demo/DemoJournal.h"
#include "platform/erp/demo/DemoRandom.h"

namespace apuracao::erp {
namespace {

// The head office owns the chart, journal and assessments. The other three codes appear under it
// in FILIAL as two branches and the affiliate.
constexpr std::int64_t kHeadOffice = 1;
constexpr std::int64_t kBranchCuritiba = 2;
constexpr std::int64_t kBranchBeloHorizonte = 3;
constexpr std::int64_t kAffiliate = 4;
// Recorded as creator and closer of the assessments and granted full rights at the end.
constexpr const char* kUser = "KORVA";  // the session's default database user

// One EMPRESA row and its CEP row. cnpjBase gets its two check digits at insert time.
struct Company {
  std::int64_t code;
  const char* name;
  const char* tradeName;
  const char* cnpjBase;  // 12 digits: root and branch order
  const char* stateRegistration;
  const char* address;
  const char* number;
  const char* district;
  const char* city;
  const char* state;
  const char* postalCode;
  std::int64_t cityCode;  // IBGE
};

// The head office and both branches share the root "11222333" and differ only in branch order. The
// affiliate has its own root.
constexpr Company kCompanies[] = {
    {kHeadOffice, "Metalúrgica Serra Azul Indústria e Comércio Ltda", "Serra Azul", "112223330001", "110042490114",
     "Avenida Paulista", "1578", "Bela Vista", "São Paulo", "SP", "01310-200", 3550308},
    {kBranchCuritiba, "Metalúrgica Serra Azul Indústria e Comércio Ltda - Filial Curitiba", "Serra Azul Curitiba",
     "112223330002", "9012345678", "Rua XV de Novembro", "700", "Centro", "Curitiba", "PR", "80020-310", 4106902},
    {kBranchBeloHorizonte, "Metalúrgica Serra Azul Indústria e Comércio Ltda - Filial Belo Horizonte",
     "Serra Azul BH", "112223330003", "0623456780123", "Avenida Afonso Pena", "1212", "Centro", "Belo Horizonte", "MG",
     "30130-005", 3106200},
    {kAffiliate, "Serra Azul Logística e Transportes Ltda", "Serra Azul Log", "445556660001", "87654321",
     "Avenida Rio Branco", "156", "Centro", "Rio de Janeiro", "RJ", "20040-901", 3304557},
};

void insertCompanies(db::Connection& c) {
  // A postal code that already has a row is skipped rather than failing the insert.
  BulkStatement postal(c, "INSERT INTO CEP (CEP, LOGRADOURO, BAIRRO, CODIGO_CIDADE) VALUES (?1, ?2, ?3, ?4)"
                          " ON CONFLICT DO NOTHING");
  // The country is looked up by its SISCOMEX code, not by a fixed ID_PAIS.
  BulkStatement company(
      c,
      "INSERT INTO EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, NOME_FANTASIA, TIPO_PESSOA, CGC, INSCRICAO_ESTADUAL,"
      " INSCRICAO_MUNICIPAL, ENDERECO, NUMERO, BAIRRO, CIDADE, UF, CEP, ID_PAIS, E_MAIL, CNAE, NATUREZA_ESTABELECIMENTO,"
      " NUMERO_REGISTRO, DATA_REGISTRO, EMPRESA_GRANDE_PORTE, FORMA_ESCRITURACAO_SPED)"
      " VALUES (?1, ?2, ?3, 'J', ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12,"
      " (SELECT ID_PAIS FROM PAIS WHERE CODIGO_SISCOMEX = 105), ?13, ?14, ?15, ?16, ?17, 0, 'G')");
  for (const Company& k : kCompanies) {
    postal.bind(1, k.postalCode).bind(2, k.address).bind(3, k.district).bind(4, k.cityCode).run();
    company.bind(1, k.code).bind(2, k.name).bind(3, k.tradeName).bind(4, cnpjWithCheckDigits(k.cnpjBase));
    // Municipal registration derived from the code: code 1 gives "1004321" and code 4 gives
    // "1017284".
    company.bind(5, k.stateRegistration).bind(6, std::to_string(1000000 + k.code * 4321));
    company.bind(7, k.address).bind(8, k.number).bind(9, k.district).bind(10, k.city).bind(11, k.state);
    company.bind(12, k.postalCode).bind(13, "contabilidade@serraazul.com.br");
    // Only the affiliate gets a different CNAE. All four share the value bound to
    // NATUREZA_ESTABELECIMENTO.
    company.bind(14, k.code == kAffiliate ? "4930202" : "2599399").bind(15, "2062");
    // "3520" followed by 7654321 + code, so code 1 gives "35207654322".
    company.bind(16, "3520" + std::to_string(7654321 + k.code)).bind(17, "2009-03-16").run();
  }
  // Branches of the head office, and the affiliate registered under it.
  c.execute(
      "INSERT INTO FILIAL (ID_FILIAL, CODIGO_EMPRESA, CODIGO_EMPRESA_FILIAL, CODIGO_FILIAL, COLIGADA, PADRAO, ATIVO)"
      " VALUES (1, 1, 2, 1, 0, 1, 1), (2, 1, 3, 2, 0, 1, 1), (3, 1, 4, 3, 1, 1, 1)");
}

// Writes each account and, for an analytic one, its referential mapping, in chart order so parents
// come first. Result accounts (group 4) get "R" or "D", point at the period-result account and are
// bound 0 for BALANCO_PATRIMONIAL. Every other account gets nulls there and 1.
void insertChart(db::Connection& c, const DemoChart& chart, std::int64_t company, int year,
                 std::int64_t periodResultId) {
  BulkStatement account(
      c,
      "INSERT INTO CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA, CLASSIFICACAO, DESCRICAO, SEQUENCIAL_PAI,"
      " GRUPO_CONTAS, ATIVA, DATA_CRIACAO, ORIGEM_ANALITICA, TIPO_CLASSIFICACAO, CODIGO_CONTA_RESULTADO,"
      " BALANCO_PATRIMONIAL) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, 1, ?8, ?9, ?10, ?11, ?12)");
  // An insert-select: when no type 'A' row has the code, no mapping is written and no error is
  // raised.
  BulkStatement mapping(c,
                        "INSERT INTO CONTA_CONTABIL_REFERENCIAL (CODIGO_CONTA_CONTABIL, ID_PLANO_CONTAS_REFERENCIAL,"
                        " ANO_INICIO, ANO_FIM) SELECT ?1, ID_PLANO_CONTAS_REFERENCIAL, ?2, NULL"
                        " FROM PLANO_CONTAS_REFERENCIAL WHERE CODIGO = ?3 AND TIPO = 'A'");
  // Accounts are dated five years before the demo year, so 2023 gives "2018-01-02". Mappings start
  // in that same year.
  const std::string created = std::to_string(year - 5) + "-01-02";
  for (const DemoAccount& a : chart.accounts) {
    account.bind(1, a.id).bind(2, company).bind(3, a.reducedCode).bind(4, a.classification).bind(5, a.description);
    a.parentId == 0 ? account.bindNull(6) : account.bind(6, a.parentId);
    account.bind(7, a.group).bind(8, created);
    a.analyticOrigin == 0 ? account.bindNull(9) : account.bind(9, std::string_view(&a.analyticOrigin, 1));
    if (a.group == 4) {
      account.bind(10, a.revenue ? "R" : "D").bind(11, periodResultId);
    } else {
      account.bindNull(10).bindNull(11);
    }
    account.bind(12, a.group == 4 ? 0 : 1).run();
    if (a.analytic) mapping.bind(1, a.id).bind(2, year - 5).bind(3, a.referentialCode).run();
  }
}

// Writes the fixed histories with ids 1 to 14 and codes ten times the id. Each id is stored in the
// DemoHistories field its entry names, through a pointer to member. Reordering the list changes
// the ids, but each field still gets its own history.
DemoHistories insertHistories(db::Connection& c) {
  struct History {
    std::int64_t DemoHistories::*field;
    const char* description;
    // Bound to ENVIA_NUM_LANC_ECD; 1 only for sale, receipt and expense.
    int sendsEntryNumber;
  };
  const History histories[] = {
      {&DemoHistories::opening, "Saldos de abertura", 0},
      {&DemoHistories::sale, "Venda de mercadorias e serviços conforme nota fiscal", 1},
      {&DemoHistories::receipt, "Recebimento de duplicata", 1},
      {&DemoHistories::purchase, "Compra de matérias-primas conforme nota fiscal", 0},
      {&DemoHistories::payment, "Pagamento a fornecedor", 0},
      {&DemoHistories::production, "Transferência para produtos acabados", 0},
      {&DemoHistories::costOfSales, "Custo dos produtos vendidos", 0},
      {&DemoHistories::expense, "Pagamento de despesa", 1},
      {&DemoHistories::payroll, "Folha de pagamento", 0},
      {&DemoHistories::taxes, "Apuração e recolhimento de tributos", 0},
      {&DemoHistories::depreciation, "Depreciação do imobilizado", 0},
      {&DemoHistories::financial, "Movimento financeiro", 0},
      {&DemoHistories::incomeTax, "Provisão de IRPJ e CSLL", 0},
      {&DemoHistories::closing, "Encerramento do exercício", 0},
  };
  BulkStatement insert(c,
                       "INSERT INTO HISTORICO (ID_HISTORICO, CODIGO_EMPRESA, CODIGO_HISTORICO, DESCRICAO,"
                       " ENVIA_NUM_LANC_ECD) VALUES (?1, NULL, ?2, ?3, ?4)");
  DemoHistories ids{};
  std::int64_t id = 0;
  for (const History& h : histories) {
    ++id;
    insert.bind(1, id).bind(2, id * 10).bind(3, h.description).bind(4, h.sendsEntryNumber).run();
    ids.*h.field = id;
  }
  return ids;
}

// Six cost centres with codes 100, 110, up to 150, dated three years before the demo year. They
// are returned in this order for the journal.
std::vector<std::int64_t> insertCostCentres(db::Connection& c, int year) {
  const char* names[] = {"Administração", "Comercial", "Produção", "Logística", "Financeiro", "Tecnologia"};
  BulkStatement insert(c, "INSERT INTO OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO, DATA_CRIACAO) VALUES (?1, ?2, ?3)");
  std::vector<std::int64_t> codes;
  for (std::int64_t i = 0; i < 6; ++i) {
    codes.push_back(100 + i * 10);
    insert.bind(1, codes.back()).bind(2, names[i]).bind(3, std::to_string(year - 3) + "-01-01").run();
  }
  return codes;
}

// The year's fiscal configuration with its closing, and the next year's, not closed yet.
void insertFiscalYears(db::Connection& c, std::int64_t company, int year, const std::string& accountant,
                       const std::string& accountantCpf) {
  BulkStatement config(c,
                       "INSERT INTO CONFIGURACAO_EXERCICIO (ID_CONFIGURACAO_EXERCICIO, CODIGO_EMPRESA, DATA_INICIO,"
                       " DATA_FINAL, CONTADOR_NOME, CONTADOR_CPF) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
  // Ids 1 and 2 for the demo year and the next. The closing below refers to id 1.
  for (int i = 0; i < 2; ++i) {
    const std::string y = std::to_string(year + i);
    config.bind(1, i + 1).bind(2, company).bind(3, y + "-01-01").bind(4, y + "-12-31");
    config.bind(5, accountant).bind(6, accountantCpf).run();
  }
  BulkStatement closing(c,
                        "INSERT INTO ENCERRAMENTO_EXERCICIO (ID_ENCERRAMENTO_EXERCICIO, ID_CONFIGURACAO_EXERCICIO,"
                        " DATA_BASE, DATA_CANCELAMENTO) VALUES (1, 1, ?1, NULL)");
  closing.bind(1, std::to_string(year) + "-12-31").run();
}

// The partners of the closed year (ECF Y600): the director, a Brazilian holding
// and a Portuguese company with its attorney in Brazil.
void insertPartners(db::Connection& c, const std::string& directorCpf) {
  struct Partner {
    const char* since;  // DT_ALT_SOC
    int country;        // SISCOMEX code
    const char* indicator;
    std::string document;
    const char* name;
    const char* qualification;
    const char* capitalShare;
    const char* salary;
    const char* dividends;
    std::string representativeCpf;  // empty for none
    const char* representativeQualification;
  };
  // Shares add up to 55 + 30 + 15 = 100. Only the foreign partner has a representative, so the
  // others bind null to ?9 and ?10.
  const Partner partners[] = {
      {"2009-03-16", 105, "PF", directorCpf, "MARIANA AZEVEDO COSTA", "02", "55.0000", "180000.00", "319000.00", "",
       nullptr},
      {"2009-03-16", 105, "PJ", cnpjWithCheckDigits("778889990001"), "SERRA AZUL PARTICIPAÇÕES S.A.", "04", "30.0000",
       "0.00", "174000.00", "", nullptr},
      {"2019-07-01", 607, "PJ", cnpjWithCheckDigits("556667770001"), "LUSOMETAL SGPS, S.A.", "08", "15.0000", "0.00",
       "87000.00", cpfWithCheckDigits("345678912"), "01"},
  };
  // ?8 fills both PERC_CAP_TOT and PERC_CAP_VOT. ID_APURACAO_CONTABIL is fixed at 1, the closed
  // assessment.
  BulkStatement insert(
      c,
      "INSERT INTO APURACAO_CONTABIL_SOCIOS (ID_APURACAO_CONTABIL_SOCIOS, ID_APURACAO_CONTABIL, DT_ALT_SOC, ID_PAIS,"
      " IND_QUALIF, CPF_CNPJ, NOM_EMP, QUALIF, PERC_CAP_TOT, PERC_CAP_VOT, CPF_REP_LEG, QUALIF_REP_LEG, VL_REM_TRAB,"
      " VL_LUC_DIV) VALUES (?1, 1, ?2, (SELECT ID_PAIS FROM PAIS WHERE CODIGO_SISCOMEX = ?3), ?4, ?5, ?6, ?7, ?8, ?8,"
      " ?9, ?10, ?11, ?12)");
  std::int64_t id = 0;
  for (const Partner& p : partners) {
    insert.bind(1, ++id).bind(2, p.since).bind(3, p.country).bind(4, p.indicator).bind(5, p.document);
    insert.bind(6, p.name).bind(7, p.qualification).bind(8, p.capitalShare);
    p.representativeCpf.empty() ? insert.bindNull(9) : insert.bind(9, p.representativeCpf);
    p.representativeQualification == nullptr ? insert.bindNull(10) : insert.bind(10, p.representativeQualification);
    insert.bind(11, p.salary).bind(12, p.dividends).run();
  }
}

// The closed assessment of the year and the open one of the next; every column not
// set here keeps the default a new assessment gets.
void insertAssessments(db::Connection& c, std::int64_t company, int year, const std::string& accountant,
                       const std::string& accountantCpf) {
  // Both rows share the accountant, the director and the fixed contact and qualification values.
  // Only row 1, the demo year, gets DATA_FECHAMENTO and USUARIO_FECHAMENTO.
  BulkStatement insert(
      c,
      "INSERT INTO APURACAO_CONTABIL (ID_APURACAO_CONTABIL, CODIGO_EMPRESA, DATA_INICIAL, DATA_FINAL, USUARIO_CRIACAO,"
      " DATA_CRIACAO, DATA_FECHAMENTO, USUARIO_FECHAMENTO, ECF_CONTADOR_NOME, ECF_CONTADOR_CNPJ_CPF,"
      " ECF_CONTADOR_COD_QUALIF, ECF_CONTADOR_CRC, ECF_CONTADOR_EMAIL, ECF_CONTADOR_FONE, ECF_CONTADOR_CRC_UF,"
      " ECF_CONTADOR_CRC_DATA, ECF_CONTADOR_RESP_LEGAL, ID_ECF_COD_QUALIFICACAO, ECF_PROCURADOR_NOME,"
      " ECF_PROCURADOR_CNPJ_CPF, ECF_PROCURADOR_COD_QUALIF, ECF_PROCURADOR_EMAIL, ECF_PROCURADOR_FONE,"
      " ECF_PROCURADOR_RESP_LEGAL, ID_ECF_PROC_COD_QUALIFICACAO, ECF_ASSINANTE_COD_QUALIF, CODIGO_PLANO_REFERENCIAL,"
      " ECF_IND_ALIQ_CSLL, ECF_IND_QTE_SCP)"
      " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, 900, 'SP123456', 'contador@serraazul.com.br', '1133334444',"
      " 'SP', ?11, 'N', 900, ?12, ?13, 205, 'diretoria@serraazul.com.br', '1133335555', 'S', 205, '205', 1, '1', 0)");
  const std::string director = "Mariana Azevedo Costa";
  // Computed once and passed to insertPartners, so the assessments and the director's partner row
  // carry the same CPF.
  const std::string directorCpf = cpfWithCheckDigits("234567891");
  for (int i = 0; i < 2; ++i) {
    const std::string y = std::to_string(year + i);
    insert.bind(1, i + 1).bind(2, company).bind(3, y + "-01-01").bind(4, y + "-12-31").bind(5, kUser);
    insert.bind(6, y + "-01-02");
    if (i == 0) {
      // Closed on 31 March of the next year: 2023 gives "2024-03-31".
      insert.bind(7, std::to_string(year + 1) + "-03-31").bind(8, kUser);
    } else {
      insert.bindNull(7).bindNull(8);
    }
    insert.bind(9, accountant).bind(10, accountantCpf).bind(11, std::to_string(year + 2) + "-12-31");
    insert.bind(12, director).bind(13, directorCpf).run();
  }
  // Runs after the assessments because every partner row refers to assessment 1.
  insertPartners(c, directorCpf);
}

// The year's late entries, reported by its closed assessment.
void insertLateEntries(db::Connection& c, std::int64_t assessment, const std::vector<LateEntry>& entries) {
  BulkStatement insert(c,
                       "INSERT INTO LANCAMENTO_EXTEMPORANEO (ID_LANCAMENTO_EXTEMPORANEO, ID_APURACAO_CONTABIL,"
                       " ID_LANCAMENTO_CONTABIL, MOTIVO) VALUES (?1, ?2, ?3, ?4)");
  // Ids restart at 1. Each row points at the journal entry id the generator returned.
  std::int64_t id = 0;
  for (const LateEntry& entry : entries)
    insert.bind(1, ++id).bind(2, assessment).bind(3, entry.entry).bind(4, entry.reason).run();
}

// USUARIO_EMPRESA gets one row per EMPRESA row, so this must run after insertCompanies.
void grantFullRights(db::Connection& c) {
  db::Query rights(c, "INSERT INTO USUARIO_PERMISSAO (USUARIO, NO_INSERT, NO_UPDATE, NO_DELETE) VALUES (:u, 0, 0, 0)");
  rights.setParam("u", kUser);
  rights.execute();
  db::Query companies(c, "INSERT INTO USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) SELECT :u, CODIGO_EMPRESA FROM EMPRESA");
  companies.setParam("u", kUser);
  companies.execute();
}

// Sequences continue after the keys the demo used.
void advanceSequences(db::Connection& c) {
  // Three statements in one execute. Each sequence takes the largest id in its table, which SQL
  // gives as NULL for an empty table.
  c.execute(
      "UPDATE SEQUENCIA SET ULTIMO_VALOR = (SELECT MAX(ID_APURACAO_CONTABIL) FROM APURACAO_CONTABIL)"
      " WHERE NOME = 'SQ_APURACAO_CONTABIL';"
      "UPDATE SEQUENCIA SET ULTIMO_VALOR = (SELECT MAX(ID_APURACAO_CONTABIL_SOCIOS) FROM APURACAO_CONTABIL_SOCIOS)"
      " WHERE NOME = 'SQ_APURACAO_CONTABIL_SOCIOS';"
      "UPDATE SEQUENCIA SET ULTIMO_VALOR = (SELECT MAX(ID_LANCAMENTO_EXTEMPORANEO) FROM LANCAMENTO_EXTEMPORANEO)"
      " WHERE NOME = 'SQ_LANCAMENTO_EXTEMPORANEO';");
}

}  // namespace

DemoSummary generateDemoCompany(db::Connection& connection, const DemoOptions& options) {
  // All options are checked before anything is written: scale from 1, year from 2008 to 2100, and
  // from 2015 when lalur is set.
  if (options.scale < 1) throw std::invalid_argument("the demo scale must be 1 or more");
  // 2008: the first year of the ECD; the LALUR and LACS lines are published from 2015.
  if (options.year < 2008 || options.year > 2100) throw std::invalid_argument("the demo year must be 2008 or later");
  if (options.lalur && options.year < 2015)
    throw std::invalid_argument("the demo's LALUR and LACS books need a year from 2015");
  DemoRandom random(options.seed);
  const std::string accountant = "Carlos Eduardo Nogueira";
  const std::string accountantCpf = cpfWithCheckDigits("123456789");

  insertCompanies(connection);
  // With firstId 1, CONTA equals CODIGO_CONTA_CONTABIL for every account.
  const DemoChart chart = buildDemoChart(options.scale, 1);
  // Each result account points at this id, so the chart must contain a PeriodResult account;
  // otherwise first() throws before any account is written.
  insertChart(connection, chart, kHeadOffice, options.year, chart.first(AccountRole::PeriodResult).id);
  const DemoHistories histories = insertHistories(connection);
  const std::vector<std::int64_t> costCentres = insertCostCentres(connection, options.year);
  insertFiscalYears(connection, kHeadOffice, options.year, accountant, accountantCpf);

  // With entries at zero or below, scale 1 gives 20000 - 110 = 19890 entries and each further
  // scale point adds 20000.
  const JournalSetup setup{.chart = chart,
                           .company = kHeadOffice,
                           .year = options.year,
                           .entries = options.entries > 0 ? options.entries : 20'000 * std::int64_t{options.scale} - 110,
                           .amountScale = options.scale,
                           .branches = {0, 1, 2},
                           .costCentres = costCentres,
                           .histories = histories};
  // Written before the assessments. Its late entries are kept for insertLateEntries.
  const JournalTotals totals = writeDemoJournal(connection, setup, random);

  insertAssessments(connection, kHeadOffice, options.year, accountant, accountantCpf);
  // Assessment 1, the closed one, reports the late entries.
  insertLateEntries(connection, 1, totals.lateEntries);
  if (options.consolidation) writeDemoConsolidation(connection, chart, kHeadOffice, 1, options.year);
  if (options.lalur) writeDemoLalur(connection, chart, 1);
  grantFullRights(connection);
  // Runs last, so every sequence sees the ids inserted above.
  advanceSequences(connection);
  // Assessment ids 1 and 2 are the ones insertAssessments writes.
  return DemoSummary{.companyCode = kHeadOffice,
                     .accounts = static_cast<std::int64_t>(chart.accounts.size()),
                     .entries = totals.entries,
                     .items = totals.items,
                     .closedAssessment = 1,
                     .openAssessment = 2};
}

}  // namespace apuracao::erp
