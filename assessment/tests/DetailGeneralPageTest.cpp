// The detail window's "Gerais" page driven as the user drives it: the
// signatory documents, the field rules of the tax parameters, the indicator
// lists of each layout version, the CRC rule of the qualifications and the
// header's branch documents.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "assessment/TF_ApuracaoContabil.h"
#include "assessment/tests/AssessmentFixture.h"
#include "platform/i18n/LanguageDispatcher.h"
#include "platform/ui/Application.h"
#include "platform/ui/ScriptedHost.h"
#include "platform/ui/User.h"

namespace db = apuracao::db;
namespace ui = apuracao::ui;
using apuracao::assessment::TF_ApuracaoContabil;
using apuracao::assessment::TF_ApuracaoContabilDetalhe;
using apuracao::assessment::testing::assessmentDatabase;
using apuracao::assessment::testing::insertAssessment;

namespace {

// The refusal shown for a document that is neither 11 nor 14 digits long, in the default language.
constexpr const char* kMsgDocumento = "Atenção! Para CNPJ preencha com 14 digitos, para CPF preencha com 11 digitos.";

// Each test gets its own database connection, a scripted host that answers modal windows, and an
// application built on that host.
struct GeneralPage : ::testing::Test {
  db::Connection connection = assessmentDatabase();
  ui::ScriptedHost host;
  ui::Application app{host, "Teste"};

  // Assessment 10 of company 1, "Lucro Real" as the window leaves it, opened in the detail window.
  void openAssessment(const std::function<void(TF_ApuracaoContabilDetalhe&, db::Dataset&)>& script,
                      const std::string& columns = {}, const std::string& values = {}) {
    // Extra columns and values are appended after fixed ones, so they must be given in matching
    // count and order. ECF_TIP_ESC_PRE and ECF_IND_REC_RECEITA start as NULL.
    insertAssessment(connection, 10, 1,
                     "DATA_INICIAL, ECF_TIP_ESC_PRE, ECF_IND_REC_RECEITA" + (columns.empty() ? "" : ", " + columns),
                     "'2024-01-01', NULL, NULL" + (values.empty() ? "" : ", " + values));
    // The session company is set to 1 before the list window is created, and the list then lists
    // company 1's assessments.
    connection.call("PKG_KORVA.SET_EMPRESA", {1});
    auto& list = app.create<TF_ApuracaoContabil>("F_ApuracaoContabil", connection);
    list.show();
    host.onModal("TF_ApuracaoContabilDetalhe", [&](ui::Form& form) {
      auto& f = static_cast<TF_ApuracaoContabilDetalhe&>(form);
      // The script receives the list's MainTable, the row that the detail window edits.
      script(f, list.MainTable);
      list.MainTable.cancel();  // leave without the question
      ASSERT_TRUE(ui::user::click(f.B_Sair));
    });
    // The detail window opens while B_Altera's click runs, so the handler above drives it.
    ASSERT_TRUE(ui::user::click(list.B_Altera));
    EXPECT_TRUE(host.unused().empty());
  }
};

// The item of a look-up list whose text starts with the code.
int itemOf(const ui::LookupComboBox& box, const std::string& code) {
  // Matches the code followed by " - ", so "7" finds "7 - ..." but not "70 - ...". If no item
  // matches, the test fails and -1 is returned.
  const std::vector<std::string> items = box.items();
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i].starts_with(code + " - ")) return static_cast<int>(i);
  ADD_FAILURE() << box.name() << " has no code " << code;
  return -1;
}

bool choose(ui::LookupComboBox& box, const std::string& code) { return ui::user::choose(box, itemOf(box, code)); }

// Both checks are needed: some fields are locked by being read-only (edtCodigoSCP), others by
// leaving the tab order (edtQtdeSCP).
bool editable(const ui::Control& control) { return !control.readOnly() && control.tabStop(); }

}  // namespace

