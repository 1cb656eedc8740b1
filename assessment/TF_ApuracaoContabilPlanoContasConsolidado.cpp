/*
 * Shows one account of the consolidated chart and keeps two lists for it within the assessment:
 * mappings to accounts of other companies, and eliminated values with counterpart, amount and
 * debit/credit type. The constructor binds the read-only header to the chart source and gives each
 * list its query, field types, event handlers, grid columns and buttons; FormShow then opens both
 * lists for idApuracaoContabil and the chart's current account. Codes that are typed or picked in
 * the search dialog are checked by field handlers, which fill in names and account ids. Each post
 * or deletion is written at once by store in its own transaction, and every refusal shows a
 * message and throws db::Abort to stop the step that asked. FormClose settles both lists before
 * letting the window close.
 */
#include "assessment/TF_ApuracaoContabilPlanoContasConsolidado.h"

#include <exception>
#include <optional>

#include "assessment/ConsolidationLookups.h"
#include "data/SessionQueries.h"
#include "data/TableStatements.h"
#include "framework/TF_PesquisaGlobal5.h"
#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/i18n/Translation.h"
#include "platform/ui/Application.h"

namespace apuracao::assessment {
namespace {

constexpr const char* kEmpresaNaoMatriz = "Empresa não encontrada ou não é uma Empresa Matriz!";
constexpr const char* kContaNaoEncontrada = "Conta Contábil não encontrada!";
constexpr const char* kContaSintetica = "Não é permitido informar Contas Sintéticas! Por favor, verifique!";
constexpr const char* kSemConta = "É necessário informar a Conta Contábil para o Mapeamento de Contas! ";
constexpr const char* kEmpresaDaApuracao =
    "A Empresa informada deverá ser diferente da Empresa da Apuração! Por favor, verifique! ";
constexpr const char* kTipoInvalido = "O tipo deve ser D (Débito) ou C (Crédito)! Por favor, verifique!";
constexpr const char* kGravacaoFalhou = "Não foi possível gravar o registro.";
constexpr const char* kExclusaoFalhou = "Não foi possível excluir o registro.";

// True while a row is being changed or added; column searches and posting at close act only then.
bool editing(const db::Dataset& dataset) {
  return dataset.state() == db::DatasetState::Edit || dataset.state() == db::DatasetState::Insert;
}

// A typed code worth looking up: codes of 0 or less are not.
bool lookedUp(const db::Value& code) { return !code.isNull() && code.asInt() > 0; }

}  // namespace

TF_ApuracaoContabilPlanoContasConsolidado::TF_ApuracaoContabilPlanoContasConsolidado(ui::Component& owner,
                                                                                     std::string name,
                                                                                     db::Connection& connection,
                                                                                     ui::DataSource& chart)
    : TF_DetailGrid5(owner, std::move(name), connection, "TF_ApuracaoContabilPlanoContasConsolidado"), chart_(chart) {
  setCaption("Detalhes - Plano de Contas Consolidado");
  // Rows are stored as they are posted: there is nothing left for a save.
  B_Novo.setVisible(false);
  B_Grava.setVisible(false);
  Novo1.setVisible(false);
  Grava1.setVisible(false);

  // The three header edits show the chart's current row, read-only and out of the tab order,
  // because the account is chosen in the chart and not here.
  const std::pair<ui::DBEdit*, const char*> header[] = {
      {&edtCodigo, "CONTA"}, {&edtClassificacao, "CLASSIFICACAO"}, {&edtDescricao, "DESCRICAO"}};
  for (const auto& [edit, column] : header) {
    edit->setDataSource(&chart_);
    edit->setDataField(column);
    edit->setReadOnly(true);
    edit->setTabStop(false);
    edit->setTag(10);  // shown, never typed: the locks leave it read-only
  }
  grbMapeamento.setCaption("Mapeamento de Contas");
  grbValoresEliminados.setCaption("Valores Eliminados");
  for (ui::Button* button : {&B_InserirMapeamento, &B_InserirValor}) button->setHint("Inserir item");
  for (ui::Button* button : {&B_AlterarMapeamento, &B_AlterarValor}) button->setHint("Alterar item");
  for (ui::Button* button : {&B_ExcluirMapeamento, &B_ExcluirValor}) button->setHint("Excluir item");

  setWidth(980);  // the eliminated values show their amount and type without scrolling
  for (ui::DataGrid* grid : {&cxGridMapeamento, &cxGridValoresEliminados}) grid->setHeight(170);
  // Set-up only fills in queries and handlers; the lists are first opened by FormShow.
  setUpMappings();
  setUpEliminatedValues();
  setActiveControl(&cxGridMapeamento);
}

// Gives 0 when the chart source has no dataset or it is closed; the list parameters and new rows
// then take 0.
std::int64_t TF_ApuracaoContabilPlanoContasConsolidado::contaContabil() const {
  db::Dataset* chart = chart_.dataset();
  return chart == nullptr || !chart->isActive() ? 0 : chart->fieldByName("CODIGO_CONTA_CONTABIL").asInteger();
}

std::int64_t TF_ApuracaoContabilPlanoContasConsolidado::empresaApuracao() const {
  db::Dataset* chart = chart_.dataset();
  return chart == nullptr || !chart->isActive() ? 0 : chart->fieldByName("CODIGO_EMPRESA").asInteger();
}

void TF_ApuracaoContabilPlanoContasConsolidado::setUpMappings() {
  // ORDER BY 4, 1 sorts by company code and then by key, so the derived row, keyed 0, comes before
  // any manual row of the same company.
  db::Dataset& mappings = Q_Mapeamento.dataset;
  // The manual mappings, then the account itself in the assessment's company.
  mappings.sql.assign(
      {"SELECT M.ID_ECD_CONTA_CONSOLIDADA, M.ID_APURACAO_CONTABIL, M.CODIGO_CONTA_CONTABIL, M.CODIGO_EMPRESA,",
       "       E.RAZAO_SOCIAL, M.CONTA_CONSOLIDADA, C.CONTA, 'Manual' ORIGEM",
       "FROM ECD_CONTA_CONSOLIDADA M",
       "JOIN EMPRESA E ON E.CODIGO_EMPRESA = M.CODIGO_EMPRESA",
       "JOIN CONTA_CONTABIL C ON C.CODIGO_CONTA_CONTABIL = M.CONTA_CONSOLIDADA",
       "WHERE M.ID_APURACAO_CONTABIL = :id_apuracao AND M.CODIGO_CONTA_CONTABIL = :conta",
       "UNION ALL",
       "SELECT 0, A.ID_APURACAO_CONTABIL, C.CODIGO_CONTA_CONTABIL, A.CODIGO_EMPRESA,",
       "       E.RAZAO_SOCIAL, C.CODIGO_CONTA_CONTABIL, C.CONTA, 'Automático'",
       "FROM APURACAO_CONTABIL A",
       "JOIN EMPRESA E ON E.CODIGO_EMPRESA = A.CODIGO_EMPRESA",
       "JOIN CONTA_CONTABIL C ON C.CODIGO_CONTA_CONTABIL = :conta",
       "WHERE A.ID_APURACAO_CONTABIL = :id_apuracao",
       "ORDER BY 4, 1"});
  // Only stored columns of ECD_CONTA_CONSOLIDADA are listed for the table statements;
  // RAZAO_SOCIAL, CONTA and ORIGEM come from the joins.
  constexpr const char* kMappingColumns[] = {"ID_ECD_CONTA_CONSOLIDADA", "ID_APURACAO_CONTABIL",
                                             "CODIGO_CONTA_CONTABIL", "CODIGO_EMPRESA", "CONTA_CONSOLIDADA"};
  data::setTableStatements(mappings, "ECD_CONTA_CONSOLIDADA", "ID_ECD_CONTA_CONSOLIDADA", kMappingColumns);
  // Typed values take the columns' types even where the union declares none.
  for (const char* column : {"ID_ECD_CONTA_CONSOLIDADA", "ID_APURACAO_CONTABIL", "CODIGO_CONTA_CONTABIL",
                             "CODIGO_EMPRESA", "CONTA_CONSOLIDADA", "CONTA"})
    mappings.defineField(column, db::FieldType::Integer);
  mappings.defineField("RAZAO_SOCIAL", db::FieldType::Text);
  mappings.defineField("ORIGEM", db::FieldType::Text);

  // Parameters are read at each open, so a reopen follows the chart's current account.
  mappings.beforeOpen = [this](db::Dataset& d) {
    d.setParam("id_apuracao", idApuracaoContabil);
    d.setParam("conta", contaContabil());
  };
  // A new row takes its key from the database sequence and its assessment and account from the
  // window, and is marked manual so the edit and delete guards and AtualizaBotoes treat it as the
  // user's.
  mappings.onNewRecord = [this](db::Dataset& d) {
    d.fieldByName("ID_ECD_CONTA_CONSOLIDADA")
        .setValue(data::ProximoSequencial(connection(), "KORVA_FIS.SQ_ECD_CONTA_CONSOLIDADA"));
    d.fieldByName("ID_APURACAO_CONTABIL").setValue(idApuracaoContabil);
    d.fieldByName("CODIGO_CONTA_CONTABIL").setValue(contaContabil());
    d.fieldByName("ORIGEM").setValue(std::string(kOrigemManual));
  };
  // The account's own row is derived, never stored.
  const auto ownRow = [](const db::Dataset& d) {
    return d.fieldByName("ORIGEM").asString() != kOrigemManual;
  };
  // Aborting here keeps the derived row out of edit, whether the request comes from the button,
  // the menu, a double-click or typing in the grid.
  mappings.beforeEdit = [ownRow](db::Dataset& d) {
    if (ownRow(d)) throw db::Abort();
  };
  // A row still being added may always be removed; a stored derived row never may.
  mappings.beforeDelete = [ownRow](db::Dataset& d) {
    if (d.state() != db::DatasetState::Insert && ownRow(d)) throw db::Abort();
  };
  // A post runs these checks first and then stores the row; a refusal in either step leaves the
  // row in edit.
  mappings.beforePost = [this](db::Dataset&) { Q_MapeamentoBeforePost(); };
  mappings.afterPost = [this](db::Dataset& d) { store(d, false); };
  mappings.afterDelete = [this](db::Dataset& d) { store(d, true); };

  // Runs on every assignment, so a typed code and one set by the search both pass through it; it
  // also fills in the company name.
  mappings.fieldByName("CODIGO_EMPRESA").onValidate = [this](const db::Field&, const db::Value& code) {
    checkHeadCompany(Q_Mapeamento.dataset, code);
  };
  // An account belongs to its company: another company needs its own account.
  mappings.fieldByName("CODIGO_EMPRESA").onChange = [](db::Field& company) {
    company.dataset().fieldByName("CONTA").clear();
    company.dataset().fieldByName("CONTA_CONSOLIDADA").clear();
  };
  // The typed account number is looked up within the row's own company and its id goes to
  // CONTA_CONSOLIDADA; mappings keep no description.
  mappings.fieldByName("CONTA").onValidate = [this](const db::Field& field, const db::Value& conta) {
    checkAccount(field.dataset(), field.dataset().fieldByName("CODIGO_EMPRESA").asInteger(), conta,
                 "CONTA_CONSOLIDADA", nullptr);
  };

  cxGridMapeamento.setDataSource(&DS_Mapeamento);
  cxGridMapeamento.setPopupMenu(&PopupMapeamento);
  cxGridMapeamento.addColumn(
      {.fieldName = "CODIGO_EMPRESA", .caption = "Código", .displayFormat = {}, .width = 80, .searchButton = true});
  cxGridMapeamento.addColumn({.fieldName = "RAZAO_SOCIAL", .caption = "Razão Social", .displayFormat = {}, .readOnly = true});
  cxGridMapeamento.addColumn(
      {.fieldName = "CONTA", .caption = "Conta", .displayFormat = {}, .width = 80, .searchButton = true});
  cxGridMapeamento.addColumn({.fieldName = "ORIGEM", .caption = "Origem", .displayFormat = {}, .readOnly = true});
  cxGridMapeamento.onColumnButton = [this](ui::DataGrid&, const ui::GridColumn& c) {
    cxGridMapeamentoColumnButton(c);
  };
  // A double-click goes through the same checks as the Alterar button, including whether it is
  // enabled.
  cxGridMapeamento.onDblClick = [this](ui::Component&) { B_AlterarMapeamentoClick(); };

  B_InserirMapeamento.onClick = [this](ui::Component&) { B_InserirMapeamentoClick(); };
  B_AlterarMapeamento.onClick = [this](ui::Component&) { B_AlterarMapeamentoClick(); };
  B_ExcluirMapeamento.onClick = [this](ui::Component&) { B_ExcluirMapeamentoClick(); };
  InserirMapeamento1.onClick = [this](ui::Component&) { B_InserirMapeamentoClick(); };
  AlterarMapeamento1.onClick = [this](ui::Component&) { B_AlterarMapeamentoClick(); };
  ExcluirMapeamento1.onClick = [this](ui::Component&) { B_ExcluirMapeamentoClick(); };
}

void TF_ApuracaoContabilPlanoContasConsolidado::setUpEliminatedValues() {
  db::Dataset& values = Q_ValoresElimindados.dataset;
  // The LEFT JOINs keep a stored value listed even when its company or counterpart has no matching
  // row; its name or description is then empty.
  values.sql.assign({"SELECT V.ID_ECD_VALOR_ELIMINADO, V.ID_APURACAO_CONTABIL, V.CODIGO_CONTA_CONTABIL,",
                     "       V.EMPRESA_PARTICIPANTE, E.RAZAO_SOCIAL, V.CONTRA_PARTIDA, C.CONTA,",
                     "       C.DESCRICAO DESCRICAO_CONTRA_PARTIDA, V.VALOR, V.TIPO",
                     "FROM ECD_VALOR_ELIMINADO V",
                     "LEFT JOIN EMPRESA E ON E.CODIGO_EMPRESA = V.EMPRESA_PARTICIPANTE",
                     "LEFT JOIN CONTA_CONTABIL C ON C.CODIGO_CONTA_CONTABIL = V.CONTRA_PARTIDA",
                     "WHERE V.ID_APURACAO_CONTABIL = :id_apuracao AND V.CODIGO_CONTA_CONTABIL = :conta",
                     "ORDER BY V.ID_ECD_VALOR_ELIMINADO"});
  constexpr const char* kValueColumns[] = {"ID_ECD_VALOR_ELIMINADO", "ID_APURACAO_CONTABIL", "CODIGO_CONTA_CONTABIL",
                                           "EMPRESA_PARTICIPANTE", "CONTRA_PARTIDA", "VALOR", "TIPO"};
  // RAZAO_SOCIAL, CONTA and DESCRICAO_CONTRA_PARTIDA are joined in, so they are left out of the
  // stored columns.
  data::setTableStatements(values, "ECD_VALOR_ELIMINADO", "ID_ECD_VALOR_ELIMINADO", kValueColumns);
  for (const char* column : {"ID_ECD_VALOR_ELIMINADO", "ID_APURACAO_CONTABIL", "CODIGO_CONTA_CONTABIL",
                             "EMPRESA_PARTICIPANTE", "CONTRA_PARTIDA", "CONTA"})
    values.defineField(column, db::FieldType::Integer);
  values.defineField("RAZAO_SOCIAL", db::FieldType::Text);
  values.defineField("DESCRICAO_CONTRA_PARTIDA", db::FieldType::Text);
  values.defineField("VALOR", db::FieldType::Decimal).displayFormat = "#,0.00";
  // TIPO holds one character, which the D/C rule below relies on.
  values.defineField("TIPO", db::FieldType::Text, 1);

  values.beforeOpen = [this](db::Dataset& d) {
    d.setParam("id_apuracao", idApuracaoContabil);
    d.setParam("conta", contaContabil());
  };
  // Values carry no origin, so every row can be altered and deleted.
  values.onNewRecord = [this](db::Dataset& d) {
    d.fieldByName("ID_ECD_VALOR_ELIMINADO")
        .setValue(data::ProximoSequencial(connection(), "KORVA_FIS.SQ_ECD_VALOR_ELIMINADO"));
    d.fieldByName("ID_APURACAO_CONTABIL").setValue(idApuracaoContabil);
    d.fieldByName("CODIGO_CONTA_CONTABIL").setValue(contaContabil());
  };
  values.afterPost = [this](db::Dataset& d) { store(d, false); };
  values.afterDelete = [this](db::Dataset& d) { store(d, true); };

  values.fieldByName("EMPRESA_PARTICIPANTE").onValidate = [this](const db::Field&, const db::Value& code) {
    checkHeadCompany(Q_ValoresElimindados.dataset, code);
  };
  values.fieldByName("CONTA").onValidate = [this](const db::Field& field, const db::Value& conta) {
    // The counterpart is always an account of the assessment's company, never of the participating
    // one; its id and description are filled in.
    checkAccount(field.dataset(), empresaApuracao(), conta, "CONTRA_PARTIDA", "DESCRICAO_CONTRA_PARTIDA");
  };
  // The grid has no pick list: a typed type is held to the two letters, kept as capitals.
  values.fieldByName("TIPO").onValidate = [this](const db::Field&, const db::Value& type) {
    const std::string text = type.isNull() ? std::string() : type.asText();
    // Example: "c" passes here and becomes "C" in onChange; "X" or "DC" is refused; an empty value
    // passes.
    if (!text.empty() && text != "D" && text != "C" && text != "d" && text != "c") refuse(kTipoInvalido);
  };
  values.fieldByName("TIPO").onChange = [](db::Field& type) {
    // Example: 'c' - 'a' + 'A' gives 'C'. If the write-back runs this handler again, the capital
    // passes through unchanged.
    if (type.asString() == "d" || type.asString() == "c")
      type.setValue(std::string(1, static_cast<char>(type.asString()[0] - 'a' + 'A')));
  };

  cxGridValoresEliminados.setDataSource(&DS_ValoresElimindados);
  cxGridValoresEliminados.setPopupMenu(&PopupValores);
  cxGridValoresEliminados.addColumn(
      {.fieldName = "EMPRESA_PARTICIPANTE", .caption = "Empresa Participante", .displayFormat = {}, .searchButton = true});
  cxGridValoresEliminados.addColumn({.fieldName = "RAZAO_SOCIAL", .caption = "Razão Social", .displayFormat = {}, .readOnly = true});
  cxGridValoresEliminados.addColumn({.fieldName = "CONTA", .caption = "Contra Partida", .displayFormat = {}, .searchButton = true});
  cxGridValoresEliminados.addColumn(
      {.fieldName = "DESCRICAO_CONTRA_PARTIDA", .caption = "Descrição", .displayFormat = {}, .readOnly = true});
  cxGridValoresEliminados.addColumn({.fieldName = "VALOR", .caption = "Valor", .displayFormat = "#,0.00"});
  cxGridValoresEliminados.addColumn({.fieldName = "TIPO", .caption = "D/C", .displayFormat = {}});
  cxGridValoresEliminados.onColumnButton = [this](ui::DataGrid&, const ui::GridColumn& c) {
    cxGridValoresEliminadosColumnButton(c);
  };
  cxGridValoresEliminados.onDblClick = [this](ui::Component&) { B_AlterarValorClick(); };

  B_InserirValor.onClick = [this](ui::Component&) { B_InserirValorClick(); };
  B_AlterarValor.onClick = [this](ui::Component&) { B_AlterarValorClick(); };
  B_ExcluirValor.onClick = [this](ui::Component&) { B_ExcluirValorClick(); };
  InserirValor1.onClick = [this](ui::Component&) { B_InserirValorClick(); };
  AlterarValor1.onClick = [this](ui::Component&) { B_AlterarValorClick(); };
  ExcluirValor1.onClick = [this](ui::Component&) { B_ExcluirValorClick(); };

  // Every move and change of either list decides what its buttons offer.
  for (db::Dataset* list : {&Q_Mapeamento.dataset, &values}) {
    // afterInsert is included too, so the buttons follow a new row as soon as it appears.
    for (db::Dataset::Handler* event : {&list->afterOpen, &list->afterScroll, &list->afterInsert})
      *event = [this](db::Dataset&) { AtualizaBotoes(); };
    // A row whose storing failed and that the user then gives up is dropped (or put back as stored).
    list->afterCancel = [this](db::Dataset& d) {
      if (d.updatesPending()) d.cancelUpdates();
      AtualizaBotoes();
    };
  }
}

// ---- showing and closing ----

void TF_ApuracaoContabilPlanoContasConsolidado::FormShow() {
  // The base show runs first; reopening then makes both lists follow the chart's current account
  // and idApuracaoContabil.
  TF_DetailGrid5::FormShow();
  openLists();
  AtualizaBotoes();
}

void TF_ApuracaoContabilPlanoContasConsolidado::openLists() {
  // Each reopen runs beforeOpen for its parameters and afterOpen, which updates the buttons.
  Q_Mapeamento.dataset.reopen();
  Q_ValoresElimindados.dataset.reopen();
}

void TF_ApuracaoContabilPlanoContasConsolidado::FormClose(ui::CloseAction& action) {
  try {
    ExecutaOnExit();
    // Mappings are settled first; if one is refused, the values list is not touched.
    for (db::Dataset* list : {&Q_Mapeamento.dataset, &Q_ValoresElimindados.dataset}) {
      // A new row nothing was typed into is no row to store.
      if (list->state() == db::DatasetState::Insert && !list->recordModified()) list->cancel();
      else if (editing(*list)) list->post();
    }
  } catch (const ui::HostFailure&) {
    // Host failures go on to the caller of the close unchanged.
    throw;
  } catch (const db::Abort&) {
    action = ui::CloseAction::None;  // a refused row stays in edit, the window open on it; it was told
  } catch (...) {
    action = ui::CloseAction::None;
    // Any other error also keeps the window open and goes to the application's error handling.
    application().handleException(std::current_exception());
  }
}

// ---- buttons ----

void TF_ApuracaoContabilPlanoContasConsolidado::AtualizaBotoes() {
  const db::Dataset& mappings = Q_Mapeamento.dataset;
  // Only a manual row may be altered or deleted; an empty or closed list, or the derived row,
  // disables both actions. The insert actions are never disabled here.
  const bool manual = mappings.isActive() && !mappings.isEmpty() &&
                      mappings.fieldByName("ORIGEM").asString() == kOrigemManual;
  B_AlterarMapeamento.setEnabled(manual);
  B_ExcluirMapeamento.setEnabled(manual);
  AlterarMapeamento1.setEnabled(manual);
  ExcluirMapeamento1.setEnabled(manual);

  const db::Dataset& values = Q_ValoresElimindados.dataset;
  // Any stored value may be altered or deleted.
  const bool value = values.isActive() && !values.isEmpty();
  B_AlterarValor.setEnabled(value);
  B_ExcluirValor.setEnabled(value);
  AlterarValor1.setEnabled(value);
  ExcluirValor1.setEnabled(value);
}

void TF_ApuracaoContabilPlanoContasConsolidado::B_InserirMapeamentoClick() {
  // append runs onNewRecord; the row is stored when it is posted.
  Q_Mapeamento.dataset.append();
  if (cxGridMapeamento.canFocus()) cxGridMapeamento.setFocus();
}

void TF_ApuracaoContabilPlanoContasConsolidado::B_AlterarMapeamentoClick() {
  alter(Q_Mapeamento.dataset, B_AlterarMapeamento);
}

void TF_ApuracaoContabilPlanoContasConsolidado::B_ExcluirMapeamentoClick() {
  remove(Q_Mapeamento.dataset, B_ExcluirMapeamento);
}

void TF_ApuracaoContabilPlanoContasConsolidado::B_InserirValorClick() {
  Q_ValoresElimindados.dataset.append();
  if (cxGridValoresEliminados.canFocus()) cxGridValoresEliminados.setFocus();
}

void TF_ApuracaoContabilPlanoContasConsolidado::B_AlterarValorClick() {
  alter(Q_ValoresElimindados.dataset, B_AlterarValor);
}

void TF_ApuracaoContabilPlanoContasConsolidado::B_ExcluirValorClick() {
  remove(Q_ValoresElimindados.dataset, B_ExcluirValor);
}

void TF_ApuracaoContabilPlanoContasConsolidado::alter(db::Dataset& dataset, const ui::Button& button) {
  // Because it checks the button's state, this guards the menu and double-click too; a row already
  // in edit is left as it is.
  if (!button.enabled() || !dataset.isActive() || dataset.isEmpty() || editing(dataset)) return;
  dataset.edit();
}

void TF_ApuracaoContabilPlanoContasConsolidado::remove(db::Dataset& dataset, const ui::Button& button) {
  if (!button.enabled() || !dataset.isActive() || dataset.isEmpty()) return;
  // Nothing is deleted unless the user answers Yes.
  if (application().messageBox(i18n::translatedText(*this, IDS_0), {}, ui::MessageIcon::Confirmation,
                               ui::MessageButtons::YesNo) != ui::ModalResult::Yes)
    return;
  // remove runs beforeDelete, which may abort, and then afterDelete, which stores the deletion or
  // aborts with a message.
  dataset.remove();
  // Reached only when the deletion was stored, because a failure throws out of remove.
  AtualizaBotoes();
}

// ---- storing ----

void TF_ApuracaoContabilPlanoContasConsolidado::store(db::Dataset& dataset, bool deleting) {
  std::string failure;
  try {
    // The transaction covers only this dataset's pending change; commitUpdates clears it only
    // after the commit succeeds, so a failure leaves it pending for the cancelUpdates or edit
    // below.
    db::Transaction transaction(connection());
    dataset.applyUpdates();
    transaction.commit();
    dataset.commitUpdates();
  } catch (const db::DbError& e) {
    // Only database errors become a message; any other exception passes out with the change still
    // pending.
    failure = e.what();
  }
  if (failure.empty()) {
    AtualizaBotoes();
    return;
  }
  // Told after the rollback, in the words the error dialog would use.
  const std::string shown = connection().call("KORVA.PKG_ERRO.MENSAGEM_ERRO", {failure}).asText();
  if (deleting) {
    dataset.cancelUpdates();  // the row shows again, as it is still stored
  } else {
    dataset.edit();  // back on the user's values; cancelling drops what was never stored
  }
  application().messageBox(i18n::translatedText(*this, deleting ? kExclusaoFalhou : kGravacaoFalhou) + "\n" + shown,
                           {}, ui::MessageIcon::Error, ui::MessageButtons::Ok);
  AtualizaBotoes();
  throw db::Abort();  // whatever posted (a move, the closing) stops here
}

// ---- checks and look-ups ----

void TF_ApuracaoContabilPlanoContasConsolidado::refuse(const char* message) {
  // Every check ends here on refusal: a field check abandons the assignment, and a before-post
  // check leaves the row in edit.
  application().messageBox(i18n::translatedText(*this, message), {}, ui::MessageIcon::Error, ui::MessageButtons::Ok);
  throw db::Abort();
}

void TF_ApuracaoContabilPlanoContasConsolidado::Q_MapeamentoBeforePost() {
  const db::Dataset& mappings = Q_Mapeamento.dataset;
  // A mapping needs both the typed account number and its resolved id; a number that failed its
  // check never reaches CONTA_CONSOLIDADA.
  if (!lookedUp(mappings.fieldByName("CONTA").value()) || mappings.fieldByName("CONTA_CONSOLIDADA").isNull())
    refuse(kSemConta);
  // Only a new row is compared with the assessment's company. Example: when the chart row's
  // CODIGO_EMPRESA is 5, inserting a mapping for company 5 is refused.
  if (mappings.state() == db::DatasetState::Insert &&
      mappings.fieldByName("CODIGO_EMPRESA").asInteger() == empresaApuracao())
    refuse(kEmpresaDaApuracao);
}

void TF_ApuracaoContabilPlanoContasConsolidado::checkHeadCompany(db::Dataset& dataset, const db::Value& code) {
  if (!lookedUp(code)) return;
  const std::optional<HeadCompany> company = findHeadCompany(connection(), code.asInt());
  // refuse never returns, so company holds a value on the next line.
  if (!company) refuse(kEmpresaNaoMatriz);
  dataset.fieldByName("RAZAO_SOCIAL").setValue(company->razaoSocial);
}

void TF_ApuracaoContabilPlanoContasConsolidado::checkAccount(db::Dataset& dataset, std::int64_t company,
                                                             const db::Value& conta, const char* idField,
                                                             const char* descriptionField) {
  if (!lookedUp(conta)) return;
  // Only active accounts of the given company are found.
  const std::optional<ChartAccount> account = findActiveAccount(connection(), company, conta.asInt());
  if (!account) refuse(kContaNaoEncontrada);
  // A found account flagged synthetic is refused as well; only after both checks are its id and
  // description written.
  if (account->synthetic) refuse(kContaSintetica);
  dataset.fieldByName(idField).setValue(account->id);
  if (descriptionField != nullptr) dataset.fieldByName(descriptionField).setValue(account->descricao);
}

void TF_ApuracaoContabilPlanoContasConsolidado::searchHeadCompany(db::Dataset& dataset, const char* codeField,
                                                                  bool excludeOwn) {
  auto* search = ui::moduleObject<framework::TF_PesquisaGlobal5>(application());
  if (search == nullptr) return;
  const db::Value chosen =
      search->Open(headCompanySearch(excludeOwn ? std::optional(empresaApuracao()) : std::nullopt), 1, 3, 1,
                   framework::pgWordSearch);
  if (chosen.isNull()) return;
  dataset.fieldByName(codeField).setValue(chosen);  // its check runs as for a typed code
}

void TF_ApuracaoContabilPlanoContasConsolidado::searchAccount(db::Dataset& dataset, std::int64_t company) {
  auto* search = ui::moduleObject<framework::TF_PesquisaGlobal5>(application());
  if (search == nullptr) return;
  const db::Value chosen = search->Open(activeAccountSearch(company), 1, 2, 1, framework::pgWordSearch);
  if (chosen.isNull()) return;
  // Only the number is set here; CONTA's check then resolves the id and description.
  dataset.fieldByName("CONTA").setValue(chosen);
}

void TF_ApuracaoContabilPlanoContasConsolidado::cxGridMapeamentoColumnButton(const ui::GridColumn& column) {
  db::Dataset& mappings = Q_Mapeamento.dataset;
  // Column buttons do nothing outside an edit, so a search never starts an edit by itself.
  if (!editing(mappings)) return;
  if (column.fieldName == "CODIGO_EMPRESA") {
    searchHeadCompany(mappings, "CODIGO_EMPRESA", true);
  } else if (column.fieldName == "CONTA") {
    // The search uses the company already on the row; set the company first, because changing it
    // clears the account.
    searchAccount(mappings, mappings.fieldByName("CODIGO_EMPRESA").asInteger());
  }
}

void TF_ApuracaoContabilPlanoContasConsolidado::cxGridValoresEliminadosColumnButton(const ui::GridColumn& column) {
  db::Dataset& values = Q_ValoresElimindados.dataset;
  if (!editing(values)) return;
  if (column.fieldName == "EMPRESA_PARTICIPANTE") {
    searchHeadCompany(values, "EMPRESA_PARTICIPANTE", false);
  } else if (column.fieldName == "CONTA") {
    // Counterparts are searched in the assessment's company, which matches their check.
    searchAccount(values, empresaApuracao());
  }
}

}  // namespace apuracao::assessment
