/*
 * Adds two group companies to the database and wires them into the head office's closed assessment
 * as a consolidated bookkeeping. insertCompanies writes their postal codes and company rows. For
 * each company, insertChart writes the small chart from kChart and returns its keys by
 * classification, and writeJournal uses those keys to post a year of balanced entries closed into
 * retained earnings. writeDemoConsolidation then flags the assessment, lists the three
 * participating companies, maps head-office accounts (found by role in the DemoChart) to the
 * others' accounts and records the eliminated intercompany amounts. Last, it moves the SEQUENCIA
 * counters of those three tables to their highest keys.
 */
#include "platform/erp/demo/DemoConsolidation.h"

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/erp/BrazilianDocuments.h"
#include "platform/erp/demo/BulkStatement.h"

namespace apuracao::erp {
namespace {

// One company of the group besides the head office. Its percentages are decimal strings written as
// they stand, and its two related-party amounts are not multiplied by scale.
struct GroupCompany {
  std::int64_t code;
  const char* name;
  const char* cnpjBase;  // 12 digits
  const char* city;
  const char* state;
  const char* postalCode;
  std::int64_t cityCode;
  const char* participation;   // PARTICIPACAO
  const char* consolidation;   // PERCENTUAL_CONSOLIDACAO
  std::int64_t scale;          // multiplies the amounts of its journal
  std::int64_t relatedSale;    // cents sold to the head office in November
  std::int64_t relatedReceipt; // cents of it received in December
};

// Company codes, used both as CODIGO_EMPRESA and as the keys writeDemoConsolidation uses to pick a
// chart and a mapping column.
constexpr std::int64_t kComponents = 5;
constexpr std::int64_t kHeatTreatment = 6;

// The two companies, written in this order. Sale less receipt, 35,000,000 - 20,000,000 =
// 15,000,000 cents and 9,200,000 - 7,360,000 = 1,840,000 cents, is the receivable still open at
// year end that the eliminations below take off as 150000.00 and 18400.00.
constexpr GroupCompany kGroup[] = {
    {kComponents, "Serra Azul Componentes Automotivos Ltda", "667778880001", "São Paulo", "SP", "04571-010", 3550308,
     "80.0000", "100.0000", 3, 35'000'000, 20'000'000},
    {kHeatTreatment, "Têmpera Paulista Tratamento Térmico S.A.", "889990000001", "São Paulo", "SP", "03178-200",
     3550308, "60.0000", "60.0000", 2, 9'200'000, 7'360'000},
};

// The small chart every group company keeps: synthetic accounts have children here.
struct ChartLine {
  const char* classification;
  const char* description;
};
// Each parent classification is listed before its children, so the parent's row is inserted before
// the rows that name it in SEQUENCIAL_PAI. Lines with four dot-separated parts are the analytic
// accounts writeJournal posts to.
constexpr ChartLine kChart[] = {
    {"1", "ATIVO"},
    {"1.1", "ATIVO CIRCULANTE"},
    {"1.1.01", "DISPONÍVEL"},
    {"1.1.01.0001", "Caixa"},
    {"1.1.01.0002", "Bancos Conta Movimento"},
    {"1.1.02", "CLIENTES"},
    {"1.1.02.0001", "Clientes Nacionais"},
    {"1.1.02.0002", "Clientes - Partes Relacionadas"},
    {"1.2", "ATIVO NÃO CIRCULANTE"},
    {"1.2.01", "IMOBILIZADO"},
    {"1.2.01.0001", "Máquinas e Equipamentos"},
    {"2", "PASSIVO"},
    {"2.1", "PASSIVO CIRCULANTE"},
    {"2.1.01", "FORNECEDORES"},
    {"2.1.01.0001", "Fornecedores Nacionais"},
    {"2.3", "PATRIMÔNIO LÍQUIDO"},
    {"2.3.01", "CAPITAL E RESULTADOS"},
    {"2.3.01.0001", "Capital Social"},
    {"2.3.01.0002", "Lucros Acumulados"},
    {"3", "RESULTADO DO EXERCÍCIO"},
    {"3.1", "RECEITAS"},
    {"3.1.01", "RECEITA BRUTA"},
    {"3.1.01.0001", "Venda de Produtos"},
    {"3.2", "CUSTOS E DESPESAS"},
    {"3.2.01", "CUSTOS E DESPESAS OPERACIONAIS"},
    {"3.2.01.0001", "Custo dos Produtos Vendidos"},
    {"3.2.01.0002", "Despesas Administrativas"},
};

// Maps a classification to its GRUPO_CONTAS: equity under 2.3 is group 3 and every result account
// under 3 is group 4. So "2.3.01" gives 3, "3.2" gives 4, and "1.1.02.0001" gives 1 from its first
// digit. The classification must not be empty.
int groupOf(const std::string& classification) {
  if (classification.starts_with("2.3")) return 3;
  if (classification.starts_with('3')) return 4;
  return classification[0] - '0';
}

// Next free key of a table: one more than the column's largest value, or 1 when the table is
// empty. Column and table are spliced into the SQL text, so only fixed names are passed.
std::int64_t nextId(db::Connection& c, const std::string& column, const std::string& table) {
  db::Query query(c, "SELECT COALESCE(MAX(" + column + "), 0) + 1 FROM " + table);
  return query.scalar().asInt();
}

void insertCompanies(db::Connection& c) {
  // Conflicting postal codes are skipped, so a code already present in CEP is kept as it is.
  BulkStatement postal(c, "INSERT INTO CEP (CEP, LOGRADOURO, BAIRRO, CODIGO_CIDADE) VALUES (?1, ?2, ?3, ?4)"
                          " ON CONFLICT DO NOTHING");
  BulkStatement company(
      c,
      "INSERT INTO EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, NOME_FANTASIA, TIPO_PESSOA, CGC, ENDERECO, NUMERO, BAIRRO,"
      " CIDADE, UF, CEP, ID_PAIS, E_MAIL, CNAE, NATUREZA_ESTABELECIMENTO, EMPRESA_GRANDE_PORTE,"
      " FORMA_ESCRITURACAO_SPED) VALUES (?1, ?2, ?3, 'J', ?4, ?5, ?6, ?7, ?8, ?9, ?10,"
      " (SELECT ID_PAIS FROM PAIS WHERE CODIGO_SISCOMEX = 105), 'contabilidade@serraazul.com.br', '2949299',"
      " '2062', 0, 'G')");
  // Street and district depend only on the company code. The address number is 900 + code x 37,
  // which is 1085 for code 5 and 1122 for code 6. The trade name is the first 30 bytes of the
  // legal name.
  for (const GroupCompany& g : kGroup) {
    const char* street = g.code == kComponents ? "Avenida das Nações Unidas" : "Rua Siqueira Bueno";
    const char* district = g.code == kComponents ? "Santo Amaro" : "Belenzinho";
    postal.bind(1, g.postalCode).bind(2, street).bind(3, district).bind(4, g.cityCode).run();
    company.bind(1, g.code).bind(2, g.name).bind(3, std::string(g.name).substr(0, 30));
    company.bind(4, cnpjWithCheckDigits(g.cnpjBase)).bind(5, street).bind(6, std::to_string(900 + g.code * 37));
    company.bind(7, district).bind(8, g.city).bind(9, g.state).bind(10, g.postalCode).run();
  }
}

// The company's accounts by classification.
std::map<std::string, std::int64_t> insertChart(db::Connection& c, std::int64_t company, int year) {
  BulkStatement account(
      c,
      "INSERT INTO CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA, CLASSIFICACAO, DESCRICAO, SEQUENCIAL_PAI,"
      " GRUPO_CONTAS, ATIVA, DATA_CRIACAO, TIPO_CLASSIFICACAO, CODIGO_CONTA_RESULTADO, BALANCO_PATRIMONIAL)"
      " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, 1, ?8, ?9, ?10, ?11)");
  std::map<std::string, std::int64_t> ids;
  // Keys are handed out for the whole chart first, in kChart order from the next free key, so a
  // parent's key is known when its children are bound.
  std::int64_t id = nextId(c, "CODIGO_CONTA_CONTABIL", "CONTA_CONTABIL");
  for (const ChartLine& line : kChart) ids[line.classification] = id++;
  // Retained earnings is the account every result account closes into (CODIGO_CONTA_RESULTADO).
  const std::int64_t retained = ids.at("2.3.01.0002");
  // The reduced account code (CONTA) restarts at 1 for each company and follows kChart order.
  std::int64_t reduced = 0;
  for (const ChartLine& line : kChart) {
    const std::string classification = line.classification;
    const auto dot = classification.rfind('.');
    const int group = groupOf(classification);
    account.bind(1, ids.at(classification)).bind(2, company).bind(3, ++reduced).bind(4, classification);
    account.bind(5, line.description);
    // The parent is the classification cut at its last dot, so "1.1.01.0002" hangs under "1.1.01".
    // Top-level classes have no dot and get a null parent.
    dot == std::string::npos ? account.bindNull(6) : account.bind(6, ids.at(classification.substr(0, dot)));
    // Accounts are dated 2 January three years before the assessed year, e.g. 2021-01-02 for 2024.
    account.bind(7, group).bind(8, std::to_string(year - 3) + "-01-02");
    // Only result accounts carry a classification type (R for revenues under 3.1, D otherwise) and
    // a closing account. They are also the only ones marked as outside the balance sheet.
    if (group == 4) {
      account.bind(9, classification.starts_with("3.1") ? "R" : "D").bind(10, retained);
    } else {
      account.bindNull(9).bindNull(10);
    }
    account.bind(11, group == 4 ? 0 : 1).run();
  }
  return ids;
}

// A line of a group company's entry: the account's classification, 'D' or 'C', and an amount in
// cents.
struct Posting {
  const char* account;  // classification
  char side;
  std::int64_t cents;
};

// A year of the company's bookkeeping, at head office, closed into retained earnings.
void writeJournal(db::Connection& c, const GroupCompany& company, int year,
                  const std::map<std::string, std::int64_t>& ids) {
  // Every amount except the related-party sale and receipt is multiplied by the company's scale.
  const std::int64_t k = company.scale;
  BulkStatement entry(c,
                      "INSERT INTO LANCAMENTO_CONTABIL (ID_LANCAMENTO_CONTABIL, CODIGO_EMPRESA, DATA, SEQUENCIAL_DIA,"
                      " ORIGEM, COMPLEMENTO, VALOR) VALUES (?1, ?2, ?3, 1, ?4, ?5, ?6)");
  BulkStatement item(c,
                     "INSERT INTO ITEM_LANCAMENTO_CONTABIL (ID_ITEM_LANCAMENTO, ID_LANCAMENTO_CONTABIL,"
                     " CODIGO_CONTA_CONTABIL, ID_FILIAL, TIPO, VALOR, COMPLEMENTO) VALUES (?1, ?2, ?3, NULL, ?4, ?5, ?6)");
  // Keys continue after whatever both tables hold when the journal starts.
  std::int64_t entryId = nextId(c, "ID_LANCAMENTO_CONTABIL", "LANCAMENTO_CONTABIL");
  std::int64_t itemId = nextId(c, "ID_ITEM_LANCAMENTO", "ITEM_LANCAMENTO_CONTABIL");
  std::map<std::string, std::int64_t> results;  // result accounts' balances, debit positive
  // Checks that debits equal credits before writing, stores the debit total as the entry's VALOR
  // and writes one item per posting with a null branch. Every posting to a result account
  // (classification starting with 3) is added to results so the closing entry can reverse it.
  // SEQUENCIAL_DIA is always 1, which holds because no two entries here share a date.
  const auto post = [&](int month, int day, int origin, const std::string& text, const std::vector<Posting>& items) {
    std::int64_t debits = 0;
    std::int64_t credits = 0;
    for (const Posting& p : items) (p.side == 'D' ? debits : credits) += p.cents;
    if (debits != credits) throw std::logic_error("demo entry does not balance");
    // Builds an ISO date with zero-padded month and day; month 3, day 5 gives year-03-05.
    const std::string date = std::to_string(year) + (month < 10 ? "-0" : "-") + std::to_string(month) +
                             (day < 10 ? "-0" : "-") + std::to_string(day);
    entry.bind(1, entryId).bind(2, company.code).bind(3, date).bind(4, origin).bind(5, text).bindCents(6, debits).run();
    for (const Posting& p : items) {
      item.bind(1, itemId++).bind(2, entryId).bind(3, ids.at(p.account)).bind(4, std::string_view(&p.side, 1));
      item.bindCents(5, p.cents).bind(6, text).run();
      if (p.account[0] == '3') results[p.account] += p.side == 'D' ? p.cents : -p.cents;
    }
    ++entryId;
  };
  // Opening balances: debits 1,500,000 + 42,000,000 + 65,000,000 = 108,500,000 match credits
  // 9,500,000 + 90,000,000 + 9,000,000, each times k.
  post(1, 2, 1, "Saldos de abertura do exercício",
       {{"1.1.01.0001", 'D', 1'500'000 * k}, {"1.1.01.0002", 'D', 42'000'000 * k},
        {"1.2.01.0001", 'D', 65'000'000 * k}, {"2.1.01.0001", 'C', 9'500'000 * k},
        {"2.3.01.0001", 'C', 90'000'000 * k}, {"2.3.01.0002", 'C', 9'000'000 * k}});
  // Sales grow by 350,000 x k cents a month, so month 1 at scale 3 sells 34,050,000. Cost is 58%
  // of sales, customers pay 92% of sales and suppliers are paid 95% of cost, all rounded down by
  // integer division.
  for (int month = 1; month <= 12; ++month) {
    const std::int64_t sales = (11'000'000 + month * 350'000) * k;
    post(month, 10, 2, "Venda de produtos do mês", {{"1.1.02.0001", 'D', sales}, {"3.1.01.0001", 'C', sales}});
    const std::int64_t cost = sales * 58 / 100;
    post(month, 12, 4, "Compra de insumos aplicada na produção", {{"3.2.01.0001", 'D', cost}, {"2.1.01.0001", 'C', cost}});
    const std::int64_t expenses = (2'100'000 + month * 40'000) * k;
    post(month, 15, 1, "Despesas administrativas do mês",
         {{"3.2.01.0002", 'D', expenses}, {"1.1.01.0002", 'C', expenses}});
    const std::int64_t received = sales * 92 / 100;
    post(month, 25, 3, "Recebimento de clientes", {{"1.1.01.0002", 'D', received}, {"1.1.02.0001", 'C', received}});
    const std::int64_t paid = cost * 95 / 100;
    post(month, 28, 3, "Pagamento a fornecedores", {{"2.1.01.0001", 'D', paid}, {"1.1.01.0002", 'C', paid}});
  }
  // Sales to the head office of the group: what the consolidation eliminates.
  post(11, 18, 2, "Venda de produtos à Metalúrgica Serra Azul",
       {{"1.1.02.0002", 'D', company.relatedSale}, {"3.1.01.0001", 'C', company.relatedSale}});
  post(12, 20, 3, "Recebimento parcial da Metalúrgica Serra Azul",
       {{"1.1.01.0002", 'D', company.relatedReceipt}, {"1.1.02.0002", 'C', company.relatedReceipt}});
  // The closing entry takes each result account's balance to zero: a debit balance is credited and
  // a credit balance debited. The net goes to retained earnings, debited when it is a net debit (a
  // loss) and credited when it is a net credit (a profit). Accounts with a zero balance are left
  // out.
  std::vector<Posting> closing;
  std::int64_t net = 0;
  for (const auto& [account, balance] : results) {
    if (balance == 0) continue;
    // The posting points at the key stored in results, which outlives the call to post below.
    closing.push_back({account.c_str(), balance > 0 ? 'C' : 'D', balance > 0 ? balance : -balance});
    net += balance;
  }
  if (net != 0) closing.push_back({"2.3.01.0002", net > 0 ? 'D' : 'C', net > 0 ? net : -net});
  post(12, 31, 9, "Encerramento do exercício - apuração do resultado", closing);
}

}  // namespace

// Order matters here. The companies must exist before their charts, and the charts must exist
// before the journals and the mappings that look accounts up in charts.
void writeDemoConsolidation(db::Connection& c, const DemoChart& chart, std::int64_t company, std::int64_t assessment,
                            int year) {
  insertCompanies(c);
  std::map<std::int64_t, std::map<std::string, std::int64_t>> charts;
  for (const GroupCompany& g : kGroup) {
    charts[g.code] = insertChart(c, g.code, year);
    writeJournal(c, g, year, charts[g.code]);
  }

  const std::string start = std::to_string(year) + "-01-01";
  const std::string end = std::to_string(year) + "-12-31";
  // Marks the closed assessment as a consolidated bookkeeping.
  db::Query flag(c, "UPDATE APURACAO_CONTABIL SET ESCRITURACAO_CONSOLIDADA = 1 WHERE ID_APURACAO_CONTABIL = :a");
  flag.setParam("a", assessment);
  flag.execute();

  BulkStatement member(c,
                       "INSERT INTO ECD_EMPRESA_CONSOLIDADA (ID_ECD_EMPRESA_CONSOLIDADA, ID_APURACAO_CONTABIL,"
                       " CODIGO_EMPRESA, DATA_INICIAL, DATA_FINAL, PARTICIPACAO, PERCENTUAL_CONSOLIDACAO)"
                       " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
  // The head office comes first with key 1, at 100% participation and consolidation for the whole
  // year. Each group company follows with its own percentages, keys 2 and 3.
  member.bind(1, 1).bind(2, assessment).bind(3, company).bind(4, start).bind(5, end).bind(6, "100.0000");
  member.bind(7, "100.0000").run();
  std::int64_t memberId = 1;
  for (const GroupCompany& g : kGroup) {
    member.bind(1, ++memberId).bind(2, assessment).bind(3, g.code).bind(4, start).bind(5, end);
    member.bind(6, g.participation).bind(7, g.consolidation).run();
  }

  // The head office's accounts mapped to the others' ("" = not mapped for that company).
  struct Mapping {
    AccountRole role;
    const char* components;
    const char* heatTreatment;
  };
  // Six roles map to both companies and two to only one, 14 links in all. Each target is looked up
  // in that company's chart by classification, and at throws if a classification is not in kChart.
  const Mapping mappings[] = {
      {AccountRole::Cash, "1.1.01.0001", "1.1.01.0001"},
      {AccountRole::Bank, "1.1.01.0002", "1.1.01.0002"},
      {AccountRole::Customer, "1.1.02.0002", "1.1.02.0002"},
      {AccountRole::FixedAsset, "1.2.01.0001", ""},
      {AccountRole::Supplier, "2.1.01.0001", "2.1.01.0001"},
      {AccountRole::ProductSales, "3.1.01.0001", "3.1.01.0001"},
      {AccountRole::CostOfGoodsSold, "3.2.01.0001", "3.2.01.0001"},
      {AccountRole::AdministrativeExpense, "", "3.2.01.0002"},
  };
  BulkStatement link(c,
                     "INSERT INTO ECD_CONTA_CONSOLIDADA (ID_ECD_CONTA_CONSOLIDADA, ID_APURACAO_CONTABIL,"
                     " CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA_CONSOLIDADA) VALUES (?1, ?2, ?3, ?4, ?5)");
  std::int64_t linkId = 0;
  for (const Mapping& m : mappings) {
    // The head office account is the first one of the role in its chart.
    const std::int64_t account = chart.first(m.role).id;
    for (const auto& [other, target] : {std::pair{kComponents, m.components}, std::pair{kHeatTreatment, m.heatTreatment}}) {
      // An empty classification means no link for that company.
      if (*target == 0) continue;
      link.bind(1, ++linkId).bind(2, assessment).bind(3, account).bind(4, other).bind(5, charts[other].at(target)).run();
    }
  }

  // Intercompany balances and sales at the year's end, eliminated against the
  // head office's counterpart accounts. The type is the nature of the balance
  // taken off (a receivable's debit, a sale's credit): the consolidated value is
  // the aggregated one less the eliminated one, both signed by their indicators.
  struct Eliminated {
    AccountRole account;
    std::int64_t participant;
    AccountRole counterpart;
    const char* value;
    const char* type;
  };
  // Amounts are decimal reais. 150000.00 and 18400.00 are the companies' open related-party
  // receivables, and 350000.00 is Components' November sale to the head office. Each amount
  // eliminated on one account is mirrored on its counterpart with the opposite type.
  const Eliminated eliminated[] = {
      {AccountRole::Customer, kComponents, AccountRole::Supplier, "150000.00", "D"},
      {AccountRole::Supplier, kComponents, AccountRole::Customer, "150000.00", "C"},
      {AccountRole::Customer, kHeatTreatment, AccountRole::Supplier, "18400.00", "D"},
      {AccountRole::Supplier, kHeatTreatment, AccountRole::Customer, "18400.00", "C"},
      {AccountRole::ProductSales, kComponents, AccountRole::CostOfGoodsSold, "350000.00", "C"},
      {AccountRole::CostOfGoodsSold, kComponents, AccountRole::ProductSales, "350000.00", "D"},
  };
  BulkStatement elimination(c,
                            "INSERT INTO ECD_VALOR_ELIMINADO (ID_ECD_VALOR_ELIMINADO, ID_APURACAO_CONTABIL,"
                            " CODIGO_CONTA_CONTABIL, EMPRESA_PARTICIPANTE, CONTRA_PARTIDA, VALOR, TIPO)"
                            " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
  std::int64_t eliminationId = 0;
  for (const Eliminated& e : eliminated) {
    elimination.bind(1, ++eliminationId).bind(2, assessment).bind(3, chart.first(e.account).id);
    elimination.bind(4, e.participant).bind(5, chart.first(e.counterpart).id).bind(6, e.value).bind(7, e.type).run();
  }

  // Moves each of the three tables' SEQUENCIA counters to its highest key, so keys drawn from
  // those sequences later follow the rows written here.
  c.execute(
      "UPDATE SEQUENCIA SET ULTIMO_VALOR = (SELECT MAX(ID_ECD_EMPRESA_CONSOLIDADA) FROM ECD_EMPRESA_CONSOLIDADA)"
      " WHERE NOME = 'SQ_ECD_EMPRESA_CONSOLIDADA';"
      "UPDATE SEQUENCIA SET ULTIMO_VALOR = (SELECT MAX(ID_ECD_CONTA_CONSOLIDADA) FROM ECD_CONTA_CONSOLIDADA)"
      " WHERE NOME = 'SQ_ECD_CONTA_CONSOLIDADA';"
      "UPDATE SEQUENCIA SET ULTIMO_VALOR = (SELECT MAX(ID_ECD_VALOR_ELIMINADO) FROM ECD_VALOR_ELIMINADO)"
      " WHERE NOME = 'SQ_ECD_VALOR_ELIMINADO';");
}

}  // namespace apuracao::erp
