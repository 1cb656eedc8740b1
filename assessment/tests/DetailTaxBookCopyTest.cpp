// A LALUR or LACS quarter copied through the page's copy button onto another quarter
// of the same assessment (the tiny company's 2025, made quarterly): the copied
// accounting account links the destination quarter's own entries, the account
// and its line take their movement, the destination's totals follow, and the
// page reopens its lists and asks for the totals of the quarter shown.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "assessment/TaxBook.h"
#include "assessment/tests/TinyCompanyWindows.h"
#include "platform/db/Decimal.h"
#include "platform/db/Query.h"

namespace apuracao::assessment::testing {
namespace {

constexpr std::int64_t kResultado = 99002;  // a result account (group 4)

class DetailTaxBookCopy : public TinyCompanyWindows, public ::testing::WithParamInterface<const TaxBook*> {
 protected:
  DetailTaxBookCopy() {
    connection.execute("UPDATE APURACAO_CONTABIL SET ECF_FORMA_APURACAO = 'T' WHERE ID_APURACAO_CONTABIL = 2");
    connection.call(std::string("PKG_APURACAO_CONTABIL.").append(book().periodProcedure), {2, 1, db::Date(2025, 1, 1)});
    connection.execute(
        "INSERT INTO CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA, CLASSIFICACAO, DESCRICAO,"
        " SEQUENCIAL_PAI, GRUPO_CONTAS, ATIVA) VALUES"
        " (99001, 1, 99001, '9.1', 'Resultado de teste', NULL, 4, 1),"
        " (99002, 1, 99002, '9.1.1', 'Despesa de teste', 99001, 4, 1),"
        " (99004, 1, 99004, '1.9', 'Ativo de teste', NULL, 1, 1),"
        " (99005, 1, 99005, '1.9.1', 'Caixa de teste', 99004, 1, 1)");
    // First quarter: 60.05 + 40.02 debit. Second: 70.10 debit, 12.35 credit, a closing entry that does
    // not count; July is outside.
    connection.execute(
        "INSERT INTO LANCAMENTO_CONTABIL (ID_LANCAMENTO_CONTABIL, CODIGO_EMPRESA, DATA, ORIGEM, DOCUMENTO,"
        " COMPLEMENTO, VALOR) VALUES"
        " (990001, 1, '2025-02-10', 1, 'D1', 'Fevereiro', 60.05),"
        " (990002, 1, '2025-03-05', 1, 'D2', 'Marco', 40.02),"
        " (990004, 1, '2025-04-02', 1, 'D4', 'Abril', 70.10),"
        " (990005, 1, '2025-05-20', 1, 'D5', 'Maio', 12.35),"
        " (990006, 1, '2025-06-30', 9, 'D6', 'Encerramento', 57.75),"
        " (990007, 1, '2025-07-01', 1, 'D7', 'Julho', 1000)");
    connection.execute(
        "INSERT INTO ITEM_LANCAMENTO_CONTABIL (ID_ITEM_LANCAMENTO, ID_LANCAMENTO_CONTABIL, CODIGO_CONTA_CONTABIL,"
        " ID_FILIAL, TIPO, VALOR) VALUES"
        " (9900011, 990001, 99002, NULL, 'D', 60.05), (9900012, 990001, 99005, NULL, 'C', 60.05),"
        " (9900021, 990002, 99002, NULL, 'D', 40.02), (9900022, 990002, 99005, NULL, 'C', 40.02),"
        " (9900041, 990004, 99002, NULL, 'D', 70.10), (9900042, 990004, 99005, NULL, 'C', 70.10),"
        " (9900051, 990005, 99002, NULL, 'C', 12.35), (9900052, 990005, 99005, NULL, 'D', 12.35),"
        " (9900061, 990006, 99002, NULL, 'C', 57.75), (9900062, 990006, 99001, NULL, 'D', 57.75),"
        " (9900071, 990007, 99002, NULL, 'D', 1000), (9900072, 990007, 99005, NULL, 'C', 1000)");
    // First quarter line 8 ("Despesas não necessárias", an addition) from the account and its two entries.
    const std::string line = std::to_string(lineKey("2025-01-01", "8"));
    connection.execute(sql({"UPDATE ", b().periodTable, " SET VALOR = 100.07 WHERE ", b().periodKey, " = ", line}));
    connection.execute(sql({"INSERT INTO ", b().accountsTable, " (", b().accountsKey, ", ", b().periodKey,
                            ", CODIGO_CONTA_CONTABIL, VALOR, TIPO) VALUES (99700, ", line, ", 99002, 100.07, 'D')"}));
    connection.execute(sql({"INSERT INTO ", b().entriesTable, " (", b().entriesKey, ", ", b().accountsKey,
                            ", NUMERO_LANCAMENTO) VALUES (99800, 99700, 990001), (99801, 99700, 990002)"}));
  }