TEST_F(GeneralPage, DocumentsTakeDigitsOnlyAndAreMaskedByTheirLength) {
  openAssessment([&](TF_ApuracaoContabilDetalhe& f, db::Dataset& row) {
    const std::string cpfMask = f.list().MASK_CPF;
    const std::string cnpjMask = f.list().MASK_CNPJ;
    for (ui::DBEdit* edit : {&f.edtCNPJ_CPF, &f.edtCNPJ_CPF_Procurador}) {
      SCOPED_TRACE(edit->name());
      // Typed key by key, so the edit's key filter applies to each character.
      ASSERT_TRUE(ui::user::typeKeys(*edit, "12a.3-b4"));  // letters and punctuation are swallowed
      EXPECT_EQ(edit->text(), "1234");

      // Twelve characters: refused with the message, the focus stays and the text is kept.
      host.answer(kMsgDocumento, ui::ModalResult::Ok);
      ASSERT_TRUE(ui::user::type(*edit, "123456789012"));
      EXPECT_TRUE(edit->focused());
      EXPECT_EQ(row.fieldByName(edit->dataField()).asString(), "123456789012");

      struct Case {
        const char* typed;
        std::string mask;
        const char* shown;
      };
      // The mask is chosen by length: 11 digits take the CPF mask, 14 digits the CNPJ mask, and
      // empty text takes none. Entering the edit removes the mask again so the bare digits can be
      // changed.
      for (const Case& c : {Case{"12345678909", cpfMask, "123.456.789-09"},
                            Case{"11222333000181", cnpjMask, "11.222.333/0001-81"}, Case{"", "", ""}}) {
        ASSERT_TRUE(ui::user::type(*edit, c.typed));
        EXPECT_FALSE(edit->focused());
        EXPECT_EQ(edit->editMask(), c.mask) << c.typed;
        EXPECT_EQ(edit->displayMaskedText(), c.shown);
        if (c.mask.empty()) continue;
        ASSERT_TRUE(ui::user::focus(*edit));  // entering shows the bare digits
        EXPECT_EQ(edit->editMask(), "");
        ASSERT_TRUE(ui::user::leave(f));
      }
    }
    // Exactly two messages: one 12-digit refusal per edit. The valid and empty entries raise none.
    EXPECT_EQ(host.messages().size(), 2u);
  });
}

// Stored documents are masked as the window opens, by the same length rule: 11 digits as a CPF, 14
// digits as a CNPJ.
TEST_F(GeneralPage, StoredDocumentsAreShownWithTheirMask) {
  openAssessment(
      [&](TF_ApuracaoContabilDetalhe& f, db::Dataset&) {
        EXPECT_EQ(f.edtCNPJ_CPF.displayMaskedText(), "123.456.789-09");
        EXPECT_EQ(f.edtCNPJ_CPF_Procurador.displayMaskedText(), "11.222.333/0001-81");
      },
      "ECF_CONTADOR_CNPJ_CPF, ECF_PROCURADOR_CNPJ_CPF", "'12345678909', '11222333000181'");
}

TEST_F(GeneralPage, TheDocumentMessageFollowsTheLanguage) {
  // The language is set before the window is created, and both the refusal and the labels come out
  // in that language.
  app.create<apuracao::i18n::LanguageDispatcher>("siLangDispatcher_Main").setActiveLanguage(3);
  openAssessment([&](TF_ApuracaoContabilDetalhe& f, db::Dataset&) {
    host.answer("Attention! Fill in 14 digits for a CNPJ, 11 digits for a CPF.", ui::ModalResult::Ok);
    ASSERT_TRUE(ui::user::type(f.edtCNPJ_CPF, "123"));
    EXPECT_EQ(f.lblCodQualificacaoCont.caption(), "Qualification");
  });
}

