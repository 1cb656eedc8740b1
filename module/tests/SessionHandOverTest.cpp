// DBSync: the host's session rows become Database1's parameter list and set
// the interface language; the rows are consumed.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "module/SessionParameters.h"
#include "module/tests/ModuleFixture.h"

namespace apuracao::module::testing {
namespace {

using Lines = std::vector<std::string>;

class SessionHandOver : public ModuleFixture {};

// Rows go in out of order: the parameters follow N_VALUE, so DEFAULT COMPANY (1), LANGUAGE (2),
// USERNAME (3). The order-0 rows drop out because they lack the marker. The marker is matched case
// by case, so "*bde*LOWER" is neither handed over nor deleted.
TEST_F(SessionHandOver, RowsInOrderWithoutTheMarkerSelectEnglishAndAreConsumed) {
  addSessionRow("*BDE*LANGUAGE", "3", 2);
  addSessionRow("*BDE*DEFAULT COMPANY", "5", 1);
  addSessionRow("*BDE*USER*BDE*NAME", "ANA", 3);  // the marker twice: both go
  addSessionRow("*bde*LOWER", "x", 0);             // not the host's marker
  addSessionRow("OTHER", "y", 0);

  module.DBSync(hostSession.handle());

  const data::TDataModule_Library& library = *module.DataModule_Library();
  EXPECT_EQ(library.Database1.params(), (Lines{"DEFAULT COMPANY=5", "LANGUAGE=3", "USERNAME=ANA"}));
  EXPECT_TRUE(library.Database1.connected());
  EXPECT_EQ(library.language(), 3);
  EXPECT_EQ(module.siLangDispatcher_Main()->activeLanguage(), i18n::Language::English);
  // Only rows that start with the exact upper-case marker are consumed. The lower-case row and
  // "OTHER" make up the 2 counted below.
  EXPECT_EQ(count("SELECT COUNT(*) FROM KORVA_SESSION WHERE SUBSTR(NAME, 1, 5) = '*BDE*'"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM KORVA_SESSION"), 2);  // the others stay
}

// The second hand-over finds no rows. It does not keep the earlier 2: the parameters are emptied
// and the language falls back to 1, Portuguese.
TEST_F(SessionHandOver, AnEmptySetLeavesNoParametersAndPortuguese) {
  addSessionRow("*BDE*LANGUAGE", "2", 1);
  module.DBSync(hostSession.handle());
  ASSERT_EQ(module.DataModule_Library()->language(), 2);

  module.DBSync(hostSession.handle());  // the rows were consumed by the first hand-over

  EXPECT_TRUE(module.DataModule_Library()->Database1.params().empty());
  EXPECT_EQ(module.DataModule_Library()->language(), 1);
  EXPECT_EQ(module.siLangDispatcher_Main()->activeLanguage(), i18n::Language::Portuguese);
}

// Digits with surrounding spaces are accepted (" 2 " gives 2). Missing, empty, lettered,
// trailing-letter and decimal text all give 1.
TEST(SessionLanguage, MissingOrNonNumericIsPortuguese) {
  const std::vector<std::pair<std::optional<std::string>, int>> cases = {
      {std::nullopt, 1}, {"", 1}, {"abc", 1}, {"2x", 1}, {"2.0", 1}, {"3", 3}, {" 2 ", 2}, {"1", 1}};
  for (const auto& [text, language] : cases) EXPECT_EQ(languageOf(text), language) << text.value_or("<missing>");
}

// An unreadable language and a null value are still listed in N_VALUE order. The null value
// becomes nothing after the '=', and the language falls back to 1.
TEST_F(SessionHandOver, ANullValueOrALanguageOfLettersStillHandsOver) {
  addSessionRow("*BDE*LANGUAGE", "inglês", 1);
  addSessionRow("*BDE*DEFAULT COMPANY", db::Value(), 2);
  module.DBSync(hostSession.handle());
  EXPECT_EQ(module.DataModule_Library()->Database1.params(), (Lines{"LANGUAGE=inglês", "DEFAULT COMPANY="}));
  EXPECT_EQ(module.DataModule_Library()->language(), 1);
}

}  // namespace
}  // namespace apuracao::module::testing

namespace apuracao::module::testing {
namespace {

// The search dialog is taken before any hand-over and reads through whichever session was handed
// over last. The second DBSync moves it to `other`.
TEST_F(SessionHandOver, TheSearchDialogReadsTheHandedOverSession) {
  hostSession.execute("INSERT INTO EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (3, 'Indústria Três')");
  // The scripted host closes the dialog with Ok as soon as it is shown, so Open returns a value
  // without any user.
  host.onModal("TF_PesquisaGlobal5", [](ui::Form& form) { form.setModalResult(ui::ModalResult::Ok); }, true);
  framework::TF_PesquisaGlobal5& search = *module.F_PesquisaGlobal5();

  module.DBSync(hostSession.handle());
  EXPECT_EQ(search.Open("SELECT CODIGO_EMPRESA, RAZAO_SOCIAL FROM EMPRESA", 2, 1, 1, framework::pgSingle).asText(),
            "Indústria Três");

  // A second, separate database with a different company, so the returned name shows which session
  // the dialog read.
  db::Connection other = erp::testing::emptyErpDatabase();  // a new session handed over
  other.execute("INSERT INTO EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (4, 'Outra')");
  module.DBSync(other.handle());
  EXPECT_EQ(search.Open("SELECT CODIGO_EMPRESA, RAZAO_SOCIAL FROM EMPRESA", 2, 1, 1, framework::pgSingle).asText(),
            "Outra");
  module.LibExit();  // lets go of `other` before it closes
}

}  // namespace
}  // namespace apuracao::module::testing