  static const TaxBook& book() { return *GetParam(); }
  static const TaxBook& b() { return book(); }
  static std::string sql(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (std::string_view part : parts) text.append(part);
    return text;
  }
  // The account rows and links of a period line.
  std::int64_t accounts(const std::string& line) {
    return scalar(sql({"SELECT COUNT(*) FROM ", b().accountsTable, " WHERE ", b().periodKey, " = ", line})).asInt();
  }
  db::Value account(const char* column, const std::string& line) {
    return scalar(sql({"SELECT ", column, " FROM ", b().accountsTable, " WHERE ", b().periodKey, " = ", line}));
  }
  std::int64_t links(const std::string& line, const std::string& condition) {
    return scalar(sql({"SELECT COUNT(*) FROM ", b().entriesTable, " l JOIN ", b().accountsTable, " c ON c.",
                       b().accountsKey, " = l.", b().accountsKey, " WHERE c.", b().periodKey, " = ", line, condition}))
        .asInt();
  }

  db::Value scalar(const std::string& sql) { return db::Query(connection, sql).scalar(); }

  std::int64_t lineKey(const std::string& start, const std::string& code) {
    return scalar(sql({"SELECT p.", b().periodKey, " FROM ", b().periodTable, " p JOIN ", b().catalogueTable, " t ON t.",
                       b().catalogueKey, " = p.", b().catalogueKey, " WHERE p.ID_APURACAO_CONTABIL = 2",
                       " AND p.DATA_INICIAL = '", start, "' AND t.CODIGO_LANCAMENTO = '", code, "' AND t.TABELA = '",
                       b().partARecord, "A'"}))
        .asInt();
  }

  std::string value(const std::string& start, const std::string& code) {
    const db::Value v = scalar(sql({"SELECT VALOR FROM ", b().periodTable, " WHERE ", b().periodKey, " = ",
                                    std::to_string(lineKey(start, code))}));
    return v.isNull() ? "0.00" : v.asDecimal().format(2);
  }

