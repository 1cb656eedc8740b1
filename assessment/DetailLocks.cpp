// What closing locks on the detail window, and the rules that follow the
// start date and the form of assessment.
#include "assessment/CsllRateChoice.h"
#include "assessment/PeriodClosing.h"
#include "assessment/TF_ApuracaoContabil.h"
#include "assessment/TF_ApuracaoContabilDetalhe.h"
#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/i18n/LanguageDispatcher.h"
#include "platform/i18n/Translation.h"
#include "platform/ui/Application.h"

namespace apuracao::assessment {
namespace {

constexpr const char* kMsgInformeDataInicial = "ATENÇÃO! Informe a data inicial.";

// The assessment's computed periods of one book, and what changing the form of assessment asks about them.
struct BookPeriods {
  // Table of the book's computed periods, counted per assessment; its name is joined into the
  // statement text.
  const char* table;
  // Database routine called with the assessment id and the start date to delete those periods
  // after a Yes.
  const char* removal;
  // Asked whenever the new form is anything but "A", including an empty form.
  const char* toQuarterly;
  const char* toAnnual;
};

// Checked in this order. Each book with stored periods asks its own question, so one change can
// ask up to three times.
constexpr BookPeriods kBooks[] = {
    {"APURACAO_LALUR", "KORVA_FIS.PKG_APURACAO_CONTABIL.apagaperiodoslalur",
     "Já existe apuração Anual, deseja apagá-la para gerar de forma trimestral para LALUR?",
     "Já existem apurações Trimestrais, deseja apagá-las para gerar de forma anual para LALUR?"},
    {"APURACAO_LACS", "KORVA_FIS.PKG_APURACAO_CONTABIL.apagaperiodoslacs",
     "Já existe apuração Anual, deseja apagá-la para gerar de forma trimestral para LACS??",
     "Já existem apurações Trimestrais, deseja apagá-las para gerar de forma anual para LACS?"},
    {"APURACAO_L210", "KORVA_FIS.PKG_APURACAO_CONTABIL.APAGA_PERIODOS_L210",
     "Já existe apuração Anual, deseja apagá-la para gerar de forma trimestral para L210?",
     "Já existem apurações Trimestrais, deseja apagá-las para gerar de forma anual para L210?"},
};

// The year of a "dd/mm/yyyy" text, 0 when it holds none.
int yearOfText(const std::string& text) {
  // Reads only characters 6 to 9 as the year, e.g. "15/03/2021" gives 2021. A text shorter than 10
  // characters, or a non-digit in those places, gives 0. Day and month are not checked.
  if (text.size() < 10) return 0;
  int year = 0;
  for (std::size_t i = 6; i < 10; ++i) {
    if (text[i] < '0' || text[i] > '9') return 0;
    year = year * 10 + (text[i] - '0');
  }
  return year;
}

}  // namespace

void TF_ApuracaoContabilDetalhe::setUpLocks() {
  edtDataInicial.onEnter = [this](ui::Component&) { edtDataInicialEnter(); };
  edtDataInicial.onExit = [this](ui::Component&) { edtDataInicialExit(); };
  PageControl2.onChanging = [this](ui::Component&, bool& allowed) { PageControl2Change(allowed); };
}

// Asks the database whether the assessment is closed and keeps the answer in apFechada, which the
// enabling rules read. It then locks or unlocks the data controls, reruns the rules when open,
// applies the year locks and button states, and reinstalls the form hook. edtDataInicialExit calls
// it again each time the start date is left.
void TF_ApuracaoContabilDetalhe::AtivaDesativaCampos() {
  apFechada = MainTable != nullptr && ApuracaoFechada(connection(), assessmentId());
  const bool closed = apFechada;
  B_ImprimirApuracao.setCaption(i18n::translatedText(*this, closed ? "Reabrir" : "Fechar"));
  const ui::Color lockColour = closed ? ui::Color::scrollBar() : ui::Color::window();

  // Lookups and date edits get enabled, read-only and colour; DBEdits and DBMemos get enabled,
  // plus read-only and colour only when their tag is 0. Check boxes and radio buttons get enabled
  // only; radio groups get enabled and read-only. The justification control and edtDataFinal are
  // skipped, and a speed button changes only when its tag is above 0 and it is not SPB_CopyL210.
  forEachOwned([&](ui::Component& component) {
    if (auto* lookup = dynamic_cast<ui::LookupComboBox*>(&component)) {
      lookup->setEnabled(!closed);
      lookup->setReadOnly(closed);
      lookup->setColor(lockColour);
    } else if (dynamic_cast<ui::DBEdit*>(&component) != nullptr || dynamic_cast<ui::DBMemo*>(&component) != nullptr) {
      if (&component == &edtJustificativaECFDiferenca) return;
      auto& control = static_cast<ui::Control&>(component);
      control.setEnabled(!closed);
      if (control.tag() == 0) {
        control.setReadOnly(closed);
        control.setColor(lockColour);
      }
    } else if (auto* date = dynamic_cast<ui::DateEdit*>(&component)) {
      if (date == &edtDataFinal) return;
      date->setEnabled(!closed);
      date->setReadOnly(closed);
      date->setColor(lockColour);
    } else if (auto* check = dynamic_cast<ui::DBCheckBox*>(&component)) {
      check->setEnabled(!closed);
    } else if (auto* group = dynamic_cast<ui::RadioGroup*>(&component)) {
      group->setEnabled(!closed);
      group->setReadOnly(closed);
    } else if (auto* radio = dynamic_cast<ui::RadioButton*>(&component)) {
      radio->setEnabled(!closed);
    } else if (auto* speed = dynamic_cast<ui::SpeedButton*>(&component)) {
      if (speed->tag() > 0 && speed->name() != "SPB_CopyL210") speed->setEnabled(!closed);
    }
  });
  // The paths are where a closed assessment's books go.
  for (ui::Edit* path : {&edtCaminhoECD, &edtCaminhoECF}) {
    // Set after the loop, so nothing above can leave the paths locked.
    path->setEnabled(true);
    path->setReadOnly(false);
  }
  // Each of these rules returns at once when apFechada is set, so they are called only for an open
  // assessment.
  if (!closed) {
    HabilitaCamposSCP();
    HabilitaDataSituacaoEspecial();
    HabilitaEscrituracaoPresumido();
  }
  // Runs after the general lock, so it decides the criterion list and the RTT and FCONT groups
  // last.
  applyYearLocks(closed);
  // Partners and late entries change only while the assessment is open.
  for (ui::Control* button : std::initializer_list<ui::Control*>{&B_InserirLancaExtemporaneo,
                                                                 &B_ExcluirLancaExtemporaneo, &btnAdicionarY600,
                                                                 &btnModificaY600, &btnExcluirY600})
    button->setEnabled(!closed);
  enableConsolidationActions();
  lockTaxBooks();
  // The hook goes with the field, which a reopened dataset makes anew.
  installFormHook();
}

// A text without a readable year leaves the general lock in place. From 2016, the criterion is
// disabled on a closed row and otherwise left to gerenciaCriterioReceita, and both groups are
// disabled. Before 2016, the criterion is disabled and the groups are enabled only when open; e.g.
// "01/01/2015" on an open row turns the criterion off and RTT and FCONT on.
void TF_ApuracaoContabilDetalhe::applyYearLocks(bool closed) {
  const int year = yearOfText(edtDataInicial.text());
  if (year == 0) return;
  ui::Control* criterion = &cmbIndRecReceita;
  ui::Control* rtt = &cxDBRadioOptRTT;
  ui::Control* fcont = &cxDBRadioDifFCont;
  if (year >= 2016) {
    if (closed && criterion != nullptr) {
      criterion->setEnabled(false);
      criterion->setColor(ui::Color::menu());
    } else if (!closed) {
      gerenciaCriterioReceita();
    }
    for (ui::Control* group : {rtt, fcont})
      if (group != nullptr) group->setEnabled(false);
    return;
  }
  if (criterion != nullptr) {
    criterion->setEnabled(false);
    criterion->setColor(ui::Color::menu());
  }
  for (ui::Control* group : {rtt, fcont})
    if (group != nullptr && !closed) group->setEnabled(true);
}

// Saves the start text on entry, so exit can tell whether it changed.
void TF_ApuracaoContabilDetalhe::edtDataInicialEnter() { OldDataInicial = edtDataInicial.text(); }

// While editing, DATA_FINAL is derived from the start, the special situation (null read as 0) and
// its date. Versions, locks, indicator lists and benefits then follow the start in every case. The
// CSLL choice is applied only when the text differs from the one saved; when reached from the
// special-situation date, the texts normally match.
void TF_ApuracaoContabilDetalhe::edtDataInicialExit() {
  if (MainTable == nullptr || !edtDataInicial.date()) return;
  db::Dataset& record = *MainTable;
  if (editing()) {
    const db::Field& situation = record.fieldByName("ECF_SIT_ESPECIAL");
    const db::Field& situationDate = record.fieldByName("ECD_DATA_SIT_ESP");
    const db::Date end = dataFinalDoInicio(
        *edtDataInicial.date(), situation.isNull() ? 0 : situation.asInteger(),
        situationDate.isNull() ? std::nullopt : std::optional<db::Date>(situationDate.asDate()));
    record.fieldByName("DATA_FINAL").setValue(end);
  }
  showVersions();
  NewDataInicial = edtDataInicial.text();
  AtivaDesativaCampos();
  reopenIndicatorLists(ecfVersion());
  showOtherBenefits(ecfVersion());
  if (NewDataInicial == OldDataInicial) return;
  const CsllRateChoice choice = csllRateChoice(edtDataInicial.date()->year(), kDetailFirstYearOf15);
  applyCsllRateChoice(choice, lblCSLL, cxDBRadioCSLL);
  if (i18n::LanguageDispatcher* dispatcher = i18n::languageDispatcherOf(*this)) dispatcher->translateNow(*this);
  // The rate indicator is written only while editing, so browsing never changes it.
  if (editing()) record.fieldByName("ECF_IND_ALIQ_CSLL").setValue(choice.newValue);
  // Updated only after a change has been handled, so the next exit compares against this value.
  OldDataInicial = NewDataInicial;
}

// A page change is allowed whenever the start holds a date. Otherwise the user is warned, the
// general page is forced, the start date gets focus and the change is refused.
void TF_ApuracaoContabilDetalhe::PageControl2Change(bool& allowed) {
  if (edtDataInicial.date()) return;
  application().messageBox(i18n::translatedText(*this, kMsgInformeDataInicial), {}, ui::MessageIcon::Warning,
                           ui::MessageButtons::Ok);
  PageControl2.setActivePage(&pgGerais);
  if (edtDataInicial.canFocus()) edtDataInicial.setFocus();
  allowed = false;
}

void TF_ApuracaoContabilDetalhe::installFormHook() {
  if (MainTable == nullptr) return;
  // Replaces any earlier handler, so repeated calls leave one hook.
  MainTable->fieldByName("ECF_FORMA_APURACAO").onValidate = [this](const db::Field& field, const db::Value& proposed) {
    ValidaOuApagaApuracao(field, proposed);
  };
}

void TF_ApuracaoContabilDetalhe::removeFormHook() {
  if (MainTable == nullptr || !MainTable->isActive()) return;
  if (db::Field* field = MainTable->findField("ECF_FORMA_APURACAO")) field->onValidate = nullptr;
}

// The base class closes first, and the hook is removed unless the close was cancelled (None).
void TF_ApuracaoContabilDetalhe::FormClose(ui::CloseAction& action) {
  TF_DetailGrid5::FormClose(action);
  if (action != ui::CloseAction::None) removeFormHook();
}

// Runs before a new form is stored. The same text, with null read as empty, does nothing. For each
// book with periods of this assessment, Yes deletes them through the book's routine and moves on;
// No shows the general parameters, focuses the radio group and throws db::Abort, so the field
// keeps its value.
void TF_ApuracaoContabilDetalhe::ValidaOuApagaApuracao(const db::Field& field, const db::Value& proposed) {
  const std::string next = proposed.isNull() ? std::string() : proposed.asText();
  if (!field.isNull() && field.asString() == next) return;
  // Only "A" takes the annual question; any other value takes the quarterly one.
  const bool toAnnual = next == "A";
  const std::int64_t id = assessmentId();
  const db::Value start = MainTable->fieldByName("DATA_INICIAL").value();
  for (const BookPeriods& book : kBooks) {
    // The table name comes from kBooks, and the id goes in as a parameter.
    db::Query periods(connection(), std::string("SELECT COUNT(*) FROM ") + book.table +
                                        " WHERE ID_APURACAO_CONTABIL = :id");
    periods.setParam("id", id);
    if (periods.scalar().asInt() == 0) continue;
    const ui::ModalResult answer =
        application().messageBox(i18n::translatedText(*this, toAnnual ? book.toAnnual : book.toQuarterly), {},
                                 ui::MessageIcon::Warning, ui::MessageButtons::YesNo);
    if (answer == ui::ModalResult::Yes) {
      connection().call(book.removal, {id, start});
      continue;
    }
    PageControl1.setActivePage(&pgParametros);
    PageControl2.setActivePage(&pgGerais);
    if (rgFormaApuracao.canFocus()) rgFormaApuracao.setFocus();
    // Refused: the field keeps the form it had.
    throw db::Abort();
  }
}

}  // namespace apuracao::assessment
