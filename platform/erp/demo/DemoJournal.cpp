/*
 * Generates one year of the head office's bookkeeping from a seeded random source. YearWriter
 * walks the year's weekdays, posting the opening balances, the day-to-day entries spread evenly
 * over the days, salary and tax payments, month-end accruals, quarterly income-tax provisions and
 * the branch-by-branch closing, then two late entries dated the year before. Every entry goes
 * through Journal, which refuses unbalanced entries, numbers entries within a day and keeps each
 * account's balance per branch in memory. Payments, provisions and closing take their amounts from
 * those balances, so they depend on everything posted before them. The order of random draws fixes
 * every row: adding or moving a draw changes all that follow.
 */
#include "platform/erp/demo/DemoJournal.h"

#include <map>
#include <stdexcept>
#include <string>

#include "platform/db/Date.h"
#include "platform/erp/demo/BulkStatement.h"

namespace apuracao::erp {
namespace {

// One line of an entry: an account of the chart, its side and an amount in cents. Zero amounts are
// dropped when posted.
struct Item {
  const DemoAccount* account;
  char side;  // 'D' or 'C'
  std::int64_t cents;
};

// Left-pads with zeros to width: number(42, 6) gives "000042", and a longer value is kept whole.
std::string number(std::int64_t value, std::size_t width) {
  std::string text = std::to_string(value);
  return text.size() < width ? std::string(width - text.size(), '0') + text : text;
}

// Only weekends are excluded; holidays count as business days.
bool isBusinessDay(const db::Date& date) {
  const std::int64_t weekday = (date.serial() + 6) % 7;  // 0 = Sunday; day serial 0 was a Saturday
  return weekday != 0 && weekday != 6;
}

// Writes entries and items, keeps every account's balance per branch in cents.
class Journal {
 public:
  // Balances form a dense table indexed by the account's key less the first account's key. The
  // chart's accounts must therefore carry consecutive keys in their vector order. Columns follow
  // setup.branches.
  Journal(db::Connection& connection, const JournalSetup& setup)
      : setup_(setup),
        entry_(connection,
               "INSERT INTO LANCAMENTO_CONTABIL (ID_LANCAMENTO_CONTABIL, CODIGO_EMPRESA, DATA, SEQUENCIAL_DIA, ORIGEM,"
               " ID_HISTORICO, DOCUMENTO, COMPLEMENTO, VALOR) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)"),
        item_(connection,
              "INSERT INTO ITEM_LANCAMENTO_CONTABIL (ID_ITEM_LANCAMENTO, ID_LANCAMENTO_CONTABIL, CODIGO_CONTA_CONTABIL,"
              " ID_FILIAL, TIPO, VALOR, CODIGO_OBJETO_CUSTO, COMPLEMENTO) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)"),
        firstAccountId_(setup.chart.accounts.front().id),
        balances_(setup.chart.accounts.size(), std::vector<std::int64_t>(setup.branches.size(), 0)) {}

  // The entry's key, 0 when it has nothing to post.
  std::int64_t post(const db::Date& date, int origin, std::int64_t history, const std::string& document,
                    const std::string& complement, std::size_t branch, std::int64_t costCentre,
                    const std::vector<Item>& items) {
    std::int64_t debits = 0;
    std::int64_t credits = 0;
    for (const Item& item : items) (item.side == 'D' ? debits : credits) += item.cents;
    // An unbalanced entry throws before anything is written. A balanced all-zero one writes
    // nothing and returns 0.
    if (debits != credits) throw std::logic_error("demo entry does not balance");
    if (debits == 0) return 0;

    // The running entry count doubles as the entry's key. SEQUENCIAL_DIA counts entries per ISO
    // date from 1, so a late entry dated the year before starts its own count.
    const std::int64_t id = ++totals_.entries;
    const std::string day = date.iso();
    entry_.bind(1, id).bind(2, setup_.company).bind(3, day).bind(4, ++sequenceOfDay_[day]).bind(5, origin);
    entry_.bind(6, history);
    document.empty() ? entry_.bindNull(7) : entry_.bind(7, document);
    complement.empty() ? entry_.bindNull(8) : entry_.bind(8, complement);
    entry_.bindCents(9, debits).run();

    for (const Item& item : items) {
      // Zero lines are skipped, so an entry may have fewer items than it was given.
      if (item.cents == 0) continue;
      item_.bind(1, ++totals_.items).bind(2, id).bind(3, item.account->id);
      const std::int64_t branchId = setup_.branches[branch];
      // A branch key of 0 is written as a null branch.
      branchId == 0 ? item_.bindNull(4) : item_.bind(4, branchId);
      item_.bind(5, std::string_view(&item.side, 1)).bindCents(6, item.cents);
      // A cost centre is kept only on result accounts (group 4) and only when nonzero.
      item.account->group == 4 && costCentre != 0 ? item_.bind(7, costCentre) : item_.bindNull(7);
      complement.empty() ? item_.bindNull(8) : item_.bind(8, complement);
      item_.run();
      // Debits add to the balance and credits subtract from it, so a liability owed shows as a
      // negative number.
      balance(*item.account, branch) += item.side == 'D' ? item.cents : -item.cents;
    }
    return id;
  }