  // The signed sum of the items on the result account dated in the period, closing entries left out.
  std::string movement(const std::string& start, const std::string& end) {
    const db::Value v = scalar(
        "SELECT SUM(CASE WHEN i.TIPO = 'C' THEN -i.VALOR ELSE i.VALOR END) FROM ITEM_LANCAMENTO_CONTABIL i"
        " JOIN LANCAMENTO_CONTABIL l ON l.ID_LANCAMENTO_CONTABIL = i.ID_LANCAMENTO_CONTABIL"
        " WHERE i.CODIGO_CONTA_CONTABIL = " + std::to_string(kResultado) + " AND l.ORIGEM <> 9"
        " AND l.DATA BETWEEN '" + start + "' AND '" + end + "'");
    return db::Decimal::fromText(v.asText()).format(2);
  }
};

TEST_P(DetailTaxBookCopy, ACopiedAccountLinksTheDestinationQuartersEntriesAndItsTotalsFollow) {
  std::vector<std::pair<db::Value, db::Value>> totalsAsked;
  onAssessment(2, [&](TF_ApuracaoContabilDetalhe& f) {
    f.totalsRequested = [&](const TaxBook&, const db::Value& start, const db::Value& end) {
      totalsAsked.emplace_back(start, end);
    };
    ASSERT_TRUE(ui::user::choose(f.PageControl2, f.TbS_IRPJ_CSLL.pageIndex()));
    const bool lacs = book().kind == TaxBookKind::Lacs;
    if (lacs) {
      ASSERT_TRUE(ui::user::choose(f.PgC_LALUR_LACS_L210, f.TBS_Lacs.pageIndex()));
    }
    TaxBookPage& page = lacs ? f.lacs : f.lalur;
    ASSERT_TRUE(ui::user::choose(page.bookPages, page.partATab.pageIndex()));
    ASSERT_TRUE(ui::user::choose(page.quarterPages, page.quarters[0].page.pageIndex()));
    host.onModal(lacs ? "TF_Copiar_Parametrizacao_M350" : "TF_Copiar_Parametrizacao_M300", [&](ui::Form& form) {
      auto& w = static_cast<TF_Copiar_Parametrizacao&>(form);
      EXPECT_EQ(w.CMB_Periodo.text(), "1o Trimestre");
      ASSERT_TRUE(ui::user::type(w.EDT_ApuracaoDestino, "2"));
      ASSERT_TRUE(ui::user::choose(w.CMB_PeriodoDestino, 1));
      host.answer("Cópia efetuada com sucesso!", ui::ModalResult::Ok);
      ASSERT_TRUE(ui::user::click(w.B_Copiar));
      EXPECT_TRUE(ui::user::click(w.B_Sair));
    });
    ASSERT_TRUE(ui::user::click(page.quarters[0].copy));
    // The lists were reopened: the second quarter shows the line with its own movement.
    const db::Dataset& second = page.quarters[1].list.dataset;
    bool listed = false;
    for (std::size_t row = 0; row < second.recordCount(); ++row) {
      if (second.valueAt(row, second.fieldByName("CODIGO_LANCAMENTO")).asText() != "8") continue;
      listed = true;
      EXPECT_EQ(second.valueAt(row, second.fieldByName("VALOR")).asDecimal().format(2),
                movement("2025-04-01", "2025-06-30"));
    }
    EXPECT_TRUE(listed);
    EXPECT_FALSE(page.waitLabel.visible());
    leaveWithoutSaving(f);
  });

  const std::string q1 = movement("2025-01-01", "2025-03-31"), q2 = movement("2025-04-01", "2025-06-30");
  ASSERT_EQ(q2, "57.75") << "the data meant for this test";
  const std::string destination = std::to_string(lineKey("2025-04-01", "8"));
  EXPECT_EQ(accounts(destination), 1);
  EXPECT_EQ(account("CODIGO_CONTA_CONTABIL", destination).asInt(), kResultado);
  EXPECT_EQ(account("VALOR", destination).asDecimal().format(2), q2);
  EXPECT_EQ(account("TIPO", destination).asText(), "D");
  // The destination's own entries, each once, none of the origin's.
  EXPECT_EQ(links(destination, " AND l.NUMERO_LANCAMENTO IN (990004, 990005)"), 2);
  EXPECT_EQ(links(destination, ""), 2);
  // An addition from a result account keeps the account's sign.
  EXPECT_EQ(value("2025-04-01", "8"), q2);
  // Totals of the destination: the additions (93) and the profit before compensation (169).
  EXPECT_EQ(value("2025-04-01", "93"), q2);
  const db::Decimal profit = db::Decimal::fromText(value("2025-04-01", "2")) + db::Decimal::fromText(q2) -
                             db::Decimal::fromText(value("2025-04-01", "168"));
  EXPECT_EQ(value("2025-04-01", "169"), profit.format(2));
  // The origin stays as it was.
  EXPECT_EQ(q1, "100.07");
  EXPECT_EQ(value("2025-01-01", "8"), q1);
  // Back on the page, the totals of the quarter shown.
  ASSERT_EQ(totalsAsked.size(), 1u);
  EXPECT_EQ(totalsAsked[0].first, db::Value(db::Date(2025, 1, 1)));
  EXPECT_EQ(totalsAsked[0].second, db::Value(db::Date(2025, 3, 31)));
  EXPECT_TRUE(host.unused().empty());
  EXPECT_TRUE(failures.empty()) << failures.front();
}

INSTANTIATE_TEST_SUITE_P(Books, DetailTaxBookCopy, ::testing::Values(&lalurBook, &lacsBook),
                         [](const ::testing::TestParamInfo<const TaxBook*>& param) {
                           return std::string(param.param->name);
                         });

}  // namespace
}  // namespace apuracao::assessment::testing
