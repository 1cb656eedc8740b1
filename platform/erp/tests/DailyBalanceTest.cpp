/*
 * Tests that SALDO_CONTA keeps exact debit and credit totals per account, day and branch while
 * entry items and the entry's date are inserted, changed and deleted. Each test starts from an
 * empty ERP database with company 1, account 900 and entry 1 dated 2024-05-02, adds items through
 * item() and reads the head-office row through balance(), also checking it against the shared
 * dailyBalanceMismatches assertion.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/db/Query.h"
#include "platform/erp/testing/ErpTestDatabase.h"
#include "platform/erp/tests/ErpAssertions.h"

namespace apuracao::erp {
namespace {

using tests::count;

std::string balance(db::Connection& db, const char* day) {
  db::Query query(db, "SELECT TOTAL_DEBITO, TOTAL_CREDITO FROM SALDO_CONTA"
                      " WHERE CODIGO_CONTA_CONTABIL = 900 AND DATA = :dia AND ID_FILIAL = 0");
  query.setParam("dia", day);
  query.open();
  if (query.eof()) return "none";
  return query.field(0).asDecimal().normalized().toString() + "/" + query.field(1).asDecimal().normalized().toString();
}

// A company, one analytic account (900) and an entry with one item per amount.
class DailyBalance : public ::testing::Test {
 protected:
  void SetUp() override {
    db_.execute(
        "INSERT INTO EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Empresa');"
        "INSERT INTO CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA, CLASSIFICACAO, DESCRICAO,"
        " GRUPO_CONTAS) VALUES (900, 1, 900, '1', 'Caixa', 1);"
        "INSERT INTO LANCAMENTO_CONTABIL (ID_LANCAMENTO_CONTABIL, CODIGO_EMPRESA, DATA) VALUES (1, 1, '2024-05-02');");
  }
  // The branch is pasted in as SQL text, so the default "NULL" is a real null and "2" is branch 2.
  void item(int id, const char* side, const char* value, const char* branch = "NULL") {
    db_.execute(std::string("INSERT INTO ITEM_LANCAMENTO_CONTABIL (ID_ITEM_LANCAMENTO, ID_LANCAMENTO_CONTABIL,"
                            " CODIGO_CONTA_CONTABIL, ID_FILIAL, TIPO, VALOR) VALUES (") +
                std::to_string(id) + ", 1, 900, " + branch + ", '" + side + "', " + value + ")");
  }

  db::Connection db_ = testing::emptyErpDatabase();
};

TEST_F(DailyBalance, SumsExactlyWithoutFloatingPointDrift) {
  for (int i = 1; i <= 10; ++i) item(i, "D", "0.1");
  item(11, "C", "0.2");
  item(12, "C", "0.1");
  // Ten debits of 0.1 must total exactly 1, where binary doubles give 0.9999999999999999, and the
  // credits 0.2 + 0.1 must total exactly 0.3.
  EXPECT_EQ(balance(db_, "2024-05-02"), "1/0.3");
  EXPECT_EQ(tests::dailyBalanceMismatches(db_), 0);
}

TEST_F(DailyBalance, FollowsChangesOfItemsAndEntries) {
  item(1, "D", "100.10");
  item(2, "C", "40.05");
  // Branch 2's 7 goes to its own row, so the head-office debit stays 100.1.
  item(3, "D", "7", "2");  // another branch, another row
  db_.execute("UPDATE ITEM_LANCAMENTO_CONTABIL SET VALOR = 50.05 WHERE ID_ITEM_LANCAMENTO = 2");
  EXPECT_EQ(balance(db_, "2024-05-02"), "100.1/50.05");
  // Turning item 2 into a debit moves its 50.05 across: debit 100.10 + 50.05 = 150.15, credit 0.
  db_.execute("UPDATE ITEM_LANCAMENTO_CONTABIL SET TIPO = 'D' WHERE ID_ITEM_LANCAMENTO = 2");
  EXPECT_EQ(balance(db_, "2024-05-02"), "150.15/0");
  EXPECT_EQ(tests::dailyBalanceMismatches(db_), 0);

  // Moving the entry's date carries its whole balance to the new day and leaves no row on the old
  // day.
  db_.execute("UPDATE LANCAMENTO_CONTABIL SET DATA = '2024-05-03' WHERE ID_LANCAMENTO_CONTABIL = 1");
  EXPECT_EQ(balance(db_, "2024-05-02"), "none");
  EXPECT_EQ(balance(db_, "2024-05-03"), "150.15/0");
  EXPECT_EQ(tests::dailyBalanceMismatches(db_), 0);

  db_.execute("DELETE FROM ITEM_LANCAMENTO_CONTABIL WHERE ID_ITEM_LANCAMENTO = 1");
  EXPECT_EQ(balance(db_, "2024-05-03"), "50.05/0");
  db_.execute("DELETE FROM LANCAMENTO_CONTABIL WHERE ID_LANCAMENTO_CONTABIL = 1");
  // Once the entry is gone, no row is left, not even branch 2's row or a row with zero totals.
  EXPECT_EQ(count(db_, "SELECT COUNT(*) FROM SALDO_CONTA"), 0);
}

TEST_F(DailyBalance, AFailedStatementLeavesTheBalanceAsItWas) {
  item(1, "D", "10");
  // The rejected insert must not leave any part of its 5 in the balance.
  EXPECT_ANY_THROW(item(2, "X", "5"));  // not a side
  EXPECT_EQ(balance(db_, "2024-05-02"), "10/0");
}

}  // namespace
}  // namespace apuracao::erp
