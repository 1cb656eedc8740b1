/*
 * Binds the Y600 partner detail's controls to the partners data source and keeps its two
 * qualification lookups in step with the row being edited. The partner-qualification list reads
 * the row's country, the chosen indicator and socio each time it opens, so every change to those
 * inputs is followed by a reopen. The legal-representative list reads the row's IND_QUALIF in the
 * same way. A country code is checked against PAIS when the field is left or after a search, and a
 * match fills ID_PAIS and the description. The two document fields drop their mask while focused,
 * take only digits, and get a CPF or CNPJ mask back from their length on exit and on show.
 */
#include "assessment/TF_ApuracaoContabilY600.h"

#include "framework/TF_PesquisaGlobal5.h"
#include "platform/db/Dataset.h"
#include "platform/db/Query.h"
#include "platform/i18n/Translation.h"
#include "platform/ui/Application.h"
#include "platform/ui/Keys.h"

namespace apuracao::assessment {
namespace {

constexpr const char* kPaisNaoEncontrado = "Pais não encontrado ou não esta preenchido o Código SISCOMEX!";
constexpr const char* kDocumento = "Atenção! Para CNPJ preencha com 14 digitos, para CPF preencha com 11 digitos.";
constexpr const char* kCpf = "Atenção! Para CPF preencha com 11 digitos.";

// The country search offers only countries that have a SISCOMEX code, the value
// PAIS_CODIGO_SISCOMEX keeps.
constexpr const char* kCountrySearch =
    "SELECT ID_PAIS AS \"Código Pais\", CODIGO_SISCOMEX AS \"Código SISCOMEX\", DESCRICAO AS \"Descrição\""
    " FROM PAIS WHERE CODIGO_SISCOMEX IS NOT NULL ORDER BY DESCRICAO";

// Backspace is let through so a typed digit can still be erased; every other non-digit key is set
// to 0.
void digitsOnly(char32_t& key) {
  if ((key < U'0' || key > U'9') && key != U'\b') key = 0;
}

// Latin letters as capitals, accented ones included.
void upperCase(char32_t& key) {
  // Example: 'é' (0xE9) becomes 0xC9 'É'. 0xF7, the division sign, is left alone, and so is 0xFF.
  if ((key >= U'a' && key <= U'z') || (key >= 0xE0 && key <= 0xFE && key != 0xF7)) key -= 0x20;
}

}  // namespace

TF_ApuracaoContabilY600::TF_ApuracaoContabilY600(ui::Component& owner, std::string name, db::Connection& connection,
                                                 ui::DataSource& partners)
    : TF_DetailGrid5(owner, std::move(name), connection, "TF_ApuracaoContabilY600") {
  setCaption("Detalhe Y600 - Identificação e Remuneração de Sócios; Titulares; Dirigentes e Conselheiros");
  // Each edit gets the partners source and its column, so a new plain data field only needs
  // another pair here.
  const std::pair<ui::DBEdit*, const char*> edits[] = {
      {&edtPais, "PAIS_CODIGO_SISCOMEX"}, {&txtPaisDescricao, "PAIS_DESCRICAO"},
      {&edtCNPJ_CPF, "CPF_CNPJ"},          {&edtNome, "NOM_EMP"},
      {&edtPercentualTotal, "PERC_CAP_TOT"}, {&edtPercentualVontante, "PERC_CAP_VOT"},
      {&edtcpf_rep_leg, "CPF_REP_LEG"},    {&edtRemTrab, "VL_REM_TRAB"},
      {&edtLucDiv, "VL_LUC_DIV"},          {&edtJurCap, "VL_JUR_CAP"},
      {&edtDemRend, "VL_DEM_REND"},        {&edtIrRet, "VL_IR_RET"},
  };
  for (const auto& [edit, column] : edits) {
    edit->setDataSource(&partners);
    edit->setDataField(column);
  }
  txtPaisDescricao.setReadOnly(true);
  txtPaisDescricao.setTabStop(false);
  txtPaisDescricao.setTag(10);  // shown, never typed: the locks leave it read-only
  edtDt_alt_soc.setDataSource(&partners);
  edtDt_alt_soc.setDataField("DT_ALT_SOC");
  edtDt_fim_soc.setDataSource(&partners);
  edtDt_fim_soc.setDataField("DT_FIM_SOC");

  rbtind_qualif.setDataSource(&partners);
  rbtind_qualif.setDataField("IND_QUALIF");
  // Captions and stored values pair by position, so "Pessoa Física" stores "PF". The stored value
  // is what Q_ECF_QUALIFICACAO_SOCIOBeforeOpen passes as IND_QUALIF_SOCIO.
  rbtind_qualif.setItems({"Fundo de Investimento", "Pessoa Física", "Pessoa Jurídica"}, {"FI", "PF", "PJ"});
  rbtind_qualif.setColumns(3);
  // Click and exit both reopen the lists, so an indicator changed with the keyboard also refreshes
  // the qualifications offered.
  rbtind_qualif.onClick = [this](ui::Component&) { rbtind_qualifClick(); };
  rbtind_qualif.onExit = [this](ui::Component&) { rbtind_qualifClick(); };

  btnPais.setHint("Pesquisar País");
  btnPais.onClick = [this](ui::Component&) { btnPaisClick(); };
  edtPais.onExit = [this](ui::Component&) { edtPaisExit(); };
  // F3 in the country field opens the same search as the button.
  edtPais.onKeyDown = [this](ui::Component&, ui::Key& key, ui::Shift) {
    if (key == ui::Key::F3) btnPaisClick();
  };

  edtNome.onKeyPress = [](ui::Component&, char32_t& key) { upperCase(key); };
  // The mask is cleared on entry so raw digits can be typed; edtCNPJ_CPFExit sets it again from
  // the length.
  edtCNPJ_CPF.onEnter = [this](ui::Component&) { edtCNPJ_CPF.setEditMask({}); };
  edtCNPJ_CPF.onExit = [this](ui::Component&) { edtCNPJ_CPFExit(); };
  edtCNPJ_CPF.onKeyPress = [](ui::Component&, char32_t& key) { digitsOnly(key); };
  edtcpf_rep_leg.onEnter = [this](ui::Component&) { edtcpf_rep_leg.setEditMask({}); };
  edtcpf_rep_leg.onExit = [this](ui::Component&) { edtcpf_rep_legExit(); };
  edtcpf_rep_leg.onKeyPress = [](ui::Component&, char32_t& key) { digitsOnly(key); };

  db::Dataset& partnerList = Q_ECF_QUALIFICACAO_SOCIO.dataset;
  // Rows match the country and the indicator, or match every indicator when the indicator is FI.
  // The second branch adds the SOCIO rows only when socio is 1. Example: a Brazilian PF partner
  // with socio 0 gets the PAIS 105 rows whose IND_QUALIF_SOCIO is PF.
  partnerList.sql.assign({"SELECT DISTINCT CODIGO, CODIGO || ' - ' || DESCRICAO TEXTO FROM V_ECF_QUALIFICACAO_SOCIO",
                    "WHERE (PAIS = :PAIS AND (IND_QUALIF_SOCIO = :IND_QUALIF_SOCIO OR :IND_QUALIF_SOCIO = 'FI'))",
                    "   OR (SOCIO = :SOCIO AND :SOCIO = 1)", "ORDER BY CODIGO, TEXTO"});
  // The parameters are taken from the current row at each open, which is why every change to an
  // input is followed by a reopen.
  partnerList.beforeOpen = [this](db::Dataset&) { Q_ECF_QUALIFICACAO_SOCIOBeforeOpen(); };
  cmbqualif.setDataSource(&partners);
  cmbqualif.setDataField("QUALIF");
  cmbqualif.setListSource(&DS_ECF_QUALIFICACAO_SOCIO);
  cmbqualif.setKeyField("CODIGO");
  cmbqualif.setListField("TEXTO");

  db::Dataset& representative = Q_ECF_QUALIFICACAO_RESP_LEGAL.dataset;
  representative.sql.assign({"SELECT CODIGO, DESCRICAO, IND_QUALIF_SOCIO FROM V_ECF_QUALIFICACAO_RESP_LEGAL",
                             "WHERE IND_QUALIF_SOCIO = :IND_QUALIF", "ORDER BY CODIGO, IND_QUALIF_SOCIO"});
  representative.beforeOpen = [this](db::Dataset& d) {
    // With no main table the parameter is a null value, and an equality with null matches no row.
    d.setParam("IND_QUALIF", MainTable != nullptr ? field("IND_QUALIF").value() : db::Value());
  };
  cmbqualif_rep_leg.setDataSource(&partners);
  cmbqualif_rep_leg.setDataField("QUALIF_REP_LEG");
  cmbqualif_rep_leg.setListSource(&DS_ECF_QUALIFICACAO_RESP_LEGAL);
  cmbqualif_rep_leg.setKeyField("CODIGO");
  cmbqualif_rep_leg.setListField("DESCRICAO");
  cmbqualif_rep_leg.onClick = [this](ui::Component&) { cmbqualif_rep_legClick(); };

  setActiveControl(&edtDt_alt_soc);
}

// Needs MainTable to be attached; several handlers below test it for null first.
db::Field& TF_ApuracaoContabilY600::field(std::string_view name) const { return MainTable->fieldByName(name); }

void TF_ApuracaoContabilY600::FormShow() {
  // The base show runs first; after it, the lists are reopened and the masks are set against
  // whatever row is current.
  TF_DetailGrid5::FormShow();
  reopenQualifications();
  for (ui::DBEdit* document : {&edtCNPJ_CPF, &edtcpf_rep_leg}) {
    // With no bound field the length counts as 0.
    const std::size_t length = document->field() != nullptr ? document->field()->asString().size() : 0;
    // Lengths up to 11 get the CPF mask and longer ones the CNPJ mask: 11 gives CPF, 14 gives
    // CNPJ, empty gives no mask.
    document->setEditMask(length == 0 ? std::string() : length < 12 ? MASK_CPF : MASK_CNPJ);
  }
}

void TF_ApuracaoContabilY600::reopenQualifications() {
  Q_ECF_QUALIFICACAO_SOCIO.dataset.reopen();
  Q_ECF_QUALIFICACAO_RESP_LEGAL.dataset.reopen();
}

void TF_ApuracaoContabilY600::Q_ECF_QUALIFICACAO_SOCIOBeforeOpen() {
  db::Dataset& list = Q_ECF_QUALIFICACAO_SOCIO.dataset;
  // The country counts as Brazil only when the code is present and equals 105. A null code, any
  // other code, or no table gives the foreign PAIS "0".
  const bool brazil = MainTable != nullptr && !field("PAIS_CODIGO_SISCOMEX").isNull() &&
                      field("PAIS_CODIGO_SISCOMEX").asInteger() == 105;
  list.setParam("PAIS", std::string(brazil ? "105" : "0"));
  // No item chosen (a stored partner without an indicator): no indicator's rows.
  list.setParam("IND_QUALIF_SOCIO", rbtind_qualif.value());
  // Passed as an integer because the query compares it with 1.
  list.setParam("SOCIO", std::int64_t{socio});
}

void TF_ApuracaoContabilY600::rbtind_qualifClick() {
  // Clicks with no open table are ignored, since the list's parameters read the row.
  if (MainTable == nullptr || !MainTable->isActive()) return;
  reopenQualifications();
}

void TF_ApuracaoContabilY600::cmbqualif_rep_legClick() {
  // A representative list that opened empty, for instance before IND_QUALIF had a value, is read
  // again when the combo is clicked.
  if (Q_ECF_QUALIFICACAO_RESP_LEGAL.dataset.isEmpty()) Q_ECF_QUALIFICACAO_RESP_LEGAL.dataset.reopen();
}

bool TF_ApuracaoContabilY600::ChecaPais() {
  db::Field& code = field("PAIS_CODIGO_SISCOMEX");
  // A blank or non-positive code passes without a lookup and leaves ID_PAIS and PAIS_DESCRICAO as
  // they are.
  if (code.isNull() || code.asInteger() <= 0) return true;
  db::Query country(connection(), "SELECT ID_PAIS, DESCRICAO FROM PAIS WHERE CODIGO_SISCOMEX = :codigo_siscomex");
  country.setParam("codigo_siscomex", code.asInteger());
  country.open();
  // An unknown code is refused and ID_PAIS keeps its previous value; when several countries match,
  // the first row is used.
  if (country.eof()) {
    application().messageBox(i18n::translatedText(*this, kPaisNaoEncontrado), {}, ui::MessageIcon::Error,
                             ui::MessageButtons::Ok);
    return false;
  }
  field("ID_PAIS").setValue(country.field("ID_PAIS"));
  field("PAIS_DESCRICAO").setValue(country.field("DESCRICAO"));
  return true;
}

void TF_ApuracaoContabilY600::edtPaisExit() {
  // The check runs only while the row is being edited or inserted; moving through the field while
  // browsing checks nothing.
  if (MainTable == nullptr || !(MainTable->state() == db::DatasetState::Edit ||
                                MainTable->state() == db::DatasetState::Insert))
    return;
  if (!ChecaPais()) {
    // Focus returns to the code so the user can correct it.
    if (edtPais.canFocus()) edtPais.setFocus();
    return;
  }
  // Reopened because the country decides the PAIS parameter of the partner qualifications.
  Q_ECF_QUALIFICACAO_SOCIO.dataset.reopen();
}

void TF_ApuracaoContabilY600::btnPaisClick() {
  if (MainTable == nullptr || !(MainTable->state() == db::DatasetState::Edit ||
                                MainTable->state() == db::DatasetState::Insert))
    return;
  auto* search = ui::moduleObject<framework::TF_PesquisaGlobal5>(application());
  // Without a search module the button does nothing.
  if (search == nullptr) return;
  const db::Value chosen = search->Open(kCountrySearch, 2, 3, 1, framework::pgWordSearch);
  if (chosen.isNull()) return;
  field("PAIS_CODIGO_SISCOMEX").setValue(chosen);
  // The exit path then validates the code, fills ID_PAIS and the description, and reopens the
  // list, as if the code had been typed.
  edtPaisExit();
}

void TF_ApuracaoContabilY600::refuse(const char* message, ui::MessageIcon icon, ui::Control& focus) {
  application().messageBox(i18n::translatedText(*this, message), {}, icon, ui::MessageButtons::Ok);
  if (focus.canFocus()) focus.setFocus();
}

void TF_ApuracaoContabilY600::edtCNPJ_CPFExit() {
  const std::size_t length = field("CPF_CNPJ").asString().size();
  const bool editing = MainTable->state() == db::DatasetState::Edit || MainTable->state() == db::DatasetState::Insert;
  // While editing, only 0, 11 or 14 digits pass. Twelve digits, for example, are refused, and the
  // mask stays off so the raw digits can be corrected.
  if (editing && length != 0 && length != 11 && length != 14) {
    refuse(kDocumento, ui::MessageIcon::Warning, edtCNPJ_CPF);
    return;
  }
  // Outside edit state any length reaches this line: 11 gives the CPF mask and any other non-empty
  // length the CNPJ mask.
  edtCNPJ_CPF.setEditMask(length == 0 ? std::string() : length == 11 ? MASK_CPF : MASK_CNPJ);
}

void TF_ApuracaoContabilY600::edtcpf_rep_legExit() {
  const std::size_t length = field("CPF_REP_LEG").asString().size();
  const bool editing = MainTable->state() == db::DatasetState::Edit || MainTable->state() == db::DatasetState::Insert;
  // Only an empty value or exactly 11 digits passes, because the representative is always a
  // person.
  if (editing && length != 0 && length != 11) {
    refuse(kCpf, ui::MessageIcon::Warning, edtcpf_rep_leg);
    return;
  }
  edtcpf_rep_leg.setEditMask(length == 0 ? std::string() : MASK_CPF);
}

}  // namespace apuracao::assessment
