// The copy windows on the tiny company: the origin shown, the destination
// checked (unknown, closed), the refusals before anything is copied, the
// question over a destination with values, the period codes sent, and a
// failing refresh that leaves the destination as it was.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "assessment/TF_Copiar_Parametrizacao.h"
#include "assessment/tests/TinyCompanyWindows.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/i18n/LanguageDispatcher.h"
#include "platform/i18n/testing/TextsLeftInPortuguese.h"

namespace apuracao::assessment::testing {
namespace {

// Assessment 2 (2025, open) made quarterly with LALUR rows; 3: 2026, annual, open, without rows;
// 1 (2024) is closed.
class CopyParametrizationWindow : public TinyCompanyWindows {
 protected:
  // Assessment 2 becomes quarterly ('T') and gets LALUR period rows from the package procedure.
  // Assessment 3 is added as an annual ('A') 2026 assessment with no LALUR rows. Code 8 of the
  // first 2025 quarter then holds 150.25, the value the copies carry.
  CopyParametrizationWindow() {
    connection.execute(
        "UPDATE APURACAO_CONTABIL SET ECF_FORMA_APURACAO = 'T' WHERE ID_APURACAO_CONTABIL = 2;"
        "INSERT INTO APURACAO_CONTABIL (ID_APURACAO_CONTABIL, CODIGO_EMPRESA, DATA_INICIAL, DATA_FINAL,"
        " ECF_FORMA_APURACAO) VALUES (3, 1, '2026-01-01', '2026-12-31', 'A')");
    connection.call("PKG_APURACAO_CONTABIL.InserePeriodosLalur", {2, 1, db::Date(2025, 1, 1)});
    setLine(2, "2025-01-01", "8", "150.25");
  }

  // The value is pasted into the SQL as written, so it must be a numeric literal such as "150.25".
  // Only the rows picked by lineOf change.
  void setLine(int assessment, const std::string& start, const std::string& code, const std::string& value) {
    db::Query(connection, "UPDATE APURACAO_LALUR SET VALOR = " + value + lineOf(assessment, start, code)).execute();
  }

  // Builds the WHERE clause shared by setLine and line. It picks one assessment, one period by its
  // start date, and the launch types whose CODIGO_LANCAMENTO equals code. Start and code are
  // quoted into the text.
  static std::string lineOf(int assessment, const std::string& start, const std::string& code) {
    return " WHERE ID_APURACAO_CONTABIL = " + std::to_string(assessment) + " AND DATA_INICIAL = '" + start +
           "' AND ID_TIPO_LANCAMENTO_LALUR IN (SELECT ID_TIPO_LANCAMENTO_LALUR FROM TIPO_LANCAMENTO_LALUR"
           " WHERE CODIGO_LANCAMENTO = '" + code + "')";
  }

  // Reads the stored value with two decimals, so 150.25 reads "150.25" and zero reads "0.00". A
  // null result reads "missing", which is how a destination without the row shows up.
  std::string line(int assessment, const std::string& start, const std::string& code) {
    const db::Value v = db::Query(connection, "SELECT VALOR FROM APURACAO_LALUR" + lineOf(assessment, start, code)).scalar();
    return v.isNull() ? "missing" : v.asDecimal().format(2);
  }

  // The window is created on the first call only, so the book given then holds for the rest of the
  // test: M300 by default, L210 in one test. The origin is assessment 2 over 2025. The refresh
  // hook records every destination it gets and the editing hook only counts its calls. A test may
  // replace either hook after creation.
  TF_Copiar_Parametrizacao& window(const CopiedBook& book = kCopiaM300) {
    if (window_ == nullptr) {
      window_ = &app.create<TF_Copiar_Parametrizacao>("F_Copiar", connection, book);
      window_->origem = {2, db::Date(2025, 1, 1), db::Date(2025, 12, 31), false, 0};
      window_->atualizaDestino = [this](db::Connection&, const CopyDestination& d) { refreshed.push_back(d); };
      window_->editaApuracao = [this] { ++editedAgain; };
    }
    return *window_;
  }

  // The handler is keyed by the book's class name and runs when showModal opens the window. It
  // plays the script, then clicks B_Sair so that showModal returns. shown proves the handler ran,
  // since a script that never runs would check nothing.
  void onWindow(const std::function<void(TF_Copiar_Parametrizacao&)>& script,
                const CopiedBook& book = kCopiaM300) {
    TF_Copiar_Parametrizacao& w = window(book);
    bool shown = false;
    host.onModal(std::string(book.className), [&](ui::Form&) {
      shown = true;
      script(w);
      ui::user::click(w.B_Sair);
    });
    w.showModal();
    EXPECT_TRUE(shown);
  }

