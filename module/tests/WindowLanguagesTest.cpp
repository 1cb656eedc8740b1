// The module's windows in the session's language: the assessment list, its
// detail window and the search dialog, opened with the language the host
// hands over, show Spanish or English texts, and no text of theirs is left
// in Portuguese.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "assessment/TF_ApuracaoContabil.h"
#include "framework/TF_PesquisaGlobal5.h"
#include "module/ServerTimeCheck.h"
#include "module/tests/ModuleFixture.h"
#include "platform/i18n/testing/TextsLeftInPortuguese.h"

namespace apuracao::module::testing {
namespace {

using assessment::TF_ApuracaoContabil;
using assessment::TF_ApuracaoContabilDetalhe;
using framework::TF_PesquisaGlobal5;

class WindowLanguages : public ModuleFixture {
 protected:
  // The list window of a session in `language`, shown modeless.
  TF_ApuracaoContabil& openList(int language) {
    // DBSync consumes this row. Each call to openList therefore hands over only the language it
    // inserted, even on the second pass of a loop.
    addSessionRow("*BDE*LANGUAGE", std::to_string(language), 1);
    module.DBSync(hostSession.handle());
    // false opens it modeless: the call returns with the window still open, so its texts can be
    // read.
    module.Ex_F_ApuracaoContabil(false);
    auto* list = dynamic_cast<TF_ApuracaoContabil*>(module.F_ApuracaoContabil());
    // A throw instead of ASSERT_*, because gtest's fatal assertions only work in functions that
    // return void.
    if (list == nullptr || list->detail() == nullptr) throw std::logic_error("the list window did not open");
    return *list;
  }
};

// References to the three windows, so each case's lambda can read its text from any of them.
struct Windows {
  TF_ApuracaoContabil& list;
  TF_ApuracaoContabilDetalhe& detail;
  TF_PesquisaGlobal5& search;
};

TEST_F(WindowLanguages, TheWindowsShowTheSessionsLanguage) {
  struct Case {
    const char* portuguese;
    std::function<std::string(const Windows&)> shown;
    const char* spanish;
    const char* english;
  };
  // Each case holds the Portuguese source (used only as the failure label), a reader of the shown
  // text, and the Spanish and English expected. Some Spanish texts equal the Portuguese
  // ("Empresa", "Exportar", "2º Trimestre").
  const Case cases[] = {
      {"Apuração Contábil", [](const Windows& w) { return w.list.caption(); }, "Apuración Contable",
       "Accounting Assessment"},
      {"&Novo", [](const Windows& w) { return w.list.B_Novo.caption(); }, "&Nuevo", "&New"},
      {"Cria um novo registro", [](const Windows& w) { return w.list.B_Novo.hint(); }, "Crea un nuevo registro",
       "Create a new record"},
      {"&Localizar", [](const Windows& w) { return w.list.Localizar1.caption(); }, "&Buscar", "&Search"},
      {"Empresa", [](const Windows& w) { return w.list.lblEmpresa.caption(); }, "Empresa", "Company"},
      {"Chave Apuração", [](const Windows& w) { return w.list.cxGridApuracaoContabil.column(0).caption; },
       "Clave Apuración", "Assessment Key"},
      {"Data Fechamento", [](const Windows& w) { return w.list.cxGridApuracaoContabil.column(4).caption; },
       "Fecha Cierre", "Closing Date"},
      {"Exportar", [](const Windows& w) { return w.list.btnExportaExcel.caption(); }, "Exportar", "Export"},
      {"Apuração Contábil Detalhe", [](const Windows& w) { return w.detail.caption(); },
       "Apuración Contable Detalle", "Accounting Assessment Detail"},
      {"&Grava", [](const Windows& w) { return w.detail.B_Grava.caption(); }, "&Graba", "&Save"},
      {"Lançamentos Extemporâneos", [](const Windows& w) { return w.detail.pgExtemporaneos.caption(); },
       "Asientos Extemporáneos", "Late Entries"},
      {"Responsável Legal", [](const Windows& w) { return w.detail.rdbRespAssinante2.caption(); },
       "Responsable Legal", "Legal Representative"},
      {"Sim", [](const Windows& w) { return w.detail.cxDBRadioCSLL.items().at(0); }, "Sí", "Yes"},
      {"Atualiza Totais", [](const Windows& w) { return w.detail.lalur.totalsButton.caption(); }, "Actualiza Totales",
       "Update Totals"},
      {"2º Trimestre", [](const Windows& w) { return w.detail.lacs.quarters[1].page.caption(); }, "2º Trimestre",
       "2nd Quarter"},
      {"Tipo Tributo", [](const Windows& w) { return w.detail.F_Lalur_IdentificacaoConta_Detalhes.rgTipoTributo.caption(); },
       "Tipo de Tributo", "Tax Kind"},
      {"Pesquisa ", [](const Windows& w) { return w.search.caption(); }, "Búsqueda ", "Search "},
      {"&Idêntico", [](const Windows& w) { return w.search.RadioIdentico.caption(); }, "&Idéntico", "&Exact"},
      {"Contendo", [](const Windows& w) { return w.search.ComboBox2.items().at(2); }, "Contiene", "Contains"},
      {"Localiza um registro", [](const Windows& w) { return w.search.B_Localiza.hint(); }, "Encuentra un registro",
       "Find a record"},
  };
  // Language 2 is expected in Spanish and 3 in English, as the comparison below chooses.
  for (int language : {2, 3}) {
    SCOPED_TRACE(language);
    TF_ApuracaoContabil& list = openList(language);
    // The search dialog is the module's own instance and is not opened here. Its texts are read
    // after the hand-over has set the language.
    const Windows windows{list, *list.detail(), *module.F_PesquisaGlobal5()};
    for (const Case& c : cases)
      EXPECT_EQ(c.shown(windows), language == 2 ? c.spanish : c.english) << c.portuguese;
  }
}

TEST_F(WindowLanguages, NoTextIsLeftInPortugueseInEnglish) {
  TF_ApuracaoContabil& list = openList(3);
  ASSERT_NE(module.siLangDispatcher_Main(), nullptr);
  i18n::LanguageDispatcher& dispatcher = *module.siLangDispatcher_Main();
  // Names, codes and words the languages spell alike.
  const std::set<std::string> shared{
      "Y600", "&OK", "OK", "CRC", "UF", "e-mail", "CNPJ/CPF", "CNPJ", "D/C", "Original", "ECD", "ECF",
      // "Gerais" page
      // questionnaire pages and the verification term
      "RTF Files|*.rtf",
      // "IRPJ e CSLL" page
      "LALUR", "LACS",
      // line window
      "Total",
  };
  // Each window is checked on its own, so a failure names the window that still has Portuguese.
  for (const ui::Component* window : std::initializer_list<const ui::Component*>{
           &list, list.detail(), module.F_PesquisaGlobal5()}) {
    // The shared words are not reported even though the languages spell them alike. Comparing with
    // an empty vector makes a failure print the leftover texts.
    EXPECT_EQ(i18n::testing::textsLeftInPortuguese(dispatcher, *window, i18n::Language::English, shared),
              std::vector<std::string>{})
        << window->name();
  }
}

// The server clock (10 June, noon) and the local clock (11 June, noon) differ by a day. The
// scripted answer is the Spanish warning, and an empty host.unused() shows that exactly that text
// was shown for language 2.
TEST_F(WindowLanguages, TheOpeningsClockWarningFollowsTheLanguage) {
  addSessionRow("*BDE*LANGUAGE", "2", 1);
  module.DBSync(hostSession.handle());
  setServerClock(db::DateTime(db::Date(2024, 6, 10), 12, 0, 0));
  // The local clock is replaced, so the difference does not depend on the machine running the
  // test.
  module.localClock = [] { return db::DateTime(db::Date(2024, 6, 11), 12, 0, 0); };
  host.answer("La fecha/hora del servidor es muy diferente de la del equipo local.", ui::ModalResult::Ok);
  // true opens modal, the path on which the clock check runs.
  module.Ex_F_ApuracaoContabil(true);
  EXPECT_TRUE(host.unused().empty());
}

}  // namespace
}  // namespace apuracao::module::testing