// The row starts with ECF type 1, an SCP code and a quantity. Choosing "0" clears both fields and
// locks them; choosing "2" unlocks them without restoring the old values.
TEST_F(GeneralPage, ScpFieldsFollowTheEcfType) {
  openAssessment(
      [&](TF_ApuracaoContabilDetalhe& f, db::Dataset& row) {
        EXPECT_TRUE(editable(f.edtCodigoSCP));
        ASSERT_TRUE(choose(f.cmbIndicadorTipoECF, "0"));
        EXPECT_TRUE(row.fieldByName("ECF_ECD_COD_SCP").isNull());
        EXPECT_TRUE(row.fieldByName("ECF_IND_QTE_SCP").isNull());
        EXPECT_TRUE(f.edtCodigoSCP.readOnly());
        EXPECT_FALSE(f.edtQtdeSCP.tabStop());
        EXPECT_EQ(f.edtQtdeSCP.color(), ui::Color::menu());

        ASSERT_TRUE(choose(f.cmbIndicadorTipoECF, "2"));  // editable again, and still empty
        EXPECT_TRUE(editable(f.edtCodigoSCP));
        EXPECT_TRUE(editable(f.edtQtdeSCP));
        EXPECT_EQ(f.edtCodigoSCP.text(), "");
      },
      "ECF_ECD_TIPO, ECF_ECD_COD_SCP, ECF_IND_QTE_SCP", "1, '11222333000181', 2");
}

// The row starts with special situation 2 and a date. Choosing "0" clears the date and locks it;
// choosing "9" unlocks it.
TEST_F(GeneralPage, TheSpecialSituationDateFollowsTheSituation) {
  openAssessment(
      [&](TF_ApuracaoContabilDetalhe& f, db::Dataset& row) {
        EXPECT_TRUE(editable(f.edtDataSituacaoEspecial2));
        ASSERT_TRUE(choose(f.cmbIndicadorSituacaoEspecial, "0"));
        EXPECT_TRUE(row.fieldByName("ECD_DATA_SIT_ESP").isNull());
        EXPECT_TRUE(f.edtDataSituacaoEspecial2.readOnly());
        ASSERT_TRUE(choose(f.cmbIndicadorSituacaoEspecial, "9"));
        EXPECT_TRUE(editable(f.edtDataSituacaoEspecial2));
      },
      "ECF_SIT_ESPECIAL, ECD_DATA_SIT_ESP", "2, '2024-08-10'");
}

TEST_F(GeneralPage, TheFormOfTaxationRulesBookkeepingAndRevenueCriterion) {
  openAssessment([&](TF_ApuracaoContabilDetalhe& f, db::Dataset& row) {
    // Shown as "Lucro Real": neither list applies.
    EXPECT_FALSE(f.cmbEscrituracao.enabled());
    EXPECT_FALSE(f.cmbIndRecReceita.enabled());
    EXPECT_EQ(f.cmbIndRecReceita.color(), ui::Color::menu());

    struct Case {
      const char* forma;
      bool bookkeeping;
      bool criterion;
      const char* criterionValue;  // what the row holds after the choice
    };
    // The order matters because each choice starts from the previous one's state. "3" enables the
    // criterion from a disabled state, so it is set to "1". "5" keeps it, "6" clears it, "7" sets
    // "1" again, and "1" clears it.
    const Case cases[] = {
        {"3", true, true, "1"},   // enabled from disabled: the criterion becomes 1
        {"5", true, true, "1"},   // stays enabled: the value stays
        {"6", false, false, ""},  // cleared and disabled
        {"7", true, true, "1"},
        {"1", false, false, ""},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.forma);
      // Bookkeeping is reset to item 0 whenever the list is enabled. The OR lets the reset be
      // skipped when the list is disabled.
      ASSERT_TRUE(ui::user::choose(f.cmbEscrituracao, 0) || !f.cmbEscrituracao.enabled());
      ASSERT_TRUE(choose(f.cmbFormaTributacao, c.forma));
      EXPECT_EQ(f.cmbEscrituracao.enabled(), c.bookkeeping);
      EXPECT_EQ(f.cmbEscrituracao.color(), c.bookkeeping ? ui::Color::window() : ui::Color::menu());
      if (!c.bookkeeping) {
        EXPECT_TRUE(row.fieldByName("ECF_TIP_ESC_PRE").isNull());
      }
      EXPECT_EQ(f.cmbIndRecReceita.enabled(), c.criterion);
      EXPECT_EQ(row.fieldByName("ECF_IND_REC_RECEITA").asString(), c.criterionValue);
    }
  });
}

