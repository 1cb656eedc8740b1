/*
 * Builds the demo chart from two fixed tables: synthetic nodes in classification order, and
 * analytic leaves keyed by parent. Generated bank, customer and supplier leaves are appended to
 * the leaves, in numbers set by the scale. buildDemoChart walks the synthetic nodes, adding each
 * one and then its leaves numbered .0001, .0002, and so on. As it goes it assigns consecutive ids,
 * reduced codes, group, parent id and the revenue flag. withRole and first then find accounts by
 * role with a linear scan.
 */
#include "platform/erp/demo/DemoChart.h"

#include <array>
#include <map>
#include <stdexcept>

namespace apuracao::erp {
namespace {

// A node without a role or referential code. Its parent is its classification cut at the last dot,
// and that parent must come earlier in kSynthetic.
struct Synthetic {
  const char* classification;
  const char* description;
};

// Each entry follows its parent, because add looks the parent's id up with at(). The same order
// gives the chart's order by classification.
constexpr std::array kSynthetic = {
    Synthetic{"1", "ATIVO"},
    Synthetic{"1.1", "ATIVO CIRCULANTE"},
    Synthetic{"1.1.01", "DISPONÍVEL"},
    Synthetic{"1.1.01.01", "CAIXA"},
    Synthetic{"1.1.01.02", "BANCOS CONTA MOVIMENTO"},
    Synthetic{"1.1.02", "CRÉDITOS"},
    Synthetic{"1.1.02.01", "CLIENTES"},
    Synthetic{"1.1.03", "ESTOQUES"},
    Synthetic{"1.1.03.01", "ESTOQUES DA PRODUÇÃO"},
    Synthetic{"1.2", "ATIVO NÃO CIRCULANTE"},
    Synthetic{"1.2.01", "IMOBILIZADO"},
    Synthetic{"1.2.01.01", "BENS EM OPERAÇÃO"},
    Synthetic{"1.2.01.02", "DEPRECIAÇÃO ACUMULADA"},
    Synthetic{"2", "PASSIVO"},
    Synthetic{"2.1", "PASSIVO CIRCULANTE"},
    Synthetic{"2.1.01", "FORNECEDORES"},
    Synthetic{"2.1.01.01", "FORNECEDORES NACIONAIS"},
    Synthetic{"2.1.02", "OBRIGAÇÕES TRIBUTÁRIAS"},
    Synthetic{"2.1.02.01", "TRIBUTOS A RECOLHER"},
    Synthetic{"2.1.03", "OBRIGAÇÕES TRABALHISTAS"},
    Synthetic{"2.1.03.01", "SALÁRIOS E ENCARGOS"},
    Synthetic{"2.2", "PASSIVO NÃO CIRCULANTE"},
    Synthetic{"2.2.01", "EMPRÉSTIMOS E FINANCIAMENTOS"},
    Synthetic{"2.2.01.01", "FINANCIAMENTOS BANCÁRIOS"},
    Synthetic{"2.3", "PATRIMÔNIO LÍQUIDO"},
    Synthetic{"2.3.01", "CAPITAL SOCIAL"},
    Synthetic{"2.3.01.01", "CAPITAL REALIZADO"},
    Synthetic{"2.3.02", "LUCROS OU PREJUÍZOS ACUMULADOS"},
    Synthetic{"2.3.02.01", "RESULTADOS ACUMULADOS"},
    Synthetic{"3", "RESULTADO DO EXERCÍCIO"},
    Synthetic{"3.1", "RECEITAS"},
    Synthetic{"3.1.01", "RECEITA BRUTA"},
    Synthetic{"3.1.01.01", "VENDAS DE PRODUTOS E SERVIÇOS"},
    Synthetic{"3.1.02", "DEDUÇÕES DA RECEITA BRUTA"},
    Synthetic{"3.1.02.01", "TRIBUTOS SOBRE VENDAS"},
    Synthetic{"3.1.03", "RECEITAS FINANCEIRAS"},
    Synthetic{"3.1.03.01", "RENDIMENTOS FINANCEIROS"},
    Synthetic{"3.2", "CUSTOS E DESPESAS"},
    Synthetic{"3.2.01", "CUSTOS"},
    Synthetic{"3.2.01.01", "CUSTO DOS PRODUTOS VENDIDOS"},
    Synthetic{"3.2.02", "DESPESAS OPERACIONAIS"},
    Synthetic{"3.2.02.01", "DESPESAS ADMINISTRATIVAS"},
    Synthetic{"3.2.02.02", "DESPESAS COMERCIAIS"},
    Synthetic{"3.2.03", "DESPESAS FINANCEIRAS"},
    Synthetic{"3.2.03.01", "ENCARGOS FINANCEIROS"},
    Synthetic{"3.2.04", "TRIBUTOS SOBRE O LUCRO"},
    Synthetic{"3.2.04.01", "PROVISÃO PARA IRPJ E CSLL"},
};

// A fixed leaf. parent is a classification in kSynthetic and referential its code in the
// referential chart. origin is 0 for every fixed leaf, while the generated leaves use 'B', 'C' or
// 'F'.
struct Analytic {
  const char* parent;
  const char* description;
  const char* referential;
  AccountRole role;
  char origin;
};

// Leaves keep this order under their parent when numbered. Several accounts share
// AdministrativeExpense, SellingExpense or FixedAsset, so first() returns the earliest of them.
// RetainedEarnings and PeriodResult share one referential code.
constexpr std::array kAnalytic = {
    Analytic{"1.1.01.01", "Caixa Geral", "1.01.01.01.01", AccountRole::Cash, 0},
    Analytic{"1.1.03.01", "Matérias-Primas", "1.01.03.02.01", AccountRole::RawMaterials, 0},
    Analytic{"1.1.03.01", "Produtos Acabados", "1.01.03.02.04", AccountRole::FinishedGoods, 0},
    Analytic{"1.2.01.01", "Máquinas e Equipamentos Industriais", "1.02.03.01.06", AccountRole::FixedAsset, 0},
    Analytic{"1.2.01.01", "Móveis e Utensílios", "1.02.03.01.07", AccountRole::FixedAsset, 0},
    Analytic{"1.2.01.01", "Veículos", "1.02.03.01.08", AccountRole::FixedAsset, 0},
    Analytic{"1.2.01.02", "(-) Depreciação Acumulada", "1.02.03.01.30", AccountRole::AccumulatedDepreciation, 0},
    Analytic{"2.1.02.01", "ICMS a Recolher", "2.01.01.09.03", AccountRole::IcmsPayable, 0},
    Analytic{"2.1.02.01", "PIS a Recolher", "2.01.01.09.04", AccountRole::PisPayable, 0},
    Analytic{"2.1.02.01", "COFINS a Recolher", "2.01.01.09.05", AccountRole::CofinsPayable, 0},
    Analytic{"2.1.02.01", "IRPJ a Recolher", "2.01.01.09.13", AccountRole::IrpjPayable, 0},
    Analytic{"2.1.02.01", "CSLL a Recolher", "2.01.01.09.14", AccountRole::CsllPayable, 0},
    Analytic{"2.1.03.01", "Salários a Pagar", "2.01.01.01.01", AccountRole::SalariesPayable, 0},
    Analytic{"2.1.03.01", "INSS a Recolher", "2.01.01.01.03", AccountRole::InssPayable, 0},
    Analytic{"2.1.03.01", "FGTS a Recolher", "2.01.01.01.04", AccountRole::FgtsPayable, 0},
    Analytic{"2.2.01.01", "Financiamento BNDES", "2.02.01.01.06", AccountRole::Financing, 0},
    Analytic{"2.3.01.01", "Capital Social Integralizado", "2.03.01.01.01", AccountRole::Capital, 0},
    Analytic{"2.3.02.01", "Lucros Acumulados", "2.03.04.01.01", AccountRole::RetainedEarnings, 0},
    Analytic{"2.3.02.01", "Resultado do Exercício", "2.03.04.01.01", AccountRole::PeriodResult, 0},
    Analytic{"3.1.01.01", "Venda de Produtos de Fabricação Própria", "3.01.01.01.01.04", AccountRole::ProductSales, 0},
    Analytic{"3.1.01.01", "Receita de Prestação de Serviços", "3.01.01.01.01.06", AccountRole::ServiceSales, 0},
    Analytic{"3.1.02.01", "(-) ICMS sobre Vendas", "3.01.01.01.02.09", AccountRole::IcmsOnSales, 0},
    Analytic{"3.1.02.01", "(-) PIS sobre Faturamento", "3.01.01.01.02.05", AccountRole::PisOnSales, 0},
    Analytic{"3.1.02.01", "(-) COFINS sobre Faturamento", "3.01.01.01.02.04", AccountRole::CofinsOnSales, 0},
    Analytic{"3.1.03.01", "Rendimentos de Aplicações Financeiras", "3.01.01.05.01.05", AccountRole::FinancialIncome, 0},
    Analytic{"3.2.01.01", "Custo dos Produtos Vendidos", "3.01.01.03.01.01", AccountRole::CostOfGoodsSold, 0},
    Analytic{"3.2.02.01", "Salários e Ordenados", "3.01.01.07.01.02", AccountRole::Salaries, 0},
    Analytic{"3.2.02.01", "INSS sobre Folha", "3.01.01.07.01.05", AccountRole::InssExpense, 0},
    Analytic{"3.2.02.01", "FGTS sobre Folha", "3.01.01.07.01.06", AccountRole::FgtsExpense, 0},
    Analytic{"3.2.02.01", "Aluguéis", "3.01.01.07.01.18", AccountRole::AdministrativeExpense, 0},
    Analytic{"3.2.02.01", "Energia Elétrica", "3.01.01.07.01.36", AccountRole::AdministrativeExpense, 0},
    Analytic{"3.2.02.01", "Telefone e Internet", "3.01.01.07.01.38", AccountRole::AdministrativeExpense, 0},
    Analytic{"3.2.02.01", "Seguros", "3.01.01.07.01.40", AccountRole::AdministrativeExpense, 0},
    Analytic{"3.2.02.01", "Depreciação", "3.01.01.07.01.23", AccountRole::Depreciation, 0},
    Analytic{"3.2.02.02", "Comissões sobre Vendas", "3.01.01.07.01.04", AccountRole::SellingExpense, 0},
    Analytic{"3.2.02.02", "Propaganda e Publicidade", "3.01.01.07.01.20", AccountRole::SellingExpense, 0},
    Analytic{"3.2.02.02", "Fretes sobre Vendas", "3.01.01.07.01.19", AccountRole::SellingExpense, 0},
    Analytic{"3.2.03.01", "Juros sobre Financiamentos", "3.01.01.09.01.08", AccountRole::InterestExpense, 0},
    Analytic{"3.2.03.01", "Tarifas Bancárias", "3.01.01.09.01.99", AccountRole::BankFees, 0},
    Analytic{"3.2.04.01", "Provisão para CSLL", "3.02.01.01.01.01", AccountRole::CsllExpense, 0},
    Analytic{"3.2.04.01", "Provisão para IRPJ", "3.02.01.01.01.02", AccountRole::IrpjExpense, 0},
};

// Bank names are reused in turn once the count passes eight, with a numeric suffix from the second
// round on.
constexpr std::array kBanks = {"Banco do Brasil", "Banco Itaú", "Banco Bradesco", "Caixa Econômica Federal",
                               "Banco Santander", "Banco Sicredi", "Banco Inter", "Banco Safra"};
// Customer and supplier names are picked with i % 8, so each list needs eight names.
constexpr std::array kCustomerNames = {"Comercial Paulista", "Distribuidora Horizonte", "Atacadão Mineiro",
                                       "Indústrias Reunidas do Sul", "Construtora Planalto", "Mercantil Nordeste",
                                       "Auto Peças Cruzeiro", "Ferragens Bandeirantes"};
constexpr std::array kSupplierNames = {"Siderúrgica Vale do Aço", "Química Industrial Tietê", "Transportes Rápido Sul",
                                       "Embalagens Cristal", "Energia e Gás Paulista", "Usinagem Campos Gerais",
                                       "Tintas Arco-Íris", "Parafusos Aliança"};

// GRUPO_CONTAS by classification: equity sits under the liabilities ("2.3"),
// so the balance sheet has one assets and one liabilities-and-equity root.
int accountGroup(const std::string& classification) {
  if (classification.starts_with("2.3")) return 3;
  if (classification.starts_with('3')) return 4;
  return classification[0] - '0';
}

// Left-pads to four digits: 7 gives "0007" and 123 gives "0123". From 10000 up the text comes back
// unpadded, because the pad count floors at zero.
std::string fourDigits(int sequence) {
  std::string text = std::to_string(sequence);
  return std::string(4 - std::min<std::size_t>(4, text.size()), '0') + text;
}

}  // namespace

// Every account with the role, in chart order, as pointers into accounts. They stay valid only
// while that vector is not changed.
std::vector<const DemoAccount*> DemoChart::withRole(AccountRole role) const {
  std::vector<const DemoAccount*> found;
  for (const DemoAccount& account : accounts)
    if (account.role == role) found.push_back(&account);
  return found;
}

// Throws logic_error when no account has the role. Synthetic accounts keep the default None, so
// first(None) returns the first account.
const DemoAccount& DemoChart::first(AccountRole role) const {
  for (const DemoAccount& account : accounts)
    if (account.role == role) return account;
  throw std::logic_error("the demo chart has no account for a role");
}

DemoChart buildDemoChart(int scale, std::int64_t firstId) {
  // Analytic accounts by parent, in the order they are numbered.
  struct Leaf {
    std::string description;
    const char* referential;
    AccountRole role;
    char origin;
  };
  // Keyed by parent classification. Each vector keeps insertion order, and that order becomes the
  // leaf's four-digit sequence.
  std::map<std::string, std::vector<Leaf>> leaves;
  for (const Analytic& leaf : kAnalytic)
    leaves[leaf.parent].push_back({leaf.description, leaf.referential, leaf.role, leaf.origin});
  // Integer division: scale 1 gives 3 banks, scale 5 gives 4 and scale 10 gives 5.
  const int banks = 3 + scale / 5;
  for (int i = 0; i < banks; ++i) {
    const auto index = static_cast<std::size_t>(i);
    // Indexes 0 to 7 use the names as they are. Index 8 becomes "Banco do Brasil 2" and index 16
    // "Banco do Brasil 3".
    leaves["1.1.01.02"].push_back({std::string(kBanks[index % kBanks.size()]) +
                                       (index < kBanks.size() ? "" : " " + std::to_string(index / kBanks.size() + 1)),
                                   "1.01.01.02.01", AccountRole::Bank, 'B'});
  }
  // Scale 1 gives 8 customers and 8 suppliers. Scale 3 gives 16 of each, with names 9 to 16
  // suffixed " 2".
  const int partners = 4 + 4 * scale;
  for (int i = 0; i < partners; ++i) {
    // i = 8 gives " 2" and i = 16 gives " 3". The customer and the supplier at the same i share
    // the suffix.
    const std::string suffix = i < 8 ? "" : " " + std::to_string(i / 8 + 1);
    leaves["1.1.02.01"].push_back({"Clientes - " + std::string(kCustomerNames[static_cast<std::size_t>(i) % 8]) + suffix,
                                   "1.01.02.02.01", AccountRole::Customer, 'C'});
    leaves["2.1.01.01"].push_back(
        {"Fornecedores - " + std::string(kSupplierNames[static_cast<std::size_t>(i) % 8]) + suffix, "2.01.01.03.01",
         AccountRole::Supplier, 'F'});
  }

  DemoChart chart;
  std::map<std::string, std::int64_t> idByClassification;
  std::int64_t nextId = firstId;
  // Ids follow call order, so a parent must be added before its children; at() throws out_of_range
  // for an unknown parent. reducedCode counts from 1 whatever firstId is: firstId 1000 gives the
  // first account id 1000 and code 1.
  auto add = [&](DemoAccount account, const std::string& parent) {
    account.id = nextId++;
    account.reducedCode = account.id - firstId + 1;
    account.group = accountGroup(account.classification);
    account.parentId = parent.empty() ? 0 : idByClassification.at(parent);
    // Revenue covers the "3.1.01" and "3.1.03" subtrees plus the "3" and "3.1" nodes. The
    // deductions under "3.1.02" and everything under "3.2" count as expenses.
    account.revenue = account.classification.starts_with("3.1.01") || account.classification.starts_with("3.1.03") ||
                      account.classification == "3" || account.classification == "3.1";
    idByClassification[account.classification] = account.id;
    chart.accounts.push_back(std::move(account));
  };
  for (const Synthetic& node : kSynthetic) {
    const std::string classification = node.classification;
    // The parent is the text before the last dot: "1.1.01" gives "1.1". A class with no dot, such
    // as "1", gets an empty parent, stored as parentId 0.
    const auto dot = classification.rfind('.');
    DemoAccount synthetic;
    synthetic.classification = classification;
    synthetic.description = node.description;
    add(std::move(synthetic), dot == std::string::npos ? std::string() : classification.substr(0, dot));
    const auto found = leaves.find(classification);
    // Only nodes that have an entry in leaves get analytic children.
    if (found == leaves.end()) continue;
    int sequence = 0;
    for (const Leaf& leaf : found->second) {
      DemoAccount analytic;
      analytic.classification = classification + "." + fourDigits(++sequence);
      analytic.description = leaf.description;
      analytic.analytic = true;
      analytic.analyticOrigin = leaf.origin;
      analytic.referentialCode = leaf.referential;
      analytic.role = leaf.role;
      add(std::move(analytic), classification);
    }
  }
  return chart;
}

}  // namespace apuracao::erp