  std::int64_t& balance(const DemoAccount& account, std::size_t branch) {
    // Returns a reference, so callers can both read and update the balance.
    return balances_[static_cast<std::size_t>(account.id - firstAccountId_)][branch];
  }
  // Sum over all branches, e.g. the company-wide salaries payable.
  std::int64_t total(const DemoAccount& account) {
    std::int64_t sum = 0;
    for (std::size_t b = 0; b < setup_.branches.size(); ++b) sum += balance(account, b);
    return sum;
  }
  [[nodiscard]] const JournalTotals& totals() const { return totals_; }

 private:
  const JournalSetup& setup_;
  BulkStatement entry_;
  BulkStatement item_;
  std::int64_t firstAccountId_;
  std::vector<std::vector<std::int64_t>> balances_;
  std::map<std::string, std::int64_t> sequenceOfDay_;
  JournalTotals totals_;
};

// A uniformly drawn element. values must not be empty, since the range would be 0 to -1.
template <class T>
const T& pick(const std::vector<T>& values, DemoRandom& random) {
  return values[static_cast<std::size_t>(random.between(0, static_cast<std::int64_t>(values.size()) - 1))];
}

class YearWriter {
 public:
  YearWriter(db::Connection& connection, const JournalSetup& setup, DemoRandom& random)
      : setup_(setup), chart_(setup.chart), random_(random), journal_(connection, setup) {
    // Accounts are grouped by role in chart order, so first(role) is the earliest in the chart.
    // all throws for a role no account carries.
    for (const DemoAccount& account : chart_.accounts)
      if (account.role != AccountRole::None) byRole_[account.role].push_back(&account);
  }

  JournalTotals write() {
    const db::Date first(setup_.year, 1, 1);
    const db::Date last(setup_.year, 12, 31);
    std::vector<db::Date> businessDays;
    // Business days are computed once; 2024 has 262 of them.
    for (db::Date d = first; d <= last; d = d.addDays(1))
      if (isBusinessDay(d)) businessDays.push_back(d);

    opening(first);
    const auto days = static_cast<std::int64_t>(businessDays.size());
    std::int64_t posted = 0;
    for (std::int64_t i = 0; i < days; ++i) {
      const db::Date& day = businessDays[static_cast<std::size_t>(i)];
      // Spread the entries evenly: after day i, (i + 1) / days of them are posted.
      const std::int64_t due = setup_.entries * (i + 1) / days;
      // Salaries run on the first business day on or after the 5th, and taxes on the first on or
      // after the 20th, each once a month since monthEnd clears the flags. Both run before the
      // day's ordinary entries.
      if (day.day() >= 5 && !salariesPaid_) paySalaries(day);
      if (day.day() >= 20 && !taxesPaid_) payTaxes(day);
      // With 20,000 entries over 262 days, due after the first day is 20,000 x 1 / 262 = 76, and
      // the last day brings the count to exactly 20,000.
      for (; posted < due; ++posted) dayToDay(day);
      // The last business day of a month, found by looking at the next one, takes the month-end
      // entries; the year's last business day always does.
      const bool lastOfMonth = i + 1 == days || businessDays[static_cast<std::size_t>(i + 1)].month() != day.month();
      if (lastOfMonth) monthEnd(day);
    }
    // Closing follows December's month end, so December's provision is closed too. The late
    // entries come after the closing and touch no result account.
    closing(last);
    std::vector<LateEntry> late = lateEntries();
    JournalTotals totals = journal_.totals();
    totals.lateEntries = std::move(late);
    return totals;
  }

