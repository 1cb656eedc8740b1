/*
 * Implements the part B entry window opened from the line window's part B page. It edits the line
 * window's current Q_M305 row directly through DS_M305, so the entry's code, value and type are
 * typed straight into that row. Q_ContaParteB checks a typed code against part B accounts that no
 * other entry of the line uses, and a valid code fills the row's description and account id.
 * Q_M010 then reads that account's opening balance, and Q_AtualizaLancamentos sums the account's
 * other entries in the line's period to show the amount already posted and the balance left.
 * B_GravaClick runs the pending exits and refreshes the balances, then requires a value and a type
 * before Grava and close.
 */
#include "assessment/TF_Detalhes_ParteB.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "assessment/SearchColumnFormat.h"
#include "platform/db/SqlText.h"
#include "assessment/TF_DemonstracaoLucro_Detalhes.h"
#include "framework/HabilitaEdicao.h"
#include "framework/TF_PesquisaGlobal5.h"
#include "platform/db/Dataset.h"
#include "platform/db/DbError.h"
#include "platform/i18n/Translation.h"
#include "platform/ui/Application.h"

namespace apuracao::assessment {
namespace {

constexpr const char* kMoney = ",0.00";

bool editing(const db::Dataset& dataset) {
  return dataset.state() == db::DatasetState::Edit || dataset.state() == db::DatasetState::Insert;
}

}  // namespace

// The window keeps a reference to the line window, so every binding and parameter reads that
// window's current row and M_Linha.
TF_Detalhes_ParteB::TF_Detalhes_ParteB(ui::Component& owner, std::string name, db::Connection& connection,
                                       TF_DemonstracaoLucro_Detalhes& linha)
    : TF_DetailGrid5(owner, std::move(name), connection,
                     linha.book().kind == TaxBookKind::Lalur ? "TF_Detalhes_ParteB" : "TF_Detalhes_ParteB_Lacs"),
      linha_(linha),
      book_(linha.book()) {
  setCaption(book_.kind == TaxBookKind::Lalur ? "Detalhes Parte B - LALUR" : "Detalhes Parte B - LACS");
  B_Novo.setVisible(false);
  Novo1.setVisible(false);

  db::Dataset& conta = Q_M010.dataset;
  // SALDO_INI is the signed opening balance: for example, SALDO_INICIAL 500 with TIPO 'C' gives
  // -500.
  conta.sql.assign({"SELECT ID_LALUR_CONTAS_PARTEB, SALDO_INICIAL, DESCRICAO, TIPO,",
                    "       CASE WHEN TIPO = 'C' THEN -SALDO_INICIAL ELSE SALDO_INICIAL END SALDO_INI",
                    "FROM APURACAO_LALUR_CONTAS_PARTEB",
                    "WHERE ID_APURACAO_CONTABIL = :Id_Apuracao_Contabil AND CODIGO_CONTA = :codigo_conta",
                    "  AND TIPO_TRIBUTO = :TIPO_TRIBUTO"});
  conta.defineField("ID_LALUR_CONTAS_PARTEB", db::FieldType::Integer);
  conta.defineField("SALDO_INICIAL", db::FieldType::Decimal).displayFormat = kMoney;
  conta.defineField("SALDO_INI", db::FieldType::Decimal);
  conta.defineField("DESCRICAO", db::FieldType::Text);
  conta.defineField("TIPO", db::FieldType::Text, 1);

  // X: the other entries of the account in part A rows of the line's period. Summed exactly, the
  // opening balance included in the second sum, so the balance left is exact too.
  const std::string signedValue = "CASE WHEN e.TIPO = 'C' THEN -e.VALOR ELSE e.VALOR END";
  // Example: opening D 1000 and one other entry C 300 give X = -300 and T = 700. That yields
  // DISPONIVEL -700, TIPO 'C' and LANCAMENTO 300. When X is 0, TIPO is null and DISPONIVEL is the
  // plain T.
  Q_AtualizaLancamentos.dataset.sql.assign(
      {"SELECT CASE WHEN s.X < 0 THEN -s.T ELSE s.T END DISPONIVEL,",
       "       CASE WHEN s.X < 0 THEN 'C' WHEN s.X > 0 THEN 'D' END TIPO, ABS(s.X) LANCAMENTO",
       "FROM (SELECT COALESCE(DSUM(v.X), 0) X, COALESCE(DSUM(v.T), 0) T FROM (",
       db::sqlText({"  SELECT ", signedValue, " X, ", signedValue, " T"}),
       db::sqlText({"    FROM ", book_.partBEntriesTable, " e"}),
       db::sqlText({"    JOIN ", book_.periodTable, " p ON p.", book_.periodKey, " = e.", book_.periodKey}),
       db::sqlText({"   WHERE e.", book_.partBEntriesAccount, " = :ID_C_PARTEB AND p.ID_APURACAO_CONTABIL = :apuracao"}),
       "     AND p.DATA_INICIAL = :inicio AND p.DATA_FINAL = :fim",
       db::sqlText({"     AND e.", book_.partBEntriesKey, " <> :", book_.partBEntriesKey}),
       "  UNION ALL SELECT 0, :SALDO_INI FROM DUAL) v) s"});
  Q_AtualizaLancamentos.dataset.defineField("DISPONIVEL", db::FieldType::Decimal).displayFormat = kMoney;
  Q_AtualizaLancamentos.dataset.defineField("LANCAMENTO", db::FieldType::Decimal).displayFormat = kMoney;
  Q_AtualizaLancamentos.dataset.defineField("TIPO", db::FieldType::Text, 1);

  // Validates a typed code: the part B account with exactly that code, if it is free for this
  // line.
  Q_ContaParteB.dataset.sql.assign({db::sqlText({"SELECT b.ID_LALUR_CONTAS_PARTEB id_lalur_contas_parteb, b.DESCRICAO ",
                                          contasLivres(true)})});

  // These edits write straight into the line window's current part B row.
  edtCodigo.setDataSource(&linha_.DS_M305);
  edtCodigo.setDataField("CODIGO_CONTA");
  edtCodigo.onExit = [this](ui::Component&) { edtCodigoExit(); };
  DBTCodigo.setDataSource(&linha_.DS_M305);
  DBTCodigo.setDataField("DESCRICAO");
  DBTCodigo.setWidth(360);
  DBTCodigo.setReadOnly(true);
  DBTCodigo.setTabStop(false);
  DBTCodigo.setTag(10);
  edtValorLancamento.setDataSource(&linha_.DS_M305);
  edtValorLancamento.setDataField("VALOR");
  cxTipoLancamento.setDataSource(&linha_.DS_M305);
  cxTipoLancamento.setDataField("TIPO");
  cxTipoLancamento.setItems({"C", "D"});
  // Balance fields are display-only, bound to the two balance queries.
  const std::pair<ui::DBEdit*, std::pair<ui::DataSource*, const char*>> shown[] = {
      {&edtSaldoInicial, {&DS_M010, "SALDO_INICIAL"}},
      {&edtTipo, {&DS_M010, "TIPO"}},
      {&edtLancamento, {&DS_AtualizaLancamentos, "LANCAMENTO"}},
      {&edtTipoLanc, {&DS_AtualizaLancamentos, "TIPO"}},
      {&edtSaldoDisp, {&DS_AtualizaLancamentos, "DISPONIVEL"}}};
  for (const auto& [edit, binding] : shown) {
    edit->setDataSource(binding.first);
    edit->setDataField(binding.second);
    edit->setEnabled(false);
    edit->setTag(10);
  }
  for (ui::DBEdit* side : {&edtTipo, &edtTipoLanc}) side->setWidth(40);
  B_CodPadraoParteB.onClick = [this](ui::Component&) { B_CodPadraoParteBClick(); };
  setWidth(620);
  setHeight(400);
}

db::Dataset& TF_Detalhes_ParteB::entrada() const { return linha_.Q_M305.dataset; }

std::int64_t TF_Detalhes_ParteB::idEntrada() const {
  const db::Field& key = entrada().fieldByName(book_.partBEntriesKey);
  // A new row has a null key, which is passed as 0 to the queries' key parameters.
  return key.isNull() ? 0 : key.asInteger();
}

// Part B accounts of the assessment and tax that no other entry of this line uses. The entry being
// edited is excluded by :chave, so its own account stays selectable.
std::string TF_Detalhes_ParteB::contasLivres(bool oneCode) const {
  std::string sql = "FROM APURACAO_LALUR_CONTAS_PARTEB b"
                    " WHERE b.ID_APURACAO_CONTABIL = :apuracao AND b.TIPO_TRIBUTO = :tributo";
  if (oneCode) sql.append(" AND b.CODIGO_CONTA = :codigo");
  sql.append(db::sqlText({" AND NOT EXISTS (SELECT 1 FROM ", book_.partBEntriesTable, " o WHERE o.",
                   book_.partBEntriesAccount, " = b.ID_LALUR_CONTAS_PARTEB AND o.", book_.periodKey,
                   " = :linha AND o.", book_.partBEntriesKey, " <> :chave)"}));
  return sql;
}

void TF_Detalhes_ParteB::FormShow() {
  TF_DetailGrid5::FormShow();
  AtualizaSaldosParteB();
  // The account code can be chosen only on a new entry; an existing entry keeps its account.
  const bool novo = entrada().state() == db::DatasetState::Insert;
  framework::HabilitaEdicao(edtCodigo, novo);
  B_CodPadraoParteB.setEnabled(novo);
}

void TF_Detalhes_ParteB::AtualizaSaldosParteB() {
  const std::int64_t apuracao = linha_.M_Linha.idApuracaoContabil;
  const std::string codigo = entrada().fieldByName("CODIGO_CONTA").asString();
  // Without an assessment or code, nothing is queried and the previous balances stay shown.
  if (apuracao == 0 || codigo.empty()) return;

  db::Dataset& conta = Q_M010.dataset;
  conta.close();
  conta.setParam("Id_Apuracao_Contabil", apuracao);
  conta.setParam("codigo_conta", codigo);
  conta.setParam("TIPO_TRIBUTO", std::string(book_.tributo));
  conta.open();
  const db::Value idConta = conta.fieldByName("ID_LALUR_CONTAS_PARTEB").value();
  // The account id is copied into the entry only while the row is being edited and the account
  // exists.
  if (editing(entrada()) && !conta.isEmpty()) entrada().fieldByName(book_.partBEntriesAccount).setValue(idConta);

  // The period is the line's own: the quarters of both books are the same.
  const db::Dataset& line = linha_.linha();
  db::Dataset& saldo = Q_AtualizaLancamentos.dataset;
  saldo.close();
  saldo.setParam("apuracao", apuracao);
  saldo.setParam("inicio", line.fieldByName("DATA_INICIAL").value());
  saldo.setParam("fim", line.fieldByName("DATA_FINAL").value());
  // Without an account row, the sums run with account 0 and a zero opening balance.
  saldo.setParam("ID_C_PARTEB", conta.isEmpty() ? db::Value(0) : idConta);
  saldo.setParam("SALDO_INI", conta.isEmpty() ? db::Value(db::Decimal()) : conta.fieldByName("SALDO_INI").value());
  // The parameter is named after the key column, matching the ':' + key text in the SQL.
  saldo.setParam(book_.partBEntriesKey, idEntrada());
  saldo.open();

  lbTipo.setVisible(true);
  const bool semSaldo = saldo.fieldByName("DISPONIVEL").asDecimal().isZero();
  const std::string tipo = saldo.fieldByName("TIPO").asString();
  // The caption is empty when no balance is left. Otherwise it shows the sign of the other
  // entries, or the account's own TIPO when their sum is 0.
  if (semSaldo) lbTipo.setCaption({});
  else lbTipo.setCaption(tipo.empty() ? conta.fieldByName("TIPO").asString() : tipo);
}

void TF_Detalhes_ParteB::edtCodigoExit() {
  const std::string codigo = entrada().fieldByName("CODIGO_CONTA").asString();
  if (codigo.empty()) return;
  db::Dataset& contas = Q_ContaParteB.dataset;
  contas.close();
  contas.setParam("codigo", codigo);
  contas.setParam("apuracao", linha_.M_Linha.idApuracaoContabil);
  contas.setParam("tributo", std::string(book_.tributo));
  contas.setParam("linha", linha_.idLinha());
  contas.setParam("chave", idEntrada());
  contas.open();
  // An unknown or already used code is cleared and refocused, and db::Abort stops the caller's
  // flow.
  if (contas.isEmpty()) {
    application().messageBox(i18n::translatedText(*this, kContaInvalida), {}, ui::MessageIcon::Warning,
                             ui::MessageButtons::Ok);
    entrada().fieldByName("CODIGO_CONTA").clear();
    if (edtCodigo.canFocus()) edtCodigo.setFocus();
    throw db::Abort();
  }
  // Description and account id come from the matched free account, then the balances are
  // refreshed.
  entrada().fieldByName("DESCRICAO").setValue(contas.fieldByName("DESCRICAO").value());
  entrada().fieldByName(book_.partBEntriesAccount).setValue(contas.fieldByName("id_lalur_contas_parteb").value());
  AtualizaSaldosParteB();
}

void TF_Detalhes_ParteB::B_CodPadraoParteBClick() {
  auto* search = ui::moduleObject<framework::TF_PesquisaGlobal5>(application());
  // There is nothing to fill without the search module or a row in edit or insert.
  if (search == nullptr || !editing(entrada())) return;
  try {
    const std::int64_t apuracao = linha_.M_Linha.idApuracaoContabil;
    const std::int64_t linha = linha_.idLinha();
    const std::int64_t chave = idEntrada();
    const std::string tributo(book_.tributo);
    db::Value chosen;
    {
      // The money format is applied to the search's "Saldo Inicial" column only within this block,
      // around the Open call.
      const SearchColumnFormat money(search->Query, "Saldo Inicial", kMoney);
      chosen = search->Open(db::sqlText({"SELECT b.CODIGO_CONTA AS \"Código\", b.DESCRICAO AS \"Descrição\","
                                  " b.SALDO_INICIAL AS \"Saldo Inicial\" ",
                                  contasLivres(false), " ORDER BY b.CODIGO_CONTA"}),
                            {{"apuracao", apuracao}, {"tributo", tributo}, {"linha", linha}, {"chave", chave}}, 1, 2,
                            3, framework::pgWordSearch);
    }
    // A null result means the search closed without a pick.
    if (chosen.isNull()) return;
    entrada().fieldByName("CODIGO_CONTA").setValue(chosen.asText());
    // A picked code is validated by the same path as a typed one.
    edtCodigoExit();
  } catch (const ui::HostFailure&) {
    throw;
  } catch (...) {
    // the pick is left as it is, as the window always did
  }
}

void TF_Detalhes_ParteB::B_GravaClick() {
  // Pending exit handlers run first, so a code still in the edit is validated before saving.
  ExecutaOnExit();
  AtualizaSaldosParteB();
  // Focus moves to the value before the checks, so a missing value or type leaves the user there.
  if (edtValorLancamento.canFocus()) edtValorLancamento.setFocus();
  if (entrada().fieldByName("VALOR").isNull())
    throw std::runtime_error(i18n::translatedText(*this, kSemValor));
  if (entrada().fieldByName("TIPO").asString().empty())
    throw std::runtime_error(i18n::translatedText(*this, kSemTipo));
  Grava();
  close();
}

}  // namespace apuracao::assessment