TEST_F(GeneralPage, TheIrpjPageIsShownForRealProfitOnly) {
  openAssessment([&](TF_ApuracaoContabilDetalhe& f, db::Dataset&) {
    EXPECT_TRUE(f.TbS_IRPJ_CSLL.tabVisible());  // the row's default "R"
    // Only "R" and "E" show the IRPJ/CSLL tab. Focus leaves the form before each check.
    for (auto [code, visible] : {std::pair{"A", false}, std::pair{"R", true}, std::pair{"P", false},
                                 std::pair{"E", true}, std::pair{"0", false}}) {
      ASSERT_TRUE(choose(f.cmbFormaTributacaoPeriodoDetalhe, code));
      ASSERT_TRUE(ui::user::leave(f));
      EXPECT_EQ(f.TbS_IRPJ_CSLL.tabVisible(), visible) << code;
    }
  });
}

TEST_F(GeneralPage, IndicatorListsReadByTheLayoutVersion) {
  openAssessment([&](TF_ApuracaoContabilDetalhe& f, db::Dataset&) {
    struct Case {
      const char* version;
      const char* situation7;
      const char* start3;
    };
    // A blank version and "0006" give the older texts for items 7 and 3; "0007" and "0012" give
    // the newer ones. Item 0 is the same in every version.
    for (const Case& c : {Case{"", "7 - Transformação", "3 - Resultante de Transformação"},
                          Case{"0006", "7 - Transformação", "3 - Resultante de Transformação"},
                          Case{"0007", "7 - Mudança de Qualificação da Pessoa Jurídica",
                               "3 - Resultante de Mudança de Qualificação da Pessoa Jurídica"},
                          Case{"0012", "7 - Mudança de Qualificação da Pessoa Jurídica",
                               "3 - Resultante de Mudança de Qualificação da Pessoa Jurídica"}}) {
      f.reopenIndicatorLists(c.version);
      EXPECT_EQ(f.cmbIndicadorSituacaoEspecial.items().at(itemOf(f.cmbIndicadorSituacaoEspecial, "7")), c.situation7)
          << c.version;
      EXPECT_EQ(f.cmbIndicadorInicioPeriodo.items().at(itemOf(f.cmbIndicadorInicioPeriodo, "3")), c.start3)
          << c.version;
      EXPECT_EQ(f.cmbIndicadorSituacaoEspecial.items().at(0), "0 - Normal (Sem ocorrência de situação especial ou evento)");
    }
  });
}

TEST_F(GeneralPage, CrcFieldsFollowTheStoredQualificationOnCloseUp) {
  openAssessment(
      [&](TF_ApuracaoContabilDetalhe& f, db::Dataset& row) {
        // Shown: the accountant's stored 900 enables, the representative's 309 disables.
        for (ui::Control* c : {static_cast<ui::Control*>(&f.lkpContadorUF), static_cast<ui::Control*>(&f.edtContadorCRCData),
                               static_cast<ui::Control*>(&f.edtCRC)}) {
          EXPECT_TRUE(c->enabled()) << c->name();
          EXPECT_EQ(c->color(), ui::Color::white());
        }
        for (ui::Control* c : {static_cast<ui::Control*>(&f.lpkProcuradorUFCRC),
                               static_cast<ui::Control*>(&f.edtProcuradorCRCData),
                               static_cast<ui::Control*>(&f.edtCRC_Procurador)}) {
          EXPECT_FALSE(c->enabled()) << c->name();
          EXPECT_EQ(c->color(), ui::Color::buttonFace());
        }
        // The rule reads the stored code, which the save brings up to date.
        row.fieldByName("ECF_CONTADOR_COD_QUALIF").setValue(std::int64_t{203});
        row.fieldByName("ECF_PROCURADOR_COD_QUALIF").setValue(std::int64_t{900});
        ASSERT_TRUE(ui::user::choose(f.lkpCodQualificacaoCont, 0));
        ASSERT_TRUE(ui::user::choose(f.lkpCodQualificacaoProcurador, 0));
        EXPECT_FALSE(f.edtCRC.enabled());
        EXPECT_FALSE(f.lkpContadorUF.enabled());
        EXPECT_TRUE(f.edtCRC_Procurador.enabled());
        EXPECT_TRUE(f.edtProcuradorCRCData.enabled());
        // The state lists leave "EX" out.
        const std::vector<std::string> states = f.lkpContadorUF.items();
        // The list must be non-empty, or the absence of "EX" would prove nothing.
        EXPECT_FALSE(states.empty());
        EXPECT_EQ(std::ranges::count(states, "EX"), 0);
      },
      "ECF_CONTADOR_COD_QUALIF, ECF_PROCURADOR_COD_QUALIF", "900, 309");
}

