/*
 * Drives the copy window shared by three books, each described by a CopiedBook that supplies the
 * procedure, the table checked for existing values and the behaviour of the origin period combo.
 * FormShow clears the destination and shows the page's origin. A destination that is typed or
 * picked from the search is validated against APURACAO_CONTABIL, which records its dates, company
 * and annual flag in destino_ and fills the destination periods. B_CopiarClick repeats that
 * validation, refuses identical periods, asks first when the destination period already has
 * values, then runs the procedure and atualizaDestino in one transaction. It calls editaApuracao
 * whether the copy succeeds or throws.
 */
#include "assessment/TF_Copiar_Parametrizacao.h"

#include <charconv>
#include <exception>
#include <tuple>
#include <vector>

#include "framework/TF_PesquisaGlobal5.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Text.h"
#include "platform/db/Transaction.h"
#include "platform/i18n/Translation.h"
#include "platform/ui/Application.h"

namespace apuracao::assessment {
namespace {

constexpr const char* kAno = "Ano";
constexpr const char* kTrimestres[] = {"1o Trimestre", "2o Trimestre", "3o Trimestre", "4o Trimestre"};
constexpr const char* kNaoEncontrada = "Apuração não encontrada! Por favor, verifique.";
constexpr const char* kFechada = "Apuração de Destino esta Fechada! Por favor, verifique.";
constexpr const char* kInformeDestino = "Por favor, informe a apuração de destino!";
constexpr const char* kPeriodosIguais = "Os períodos de apuração não podem ser iguais! Por favor, verifique.";
constexpr const char* kPossuiValores = "Já possui valores informados no periodo destino, deseja prosseguir?";
constexpr const char* kSucesso = "Cópia efetuada com sucesso!";

// A typed assessment key; anything but digits is no key.
std::optional<std::int64_t> keyOf(std::string_view text) {
  const std::string_view digits = db::trimmed(text);
  std::int64_t key = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), key);
  // Empty text, trailing characters or a number out of range give no key: " 42 " gives 42, while
  // "4a" gives none.
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return key;
}

}  // namespace

TF_Copiar_Parametrizacao::TF_Copiar_Parametrizacao(ui::Component& owner, std::string name,
                                                   db::Connection& connection, const CopiedBook& book)
    : TF_Single_Form5(owner, std::move(name), std::string(book.className)), connection_(connection), book_(book) {
  setCaption(std::string(book.caption));
  GBX_Origem.setCaption("Origem");
  GBX_Destino.setCaption("Destino");
  // The origin comes from the page and is only shown, so its key cannot be edited here.
  EDT_Apuracao.setEnabled(false);
  EDT_Apuracao.setWidth(100);
  EDT_ApuracaoDestino.setWidth(100);
  CMB_Periodo.setWidth(160);
  CMB_PeriodoDestino.setWidth(160);
  B_ApuracaoDestino.setHint("Pesquisar Apuração");
  B_Copiar.onClick = [this](ui::Component&) { B_CopiarClick(); };
  B_ApuracaoDestino.onClick = [this](ui::Component&) { B_ApuracaoDestinoClick(); };
  EDT_ApuracaoDestino.onExit = [this](ui::Component&) { EDT_ApuracaoDestinoExit(); };
  setActiveControl(&EDT_ApuracaoDestino);
}

void TF_Copiar_Parametrizacao::FormShow() {
  // Clears what an earlier showing left in the destination controls.
  EDT_ApuracaoDestino.setText({});
  LBLDescApuracaoDestino.setCaption({});
  CMB_PeriodoDestino.setItems({});
  PreencheOrigem();
}

void TF_Copiar_Parametrizacao::PreencheOrigem() {
  EDT_Apuracao.setText(std::to_string(origem.idApuracaoContabil));
  LBLDataApuracao.setCaption(between(origem.dataInicial, origem.dataFinal));
  if (origem.anual) {
    CMB_Periodo.setItems({kAno});
    CMB_Periodo.setItemIndex(0);
  } else {
    CMB_Periodo.setItems({std::begin(kTrimestres), std::end(kTrimestres)});
    // A quarter outside 0 to 3 falls back to the first one.
    CMB_Periodo.setItemIndex(origem.trimestre >= 0 && origem.trimestre < 4 ? origem.trimestre : 0);
  }
  using Rule = CopiedBook::OriginPeriod;
  CMB_Periodo.setEnabled(book_.originPeriod == Rule::Enabled ||
                         (book_.originPeriod == Rule::QuarterlyOnly && !origem.anual));
}

