// A minimal list and detail pair over a small partners table, built the way
// the module's screens build theirs: the list window owns the dataset and its
// update statements, the detail window edits the list's current row through
// data-bound edits, and the list's buttons call the detail's operations.
#pragma once

#include <string>

#include "data/SessionQueries.h"
#include "framework/TF_DetailGrid5.h"
#include "framework/TF_EntryGrid5.h"
#include "platform/db/Connection.h"
#include "platform/erp/testing/ErpTestDatabase.h"
#include "platform/ui/Application.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/ScriptedHost.h"

namespace apuracao::framework::testing {

// The ERP database with a partners table (a name "PROIBIDO" breaks a
// constraint) and contracts that keep their partner from being deleted.
inline db::Connection partnersDatabase() {
  // SEQUENCIA comes with the empty ERP database. SQ_PARCEIRO is added here so that new partners
  // draw their keys from it.
  db::Connection connection = erp::testing::emptyErpDatabase();
  connection.execute(R"sql(
    CREATE TABLE PARCEIRO (
      ID_PARCEIRO INTEGER NOT NULL PRIMARY KEY,
      NOME VARCHAR(60) NOT NULL CHECK (NOME <> 'PROIBIDO'),
      CIDADE VARCHAR(40),
      DATA_CADASTRO DATE);
    CREATE TABLE CONTRATO (
      ID_CONTRATO INTEGER NOT NULL PRIMARY KEY,
      ID_PARCEIRO INTEGER NOT NULL REFERENCES PARCEIRO (ID_PARCEIRO));
    INSERT INTO SEQUENCIA (NOME, ULTIMO_VALOR) VALUES ('SQ_PARCEIRO', 100);
  )sql");
  return connection;
}

inline void restrictUser(db::Connection& connection, bool noInsert, bool noUpdate, bool noDelete) {
  // An upsert on USUARIO, so calling it again replaces the current user's three flags instead of
  // failing. Each bool is written as 0 or 1.
  connection.execute("INSERT INTO USUARIO_PERMISSAO (USUARIO, NO_INSERT, NO_UPDATE, NO_DELETE) VALUES ('" +
                     data::UsuarioAtual(connection) + "', " + std::to_string(int{noInsert}) + ", " +
                     std::to_string(int{noUpdate}) + ", " + std::to_string(int{noDelete}) +
                     ") ON CONFLICT (USUARIO) DO UPDATE SET NO_INSERT = excluded.NO_INSERT,"
                     " NO_UPDATE = excluded.NO_UPDATE, NO_DELETE = excluded.NO_DELETE");
}

class TF_ParceiroDetalhe : public TF_DetailGrid5 {
 public:
  // The edits and the grid are bound to the list's data source, so they edit the list's current
  // row. That source must outlive this window.
  TF_ParceiroDetalhe(ui::Component& owner, std::string name, db::Connection& connection, ui::DataSource& source)
      : TF_DetailGrid5(owner, std::move(name), connection, "TF_ParceiroDetalhe") {
    for (ui::DBEdit* edit : {&edtNome, &edtCidade}) {
      edit->setParent(this);
      edit->setDataSource(&source);
    }
    edtNome.setDataField("NOME");
    edtCidade.setDataField("CIDADE");
    // memObservacao gets no data source and is not bound to any field.
    memObservacao.setParent(this);
    grdParceiros.setParent(this);
    grdParceiros.setDataSource(&source);
    setActiveControl(&edtNome);
  }

  ui::DBEdit& edtNome{create<ui::DBEdit>("edtNome")};
  ui::DBEdit& edtCidade{create<ui::DBEdit>("edtCidade")};
  ui::Memo& memObservacao{create<ui::Memo>("memObservacao")};
  ui::DataGrid& grdParceiros{create<ui::DataGrid>("grdParceiros")};
};

class TF_Parceiros : public TF_EntryGrid5 {
 public:
  TF_Parceiros(ui::Component& owner, std::string name, db::Connection& connection)
      : TF_EntryGrid5(owner, std::move(name), connection, "TF_Parceiros") {
    // The dataset's statement is kept as lines, with ORDER BY on its own line.
    MainTable.sql.assign({"SELECT ID_PARCEIRO, NOME, CIDADE FROM PARCEIRO", "ORDER BY ID_PARCEIRO"});
    MainTable.insertSql.assign(
        {"INSERT INTO PARCEIRO (ID_PARCEIRO, NOME, CIDADE) VALUES (:ID_PARCEIRO, :NOME, :CIDADE)"});
    // OLD_ID_PARCEIRO is the key as it was before the edit, so the row is found even when the key
    // field changes.
    MainTable.modifySql.assign(
        {"UPDATE PARCEIRO SET NOME = :NOME, CIDADE = :CIDADE WHERE ID_PARCEIRO = :OLD_ID_PARCEIRO"});
    MainTable.deleteSql.assign({"DELETE FROM PARCEIRO WHERE ID_PARCEIRO = :OLD_ID_PARCEIRO"});
    MainTable.keyFields = {"ID_PARCEIRO"};
    // insertSql needs ID_PARCEIRO, so each new record takes its key from SQ_PARCEIRO.
    MainTable.onNewRecord = [this](db::Dataset& d) {
      d.fieldByName("ID_PARCEIRO").setValue(data::ProximoSequencial(this->connection(), "SQ_PARCEIRO"));
    };
    cxGridParceiros.setParent(this);
    // The list grid is read-only: rows change only through the detail window's operations.
    cxGridParceiros.setReadOnly(true);
    cxGridParceiros.setDataSource(&DS_MainTable);
  }

  ui::DataGrid& cxGridParceiros{create<ui::DataGrid>("cxGridParceiros")};
  ui::Ref<TF_ParceiroDetalhe> detalhe;

  void FormShow() override {
    TF_EntryGrid5::FormShow();
    // The detail is created on the first show only, and later shows reuse it.
    if (!detalhe)
      detalhe = &application().create<TF_ParceiroDetalhe>("F_ParceiroDetalhe", connection(), DS_MainTable);
  }
  void FormDestroy() override {
    TF_EntryGrid5::FormDestroy();
    // The detail was created by the application, so it is destroyed through the application.
    if (detalhe) application().destroyComponent(*detalhe);
  }
  // detalhe is set only in FormShow, so these buttons rely on the form having been shown.
  void B_NovoClick() override { detalhe->NovoRegistro(MainTable); }
  void B_AlteraClick() override { detalhe->AlteraRegistro(MainTable); }
  void B_ExcluiClick() override { detalhe->ExcluiRegistro(MainTable, true); }
};

}  // namespace apuracao::framework::testing