 private:
  // Index into setup.branches, drawn uniformly.
  std::size_t anyBranch() {
    return static_cast<std::size_t>(random_.between(0, static_cast<std::int64_t>(setup_.branches.size()) - 1));
  }
  std::int64_t anyCostCentre() { return pick(setup_.costCentres, random_); }
  const std::vector<const DemoAccount*>& all(AccountRole role) const { return byRole_.at(role); }
  const DemoAccount& first(AccountRole role) const { return *all(role).front(); }
  const DemoAccount& any(AccountRole role) { return *pick(all(role), random_); }

  // Each amount is multiplied by amountScale. debits holds debits less credits, and Capital is
  // credited with that remainder so the entry balances. With one bank and one fixed asset at scale
  // 1, that is 5 + 30 + 80 + 60 + 90 - 70 - 120 = 75 million cents of capital.
  void opening(const db::Date& day) {
    const std::int64_t k = setup_.amountScale;
    std::vector<Item> items;
    std::int64_t debits = 0;
    auto debit = [&](const DemoAccount& a, std::int64_t cents) {
      items.push_back({&a, 'D', cents * k});
      debits += cents * k;
    };
    auto credit = [&](const DemoAccount& a, std::int64_t cents) {
      items.push_back({&a, 'C', cents * k});
      debits -= cents * k;
    };
    debit(first(AccountRole::Cash), 5'000'000);
    for (const DemoAccount* bank : all(AccountRole::Bank)) debit(*bank, 30'000'000);
    debit(first(AccountRole::RawMaterials), 80'000'000);
    debit(first(AccountRole::FinishedGoods), 60'000'000);
    for (const DemoAccount* asset : all(AccountRole::FixedAsset)) debit(*asset, 90'000'000);
    credit(first(AccountRole::AccumulatedDepreciation), 70'000'000);
    credit(first(AccountRole::Financing), 120'000'000);
    items.push_back({&first(AccountRole::Capital), 'C', debits});
    journal_.post(day, 1, setup_.histories.opening, "", "Saldos de abertura do exercício", 0, 0, items);
  }