TEST_F(GeneralPage, HeaderShowsTheBranchDocumentsOfACompanyWithSeveral) {
  openAssessment([&](TF_ApuracaoContabilDetalhe& f, db::Dataset&) {
    // Company 1's header starts with the head office's document. The memo lists each other
    // document, each followed by " / ", joined with ", ".
    EXPECT_TRUE(f.Lbl_CNPJConsolidada.caption().starts_with("11.222.333/0001-81 / "))
        << f.Lbl_CNPJConsolidada.caption();
    EXPECT_TRUE(f.GpB_ApuracaoConsolidada.visible());
    EXPECT_EQ(f.Memo_CNPJConsolidada.text(), "11.222.333/0002-62 / , 123.456.789-09 / ");

    f.MontaFiliaisConsolidadas(3);  // no branches of its own
    EXPECT_FALSE(f.GpB_ApuracaoConsolidada.visible());
    EXPECT_EQ(f.Memo_CNPJConsolidada.text(), "");

    // With branch 2 deleted, company 1 is left with one document, and the group stays hidden.
    connection.execute("DELETE FROM FILIAL WHERE ID_FILIAL = 2");
    f.MontaFiliaisConsolidadas(1);  // one document is no consolidation
    EXPECT_FALSE(f.GpB_ApuracaoConsolidada.visible());
  });
}

TEST_F(GeneralPage, ReferentialChartAndChartChangeAreStoredAsCodes) {
  openAssessment([&](TF_ApuracaoContabilDetalhe& f, db::Dataset& row) {
    const std::vector<std::string> charts = f.cmbRastreamentoPlanoContas.items();
    // Eleven charts including a blank first item. An item's index is stored as
    // CODIGO_PLANO_REFERENCIAL: index 2 stores 2, and index 0 stores NULL.
    ASSERT_EQ(charts.size(), 11u);
    EXPECT_EQ(charts.front(), "");
    EXPECT_EQ(charts.back(), "Financeiras - Lucro Presumido");
    ASSERT_TRUE(ui::user::choose(f.cmbRastreamentoPlanoContas, 2));
    EXPECT_EQ(row.fieldByName("CODIGO_PLANO_REFERENCIAL").asInteger(), 2);
    ASSERT_TRUE(ui::user::choose(f.cmbRastreamentoPlanoContas, 0));
    EXPECT_TRUE(row.fieldByName("CODIGO_PLANO_REFERENCIAL").isNull());

    EXPECT_FALSE(f.chkMudancaPlanoContas.checked());
    // The check box stores 1 in INDICADOR_MUDANCA_PLANO_CONTAS, and item 1 of the taxation-period
    // group stores "T".
    ASSERT_TRUE(ui::user::click(f.chkMudancaPlanoContas));
    EXPECT_EQ(row.fieldByName("INDICADOR_MUDANCA_PLANO_CONTAS").asInteger(), 1);
    ASSERT_TRUE(ui::user::choose(f.rgFormaApuracao, 1));
    EXPECT_EQ(row.fieldByName("ECF_FORMA_APURACAO").asString(), "T");
  });
}
