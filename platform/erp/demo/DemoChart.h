// The demo company's chart of accounts: five levels (class, group, subgroup,
// account, analytic account "1.1.01.02.0001"), assets ("1"), liabilities with
// equity under them ("2", equity "2.3") and result ("3"), each analytic
// account mapped to the revenue service's referential chart. The chart grows
// with the scale: more banks, customers and suppliers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace apuracao::erp {

// What an analytic account is used for by the journal generator.
enum class AccountRole {
  None, Cash, Bank, Customer, RawMaterials, FinishedGoods, FixedAsset, AccumulatedDepreciation, Supplier,
  IcmsPayable, PisPayable, CofinsPayable, IrpjPayable, CsllPayable, SalariesPayable, InssPayable, FgtsPayable,
  Financing, Capital, RetainedEarnings, PeriodResult, ProductSales, ServiceSales, IcmsOnSales, PisOnSales,
  CofinsOnSales, FinancialIncome, CostOfGoodsSold, Salaries, InssExpense, FgtsExpense, AdministrativeExpense,
  Depreciation, SellingExpense, InterestExpense, BankFees, CsllExpense, IrpjExpense,
};

struct DemoAccount {
  std::int64_t id = 0;             // CODIGO_CONTA_CONTABIL
  std::int64_t reducedCode = 0;    // CONTA
  std::string classification;
  std::string description;
  int group = 0;                   // GRUPO_CONTAS: 1 assets, 2 liabilities, 3 equity, 4 result
  std::int64_t parentId = 0;       // 0 for a top-level account
  bool analytic = false;
  char analyticOrigin = 0;         // 'B', 'C', 'F' or 0
  std::string referentialCode;     // empty for synthetic accounts
  AccountRole role = AccountRole::None;
  bool revenue = false;            // increases the profit (J150 IND_GRP_DRE "R")
};

struct DemoChart {
  std::vector<DemoAccount> accounts;  // parents before their children, ordered by classification
  [[nodiscard]] std::vector<const DemoAccount*> withRole(AccountRole role) const;
  [[nodiscard]] const DemoAccount& first(AccountRole role) const;
};

// Accounts numbered from `firstId`; `scale` (1 or more) grows the lists of banks, customers and suppliers.
DemoChart buildDemoChart(int scale, std::int64_t firstId);

}  // namespace apuracao::erp