  // Texts of every message the host showed, in order, so whole sequences of refusals can be
  // compared.
  std::vector<std::string> shownTexts() const {
    std::vector<std::string> texts;
    for (const auto& m : host.messages()) texts.push_back(m.text);
    return texts;
  }

  // Destinations handed to the refresh hook, one per copy that reached it.
  std::vector<CopyDestination> refreshed;
  // Number of calls to the editing hook.
  int editedAgain = 0;

 private:
  TF_Copiar_Parametrizacao* window_ = nullptr;
};

// A quarterly origin offers its four quarters and starts on the first.
TEST_F(CopyParametrizationWindow, TheOriginIsShownWithThePagesQuarter) {
  onWindow([](TF_Copiar_Parametrizacao& w) {
    EXPECT_EQ(w.caption(), "Copiar parametrização do M300 e Registros Filhos");
    EXPECT_EQ(w.EDT_Apuracao.text(), "2");
    EXPECT_FALSE(w.EDT_Apuracao.enabled());
    EXPECT_EQ(w.LBLDataApuracao.caption(), "01/01/2025 a 31/12/2025");
    EXPECT_EQ(w.CMB_Periodo.items().size(), 4u);
    EXPECT_EQ(w.CMB_Periodo.text(), "1o Trimestre");
    EXPECT_TRUE(w.CMB_Periodo.enabled());
  });
}

TEST_F(CopyParametrizationWindow, DestinationsThatCannotReceiveACopyAreRefusedBeforeAnythingIsCopied) {
  // Every OK box is answered, so the five refusals need no answer each.
  host.answerOkBoxes(true);
  onWindow([](TF_Copiar_Parametrizacao& w) {
    // Clicking with no destination gives the first refusal. The next three typed entries are each
    // refused as soon as they are typed: an unknown number, a text that is not a number, and the
    // closed assessment 1.
    ASSERT_TRUE(ui::user::click(w.B_Copiar));
    ASSERT_TRUE(ui::user::type(w.EDT_ApuracaoDestino, "99"));
    ASSERT_TRUE(ui::user::type(w.EDT_ApuracaoDestino, "2; DROP TABLE X"));
    ASSERT_TRUE(ui::user::type(w.EDT_ApuracaoDestino, "1"));
    // The same quarter of the same assessment.
    ASSERT_TRUE(ui::user::type(w.EDT_ApuracaoDestino, "2"));
    // Destination 2 is accepted and offers its four quarters. Both combos stand on the first
    // quarter, so the click is refused as the same period.
    EXPECT_EQ(w.CMB_PeriodoDestino.items().size(), 4u);
    ASSERT_TRUE(ui::user::click(w.B_Copiar));
  });
  EXPECT_EQ(shownTexts(), (std::vector<std::string>{"Por favor, informe a apuração de destino!",
                                                    "Apuração não encontrada! Por favor, verifique.",
                                                    "Apuração não encontrada! Por favor, verifique.",
                                                    "Apuração de Destino esta Fechada! Por favor, verifique.",
                                                    "Os períodos de apuração não podem ser iguais! Por favor, verifique."}));
  // After all the refusals no refresh ran, and the second quarter's code 8 row still holds zero.
  EXPECT_TRUE(refreshed.empty());
  EXPECT_EQ(line(2, "2025-04-01", "8"), "0.00");
}

TEST_F(CopyParametrizationWindow, AQuarterGoesToAnotherQuarterAndAnAnnualDestinationAfterTheQuestion) {
  onWindow([&](TF_Copiar_Parametrizacao& w) {
    ASSERT_TRUE(ui::user::type(w.EDT_ApuracaoDestino, "2"));
    // Index 1 is the second quarter, April to June 2025.
    ASSERT_TRUE(ui::user::choose(w.CMB_PeriodoDestino, 1));
    host.answer("Cópia efetuada com sucesso!", ui::ModalResult::Ok);
    ASSERT_TRUE(ui::user::click(w.B_Copiar));
    // The value reaches the destination row while the window is still open, and the refresh hook
    // gets that quarter's dates.
    EXPECT_EQ(line(2, "2025-04-01", "8"), "150.25");
    ASSERT_EQ(refreshed.size(), 1u);
    EXPECT_EQ(refreshed[0].periodoInicial, db::Date(2025, 4, 1));
    EXPECT_EQ(refreshed[0].periodoFinal, db::Date(2025, 6, 30));

    // The annual 2026 assessment: "Ano" only; a value there asks first, and No copies nothing.
    ASSERT_TRUE(ui::user::type(w.EDT_ApuracaoDestino, "3"));
    // The annual destination offers only "Ano" and locks the combo.
    EXPECT_EQ(w.CMB_PeriodoDestino.items(), std::vector<std::string>{"Ano"});
    EXPECT_FALSE(w.CMB_PeriodoDestino.enabled());
    host.answer("Cópia efetuada com sucesso!", ui::ModalResult::Ok);
    // The copy into assessment 3 needs no question and fills its row with 150.25.
    ASSERT_TRUE(ui::user::click(w.B_Copiar));
    EXPECT_EQ(line(3, "2026-01-01", "8"), "150.25");
    // A value of 1 in the destination makes the next copy ask first. No leaves 1.00 and calls no
    // refresh, hence two refreshes in all.
    setLine(3, "2026-01-01", "8", "1");
    host.answer("Já possui valores informados no periodo destino, deseja prosseguir?", ui::ModalResult::No);
    ASSERT_TRUE(ui::user::click(w.B_Copiar));
    EXPECT_EQ(line(3, "2026-01-01", "8"), "1.00");
  });
  ASSERT_EQ(refreshed.size(), 2u);
  EXPECT_EQ(refreshed[1].idApuracaoContabil, 3);
  EXPECT_EQ(refreshed[1].periodoInicial, db::Date(2026, 1, 1));
  EXPECT_EQ(refreshed[1].periodoFinal, db::Date(2026, 12, 31));
  // The editing hook is expected twice here and once in the failing-refresh test.
  EXPECT_EQ(editedAgain, 2);
}

TEST_F(CopyParametrizationWindow, AFailingRefreshUndoesTheCopy) {
  onWindow([&](TF_Copiar_Parametrizacao& w) {
    // Replaces the recording hook after the window exists. The thrown DbError's text ends up in
    // the fixture's failures.
    w.atualizaDestino = [](db::Connection&, const CopyDestination&) { throw db::DbError("totals refused"); };
    ASSERT_TRUE(ui::user::type(w.EDT_ApuracaoDestino, "3"));
    ASSERT_TRUE(ui::user::click(w.B_Copiar));
  });
  EXPECT_EQ(failures, std::vector<std::string>{"totals refused"});
  // The destination row is still missing, so what the copy wrote before the refresh went with it.
  EXPECT_EQ(line(3, "2026-01-01", "8"), "missing");
  EXPECT_EQ(editedAgain, 1);
}

// The L210 book locks the origin quarter. For the same assessment, its destination list leaves out
// the origin's own first quarter.
TEST_F(CopyParametrizationWindow, L210DoesNotOfferTheOriginsOwnQuarter) {
  onWindow(
      [](TF_Copiar_Parametrizacao& w) {
        EXPECT_FALSE(w.CMB_Periodo.enabled());
        ASSERT_TRUE(ui::user::type(w.EDT_ApuracaoDestino, "2"));
        EXPECT_EQ(w.CMB_PeriodoDestino.items(),
                  (std::vector<std::string>{"2o Trimestre", "3o Trimestre", "4o Trimestre"}));
      },
      kCopiaL210);
}

TEST_F(CopyParametrizationWindow, InEnglishNoPortugueseIsLeft) {
  // The dispatcher is switched to language 3 before the window is created, so the window opens in
  // English.
  auto& dispatcher = app.create<i18n::LanguageDispatcher>("siLangDispatcher_Main");
  dispatcher.setActiveLanguage(3);
  onWindow([&](TF_Copiar_Parametrizacao& w) {
    EXPECT_EQ(w.caption(), "Copy M300 Settings and Child Records");
    ASSERT_TRUE(ui::user::type(w.EDT_ApuracaoDestino, "3"));
    // The periods are written when shown, in the session's language.
    EXPECT_EQ(w.LBLDataApuracao.caption(), "01/01/2025 to 31/12/2025");
    EXPECT_EQ(w.LBLDescApuracaoDestino.caption(), "01/01/2026 to 31/12/2026");
    // The helper also gets the two period captions. An empty result means it found nothing in the
    // window still in Portuguese.
    EXPECT_EQ(i18n::testing::textsLeftInPortuguese(dispatcher, w, i18n::Language::English,
                                                   {w.LBLDataApuracao.caption(), w.LBLDescApuracaoDestino.caption()}),
              std::vector<std::string>{});
    // Emptying the destination and copying gives the first refusal, in English.
    host.answer("Please enter the destination assessment!", ui::ModalResult::Ok);
    ASSERT_TRUE(ui::user::type(w.EDT_ApuracaoDestino, ""));
    ASSERT_TRUE(ui::user::click(w.B_Copiar));
  });
}

}  // namespace
}  // namespace apuracao::assessment::testing