void TF_Copiar_Parametrizacao::B_ApuracaoDestinoClick() {
  auto* search = ui::moduleObject<framework::TF_PesquisaGlobal5>(application());
  if (search == nullptr) return;
  const db::Value chosen = search->Open(
      "SELECT ID_APURACAO_CONTABIL AS \"Apuração\", DATA_INICIAL AS \"Data Inicial\", DATA_FINAL AS \"Data Final\","
      " CODIGO_EMPRESA AS \"Código Empresa\" FROM APURACAO_CONTABIL WHERE DATA_FECHAMENTO IS NULL",
      1, 1, 1, framework::pgWordSearch);
  if (chosen.isNull()) return;
  EDT_ApuracaoDestino.setText(chosen.asText());
  // A picked key goes through the same validation as a typed one.
  EDT_ApuracaoDestinoExit();
}

void TF_Copiar_Parametrizacao::EDT_ApuracaoDestinoExit() {
  // An empty box is skipped, so leaving the field without typing shows no error.
  if (db::trimmed(EDT_ApuracaoDestino.text()).empty()) return;
  ValidaApuracaoDestino(EDT_ApuracaoDestino.text(), true);
}

void TF_Copiar_Parametrizacao::refuse(const char* message, ui::MessageIcon icon) {
  application().messageBox(i18n::translatedText(*this, message), {}, icon, ui::MessageButtons::Ok);
  if (EDT_ApuracaoDestino.canFocus()) EDT_ApuracaoDestino.setFocus();
}

bool TF_Copiar_Parametrizacao::ValidaApuracaoDestino(const std::string& destino, bool preencheCombo) {
  // A key that does not parse skips the query and ends up as not found.
  const std::optional<std::int64_t> key = keyOf(destino);
  std::optional<db::Date> start;
  std::optional<db::Date> end;
  bool closed = false;
  if (key) {
    db::Query query(connection_,
                    "SELECT ECF_FORMA_APURACAO, DATA_INICIAL, DATA_FINAL, DATA_FECHAMENTO, CODIGO_EMPRESA"
                    " FROM APURACAO_CONTABIL WHERE ID_APURACAO_CONTABIL = :apuracao");
    query.setParam("apuracao", *key);
    query.open();
    // A row missing either date counts as not found. destino_ and destinoAnual_ are written before
    // the closed check, so a closed destination still replaces them.
    if (!query.eof() && !query.field(1).isNull() && !query.field(2).isNull()) {
      // An ECF_FORMA_APURACAO of "A" marks an annual assessment; any other value gives the four
      // quarters.
      destinoAnual_ = query.field(0).asText() == "A";
      start = query.field(1).asDate();
      end = query.field(2).asDate();
      closed = !query.field(3).isNull();
      destino_ = {*key, query.field(4).asInt(), *start, *end, *start, *end};
    }
  }
  if (!start) {
    refuse(kNaoEncontrada, ui::MessageIcon::Error);
    return false;
  }
  if (closed) {
    refuse(kFechada, ui::MessageIcon::Error);
    return false;
  }
  LBLDescApuracaoDestino.setCaption(between(*start, *end));
  if (!preencheCombo) return true;
  // Records which key the combo was filled for; B_CopiarClick compares against it to decide
  // whether to refill.
  periodosDe_ = *key;
  if (destinoAnual_) {
    CMB_PeriodoDestino.setItems({kAno});
    CMB_PeriodoDestino.setEnabled(false);
  } else {
    std::vector<std::string> quarters;
    const bool sameAssessment = *key == origem.idApuracaoContabil;
    // Example: L210 copying within assessment 42 from the second quarter offers 1o, 3o and 4o. The
    // indexes shift, but periodCode reads the text, so the codes stay correct.
    for (int q = 0; q < 4; ++q)
      if (!(book_.dropsOriginQuarter && sameAssessment && !origem.anual && q == CMB_Periodo.itemIndex()))
        quarters.emplace_back(kTrimestres[q]);
    CMB_PeriodoDestino.setItems(std::move(quarters));
    CMB_PeriodoDestino.setEnabled(true);
  }
  CMB_PeriodoDestino.setItemIndex(0);
  return true;
}