  void dayToDay(const db::Date& day) {
    // Draws happen in this order on every call (kind, branch, cost centre, then amount and
    // accounts), whether or not the branch or centre is used. The document number advances on
    // every call too.
    const std::int64_t kind = random_.between(1, 100);
    const std::size_t branch = anyBranch();
    const std::int64_t centre = anyCostCentre();
    const DemoHistories& h = setup_.histories;
    const std::string n = number(++documents_, 6);
    // kind 1-22 is a product sale with 18% ICMS (1,000,000 cents of sale books 180,000 of ICMS)
    // and 23-27 a service sale. 28-49 is a receipt, 50-64 a purchase, 65-79 a payment, 80-84
    // production and 85-90 cost of sales. 91-94 is an administrative expense, 95-98 a selling
    // expense, 99 bank fees and 100 financial income.
    if (kind <= 22) {
      const DemoAccount& customer = any(AccountRole::Customer);
      const std::int64_t amount = random_.between(50'000, 5'000'000);
      const std::int64_t icms = amount * 18 / 100;
      // Product and service sales both feed the month's PIS and COFINS base.
      monthSales_ += amount;
      journal_.post(day, 2, h.sale, "NF-e " + n, "Venda NF-e " + n + " - " + customer.description, branch, centre,
                    {{&customer, 'D', amount},
                     {&first(AccountRole::ProductSales), 'C', amount},
                     {&first(AccountRole::IcmsOnSales), 'D', icms},
                     {&first(AccountRole::IcmsPayable), 'C', icms}});
    } else if (kind <= 27) {
      const DemoAccount& customer = any(AccountRole::Customer);
      const std::int64_t amount = random_.between(20'000, 1'500'000);
      monthSales_ += amount;
      journal_.post(day, 2, h.sale, "NFS-e " + n, "Serviços NFS-e " + n + " - " + customer.description, branch, centre,
                    {{&customer, 'D', amount}, {&first(AccountRole::ServiceSales), 'C', amount}});
    } else if (kind <= 49) {
      const DemoAccount& customer = any(AccountRole::Customer);
      const std::int64_t amount = random_.between(50'000, 4'000'000);
      journal_.post(day, 3, h.receipt, "DUP " + n, "Recebimento DUP " + n + " - " + customer.description, branch, 0,
                    {{&any(AccountRole::Bank), 'D', amount}, {&customer, 'C', amount}});
    } else if (kind <= 64) {
      const DemoAccount& supplier = any(AccountRole::Supplier);
      const std::int64_t amount = random_.between(100'000, 3'000'000);
      journal_.post(day, 4, h.purchase, "NF " + n, "Compra NF " + n + " - " + supplier.description, branch, 0,
                    {{&first(AccountRole::RawMaterials), 'D', amount}, {&supplier, 'C', amount}});
    } else if (kind <= 79) {
      const DemoAccount& supplier = any(AccountRole::Supplier);
      const std::int64_t amount = random_.between(100'000, 3'000'000);
      journal_.post(day, 3, h.payment, "PG " + n, "Pagamento " + n + " - " + supplier.description, branch, 0,
                    {{&supplier, 'D', amount}, {&any(AccountRole::Bank), 'C', amount}});
    } else if (kind <= 84) {
      const std::int64_t amount = random_.between(500'000, 5'000'000);
      journal_.post(day, 4, h.production, "OP " + n, "Ordem de produção " + n, branch, 0,
                    {{&first(AccountRole::FinishedGoods), 'D', amount},
                     {&first(AccountRole::RawMaterials), 'C', amount}});
    } else if (kind <= 90) {
      const std::int64_t amount = random_.between(300'000, 4'000'000);
      journal_.post(day, 4, h.costOfSales, "", "Baixa de estoque pelas vendas", branch, centre,
                    {{&first(AccountRole::CostOfGoodsSold), 'D', amount},
                     {&first(AccountRole::FinishedGoods), 'C', amount}});
    } else if (kind <= 98) {
      const DemoAccount& expense = kind <= 94 ? any(AccountRole::AdministrativeExpense) : any(AccountRole::SellingExpense);
      const std::int64_t amount = random_.between(10'000, 800'000);
      journal_.post(day, 1, h.expense, "REC " + n, expense.description + " - recibo " + n, branch, centre,
                    {{&expense, 'D', amount}, {&any(AccountRole::Bank), 'C', amount}});
    } else if (kind == 99) {
      const std::int64_t amount = random_.between(1'000, 20'000);
      journal_.post(day, 3, h.financial, "", "Tarifas bancárias", branch, centre,
                    {{&first(AccountRole::BankFees), 'D', amount}, {&any(AccountRole::Bank), 'C', amount}});
    } else {
      const std::int64_t amount = random_.between(10'000, 300'000);
      journal_.post(day, 3, h.financial, "", "Rendimento de aplicação financeira", branch, centre,
                    {{&any(AccountRole::Bank), 'D', amount}, {&first(AccountRole::FinancialIncome), 'C', amount}});
    }
  }

  // The flag is set even when nothing is owed, so January, with no payroll accrued yet, pays no
  // salaries. The payable is a credit, so the amount owed is the negated company-wide balance,
  // paid at branch 0 from the first bank.
  void paySalaries(const db::Date& day) {
    salariesPaid_ = true;
    const DemoAccount& payable = first(AccountRole::SalariesPayable);
    const std::int64_t due = -journal_.total(payable);
    if (due <= 0) return;
    journal_.post(day, 3, setup_.histories.payroll, "", "Pagamento de salários", 0, 0,
                  {{&payable, 'D', due}, {&first(AccountRole::Bank), 'C', due}});
  }

  void payTaxes(const db::Date& day) {
    taxesPaid_ = true;
    for (AccountRole role : {AccountRole::IcmsPayable, AccountRole::PisPayable, AccountRole::CofinsPayable,
                             AccountRole::InssPayable, AccountRole::FgtsPayable}) {
      const DemoAccount& tax = first(role);
      // Each branch's share is paid from the branch that owes it.
      for (std::size_t b = 0; b < setup_.branches.size(); ++b) {
        // Owed tax is a credit balance, so it is negative here; branches owing nothing are
        // skipped.
        const std::int64_t due = -journal_.balance(tax, b);
        if (due <= 0) continue;
        journal_.post(day, 3, setup_.histories.taxes, "DARF", "Recolhimento de " + tax.description, b, 0,
                      {{&tax, 'D', due}, {&first(AccountRole::Bank), 'C', due}});
      }
    }
  }

  void monthEnd(const db::Date& day) {
    const DemoHistories& h = setup_.histories;
    const std::int64_t k = setup_.amountScale;
    // Example: a gross of 20,000,000 cents gives employer INSS 4,000,000, withheld 1,800,000 and
    // FGTS 1,600,000. The entry debits 25,600,000 and credits 18,200,000 + 5,800,000 + 1,600,000.
    // Payroll, depreciation and interest are booked at branch 0.
    const std::int64_t gross = random_.between(18'000'000, 22'000'000) * k;
    const std::int64_t inss = gross * 20 / 100;
    const std::int64_t withheld = gross * 9 / 100;
    const std::int64_t fgts = gross * 8 / 100;
    journal_.post(day, 1, h.payroll, "FOLHA " + number(day.month(), 2), "Folha de pagamento do mês", 0, anyCostCentre(),
                  {{&first(AccountRole::Salaries), 'D', gross},
                   {&first(AccountRole::SalariesPayable), 'C', gross - withheld},
                   {&first(AccountRole::InssPayable), 'C', withheld + inss},
                   {&first(AccountRole::InssExpense), 'D', inss},
                   {&first(AccountRole::FgtsExpense), 'D', fgts},
                   {&first(AccountRole::FgtsPayable), 'C', fgts}});
    const std::int64_t depreciation = 1'200'000 * k;
    journal_.post(day, 1, h.depreciation, "", "Depreciação do mês", 0, anyCostCentre(),
                  {{&first(AccountRole::Depreciation), 'D', depreciation},
                   {&first(AccountRole::AccumulatedDepreciation), 'C', depreciation}});
    const std::int64_t interest = 1'100'000 * k;
    journal_.post(day, 1, h.financial, "", "Juros do financiamento", 0, anyCostCentre(),
                  {{&first(AccountRole::InterestExpense), 'D', interest},
                   {&first(AccountRole::Financing), 'C', interest}});
    // PIS at 1.65% and COFINS at 7.6% of the month's sales: 10,000,000 cents give 165,000 and
    // 760,000.
    const std::int64_t pis = monthSales_ * 165 / 10'000;
    const std::int64_t cofins = monthSales_ * 760 / 10'000;
    journal_.post(day, 1, h.taxes, "", "Apuração de PIS e COFINS do mês", 0, 0,
                  {{&first(AccountRole::PisOnSales), 'D', pis},
                   {&first(AccountRole::PisPayable), 'C', pis},
                   {&first(AccountRole::CofinsOnSales), 'D', cofins},
                   {&first(AccountRole::CofinsPayable), 'C', cofins}});
    // The base restarts here. The quarterly provision runs in March, June, September and December,
    // after that month's PIS and COFINS are booked.
    monthSales_ = 0;
    if (day.month() % 3 == 0) incomeTaxProvision(day);
    salariesPaid_ = false;
    taxesPaid_ = false;
  }

  // IRPJ 15% plus 10% above R$ 60,000 a quarter and CSLL 9% of the quarter's profit.
  void incomeTaxProvision(const db::Date& day) {
    // result is the year-to-date profit, counting credit balances of analytic result accounts as
    // positive. resultSoFar_ is where the previous quarter left off, so profit covers this quarter
    // alone. The 6,000,000-cent threshold is not scaled.
    std::int64_t result = 0;
    for (const DemoAccount& account : chart_.accounts)
      if (account.analytic && account.group == 4) result -= journal_.total(account);
    const std::int64_t profit = result - resultSoFar_;
    if (profit > 0) {
      // Example: a profit of 10,000,000 cents gives IRPJ 1,500,000 + 400,000 = 1,900,000 and CSLL
      // 900,000.
      const std::int64_t irpj = profit * 15 / 100 + (profit > 6'000'000 ? (profit - 6'000'000) / 10 : 0);
      const std::int64_t csll = profit * 9 / 100;
      journal_.post(day, 1, setup_.histories.incomeTax, "", "Provisão de IRPJ e CSLL do trimestre", 0, 0,
                    {{&first(AccountRole::IrpjExpense), 'D', irpj},
                     {&first(AccountRole::IrpjPayable), 'C', irpj},
                     {&first(AccountRole::CsllExpense), 'D', csll},
                     {&first(AccountRole::CsllPayable), 'C', csll}});
      // The provision is taken off the baseline, so the next quarter measures from the result
      // after tax.
      resultSoFar_ = result - irpj - csll;
    } else {
      // A losing quarter books nothing and moves the baseline down to its result, so the loss does
      // not reduce the next quarter's profit.
      resultSoFar_ = result;
    }
  }

  // Every result account's balance goes, branch by branch, into the period result.
  void closing(const db::Date& day) {
    const DemoAccount& periodResult = first(AccountRole::PeriodResult);
    std::vector<Item> items;
    // One closing entry for each branch that has result balances, posted at that branch. Debit
    // balances are credited and credit balances debited. The net goes to the period result,
    // debited when it is a net debit (a loss).
    for (std::size_t b = 0; b < setup_.branches.size(); ++b) {
      std::vector<Item> branchItems;
      std::int64_t net = 0;
      for (const DemoAccount& account : chart_.accounts) {
        if (!account.analytic || account.group != 4) continue;
        const std::int64_t balance = journal_.balance(account, b);
        if (balance == 0) continue;
        branchItems.push_back({&account, balance > 0 ? 'C' : 'D', balance > 0 ? balance : -balance});
        net += balance;
      }
      if (branchItems.empty()) continue;
      if (net != 0) branchItems.push_back({&periodResult, net > 0 ? 'D' : 'C', net > 0 ? net : -net});
      journal_.post(day, 9, setup_.histories.closing, "", "Encerramento do exercício - apuração do resultado", b, 0,
                    branchItems);
    }
  }

  // Facts of the year before found after its books were closed: a purchase
  // invoice received late and a month's depreciation left out, adjusted against
  // retained earnings. Both touch only balance-sheet accounts, so the year
  // before still ends with its result accounts at zero.
  std::vector<LateEntry> lateEntries() {
    // Although dated the year before, both entries go through the same Journal and take the next
    // keys and per-day sequences. Each LateEntry keeps the key post returned, together with its
    // explanation.
    const std::int64_t k = setup_.amountScale;
    const int before = setup_.year - 1;
    const std::string yearBefore = std::to_string(before);
    const DemoHistories& h = setup_.histories;
    std::vector<LateEntry> late;
    const std::int64_t purchase = 1'845'000 * k;
    const DemoAccount& supplier = first(AccountRole::Supplier);
    late.push_back({journal_.post(db::Date(before, 12, 18), 4, h.purchase, "NF 004417",
                                  "Compra NF 004417 - " + supplier.description, 0, 0,
                                  {{&first(AccountRole::RawMaterials), 'D', purchase}, {&supplier, 'C', purchase}}),
                    "Nota fiscal de compra de dezembro de " + yearBefore +
                        " recebida do fornecedor depois do encerramento do exercício"});
    // The missing depreciation is charged to retained earnings rather than to the depreciation
    // expense, which keeps the year before's result accounts at zero.
    const std::int64_t depreciation = 1'200'000 * k;
    late.push_back({journal_.post(db::Date(before, 12, 31), 1, h.depreciation, "",
                                  "Depreciação de dezembro de " + yearBefore + " não registrada", 0, 0,
                                  {{&first(AccountRole::RetainedEarnings), 'D', depreciation},
                                   {&first(AccountRole::AccumulatedDepreciation), 'C', depreciation}}),
                    "Ajuste de exercício anterior: depreciação de dezembro de " + yearBefore +
                        " não contabilizada no exercício"});
    return late;
  }

  const JournalSetup& setup_;
  const DemoChart& chart_;
  DemoRandom& random_;
  Journal journal_;
  std::map<AccountRole, std::vector<const DemoAccount*>> byRole_;
  // Counter shared by all day-to-day document numbers.
  std::int64_t documents_ = 0;
  // monthSales_ is the month's PIS and COFINS base, and resultSoFar_ the year-to-date result
  // already provisioned. The two flags make salaries and taxes be paid once a month.
  std::int64_t monthSales_ = 0;
  std::int64_t resultSoFar_ = 0;
  bool salariesPaid_ = false;
  bool taxesPaid_ = false;
};

}  // namespace

// Builds the writer for one year and runs it; the random source is advanced by every draw.
JournalTotals writeDemoJournal(db::Connection& connection, const JournalSetup& setup, DemoRandom& random) {
  return YearWriter(connection, setup, random).write();
}

}  // namespace apuracao::erp