std::string TF_Copiar_Parametrizacao::between(const db::Date& start, const db::Date& end) const {
  return start.br() + " " + i18n::translatedText(*this, "a") + " " + end.br();
}

// "Ano" gives "A"; "1o Trimestre" gives "T1".
std::string TF_Copiar_Parametrizacao::periodCode(const std::string& text) {
  if (text.empty() || text[0] == 'A') return "A";
  // Relies on each quarter caption starting with its digit: "3o Trimestre" gives "T3".
  return std::string("T") + text[0];
}

std::pair<db::Date, db::Date> TF_Copiar_Parametrizacao::periodoDestino() const {
  const std::string code = periodCode(CMB_PeriodoDestino.text());
  if (code == "A") return {destino_.dataInicial, destino_.dataFinal};
  // For T3, first = 3·2+1 = 7, so the period runs from 1 July to the last day of September.
  // Quarters take the year of the destination's start date.
  const int first = 3 * (code[1] - '1') + 1;
  const int year = destino_.dataInicial.year();
  return {db::Date(year, first, 1), db::Date(year, first + 2, 1).lastOfMonth()};
}

bool TF_Copiar_Parametrizacao::DestinoPossuiValores() const {
  const db::Date first = periodoDestino().first;
  std::string text = "SELECT COUNT(*) FROM ";
  // A row counts only when it starts on the chosen period's first day and carries a non-zero
  // VALOR, with null counting as zero.
  text.append(book_.table).append(
      " WHERE ID_APURACAO_CONTABIL = :apuracao AND DATA_INICIAL = :inicio AND COALESCE(VALOR, 0) <> 0");
  db::Query query(connection_, text);
  query.setParam("apuracao", destino_.idApuracaoContabil);
  query.setParam("inicio", first);
  return query.scalar().asInt() > 0;
}

void TF_Copiar_Parametrizacao::B_CopiarClick() {
  const std::string destino(db::trimmed(EDT_ApuracaoDestino.text()));
  if (destino.empty()) {
    refuse(kInformeDestino, ui::MessageIcon::Warning);
    return;
  }
  // The period list belongs to the destination it was filled for; "Copiar" right after typing fills it.
  if (!ValidaApuracaoDestino(destino, keyOf(destino) != periodosDe_)) return;
  // The same trimmed key with the same period text would copy a period onto itself and is refused;
  // different assessments with the same period pass.
  if (destino == db::trimmed(EDT_Apuracao.text()) && CMB_Periodo.text() == CMB_PeriodoDestino.text()) {
    application().messageBox(i18n::translatedText(*this, kPeriodosIguais), {}, ui::MessageIcon::Warning,
                             ui::MessageButtons::Ok);
    return;
  }
  // Only a Yes goes on; any other answer stops the copy.
  if (DestinoPossuiValores() &&
      application().messageBox(i18n::translatedText(*this, kPossuiValores), {}, ui::MessageIcon::Warning,
                               ui::MessageButtons::YesNo) != ui::ModalResult::Yes)
    return;
  // An annual origin, or no selected period, copies as "A".
  const std::string from = origem.anual || CMB_Periodo.itemIndex() < 0 ? "A" : periodCode(CMB_Periodo.text());
  const std::string to = periodCode(CMB_PeriodoDestino.text());
  // The refresh covers the period copied into: a quarter's rows carry the quarter's dates.
  std::tie(destino_.periodoInicial, destino_.periodoFinal) = periodoDestino();

  try {
    // The procedure and the refresh share this transaction, and the commit runs only when both
    // return.
    db::Transaction transaction(connection_);
    std::string procedure = "PKG_APURACAO_CONTABIL.";
    procedure.append(book_.procedure);
    connection_.call(procedure, {origem.idApuracaoContabil, from, destino_.idApuracaoContabil, to});
    if (atualizaDestino) atualizaDestino(connection_, destino_);
    transaction.commit();
  } catch (...) {
    // Runs before rethrowing, so the assessment record goes back into edit even when the copy
    // throws; the exception then continues to the caller.
    if (editaApuracao) editaApuracao();
    throw;
  }
  application().messageBox(i18n::translatedText(*this, kSucesso), {}, ui::MessageIcon::Information,
                           ui::MessageButtons::Ok);
  // After a successful copy the record also returns to edit, once the message is closed.
  if (editaApuracao) editaApuracao();
}

}  // namespace apuracao::assessment
