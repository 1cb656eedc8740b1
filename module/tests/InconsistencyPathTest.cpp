// The "CTB_ONLINE" path: the database records the failed posting's
// inconsistencies, the window lists them (only when there are any), and the
// table is emptied whatever happened.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "module/TF_ProcessarContabilizacaoInconsistencia.h"
#include "module/tests/ModuleFixture.h"
#include "platform/db/Transaction.h"
#include "platform/ui/User.h"

namespace apuracao::module::testing {
namespace {

class InconsistencyPath : public ModuleFixture {
 protected:
  // Company 7 becomes the session's company and the server's date is fixed, so the window's texts
  // are known: 'COMÉRCIO EXEMPLO LTDA' and '10/06/2024 a 10/06/2024'.
  void SetUp() override {
    hostSession.execute(
        "INSERT INTO EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (7, 'Comércio Exemplo Ltda')");
    hostSession.call("KORVA.PKG_KORVA.SET_EMPRESA", {7});
    setServerClock(db::DateTime(db::Date(2024, 6, 10), 9, 30, 0));
    module.DBSync(hostSession.handle());
    window = &module.application().create<ui::Form>("F_Lancamento");
    button = &window->add<ui::Button>("B_Contabiliza", "Contabiliza");
    window->show();
  }

  // A posting that finds inconsistencies, records them and fails; its transaction is rolled back.
  void failedPosting(const std::vector<std::vector<db::Value>>& inconsistencies) {
    // The rows are recorded inside a posting transaction that is never committed, yet the tests
    // expect them listed; the failure's text carries the marker in upper case.
    button->onClick = [this, inconsistencies](ui::Component&) {
      {
        db::Transaction posting(hostSession);  // not committed: rolled back
        for (const auto& row : inconsistencies)
          hostSession.call("KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.REGISTRA_INCONSISTENCIA", row);
      }
      throw std::runtime_error("ORA-20001: CTB_ONLINE - lançamento contábil inconsistente");
    };
    ui::user::click(*button);
  }

  ui::Form* window = nullptr;
  ui::Button* button = nullptr;
};

TEST_F(InconsistencyPath, ListsTheRowsOnceAndEmptiesTheTable) {
  const std::string longText(300, 'x');
  std::vector<std::string> captions, cells;
  std::string footer, empresa, periodo;
  // Everything is read while the window is modal, because the window is released as soon as the
  // path ends.
  host.onModal("TF_ProcessarContabilizacaoInconsistencia", [&](ui::Form& form) {
    auto& w = dynamic_cast<TF_ProcessarContabilizacaoInconsistencia&>(form);
    EXPECT_EQ(w.caption(), "Inconsistências Contábeis");
    ui::DataGrid& grid = w.cxGridInconsistencia;
    for (std::size_t c = 0; c < grid.columnCount(); ++c) captions.push_back(grid.columnCaption(c));
    for (std::size_t r = 0; r < grid.rowCount(); ++r)
      for (std::size_t c : {1u, 3u, 5u}) cells.push_back(grid.cellText(r, c).substr(0, 260));
    footer = w.lblTotalEmpresa.caption();
    empresa = w.sEmpresaContabil;
    periodo = w.sPeriodoContabil;
    ui::user::click(w.B_Imprime);
    ui::user::click(w.B_Sair);
  });

  // Sorting by DATA and then ESPECIE puts L-1 (01/06) first, then on 05/06 'DUP' before 'NF', so
  // the long text ends up in the last row.
  failedPosting({{7, db::Date(2024, 6, 5), "L-2", "NF", "123", longText},
                 {7, db::Date(2024, 6, 1), "L-1", "REC", "9", "conta inativa"},
                 {7, db::Date(2024, 6, 5), "L-3", "DUP", "55", "sem histórico"}});

  EXPECT_EQ(captions, (std::vector<std::string>{"Empresa", "Data", "Chave", "Espécie", "Documento", "Descrição"}));
  EXPECT_EQ(cells, (std::vector<std::string>{"01/06/2024", "REC", "conta inativa", "05/06/2024", "DUP",
                                             "sem histórico", "05/06/2024", "NF", std::string(250, 'x')}));
  EXPECT_EQ(footer, "Total:3");
  EXPECT_EQ(empresa, "COMÉRCIO EXEMPLO LTDA");
  EXPECT_EQ(periodo, "10/06/2024 a 10/06/2024");
  // B_Imprime produced exactly one report through the host.
  ASSERT_EQ(host.reports().size(), 1u);
  const ui::Report& report = host.reports().front();
  EXPECT_EQ(report.title.substr(0, report.title.find('\n')), "Relação Inconsistências Contabilização");
  EXPECT_NE(report.title.find("\nEmpresa: COMÉRCIO EXEMPLO LTDA\nPeríodo: 10/06/2024 a 10/06/2024\nEmissão: "),
            std::string::npos);
  ASSERT_EQ(report.rows.size(), 3u);
  // The report prints DESCRICAO_ERRO in full, all 300 characters, unlike the grid.
  EXPECT_EQ(report.rows[2], (std::vector<std::string>{"7", "05/06/2024", "L-2", "NF", "123", longText}));

  EXPECT_TRUE(host.messages().empty());
  EXPECT_EQ(module.F_Erro()->sMensagemTecnica, "");  // the error dialog is not involved
  EXPECT_EQ(count("SELECT COUNT(*) FROM INCONSISTENCIA_CONTABILIZACAO"), 0);
  // The window is released once it closes.
  EXPECT_EQ(module.application().findComponent("F_ProcessarContabilizacaoInconsistencia"), nullptr);

  failedPosting({});  // the pending list was reset with the table: nothing left to show
  EXPECT_EQ(host.modalForms().size(), 1u);
}

TEST_F(InconsistencyPath, NothingRecordedShowsNothingAndStaleRowsGoToo) {
  // A row left over from earlier, recorded outside any posting.
  hostSession.execute("INSERT INTO INCONSISTENCIA_CONTABILIZACAO (CODIGO_EMPRESA, DESCRICAO_ERRO) VALUES (7, 'x')");
  host.onModal("TF_ProcessarContabilizacaoInconsistencia", [](ui::Form& form) {
    form.setModalResult(ui::ModalResult::Ok);
  });
  failedPosting({});
  // The stale row is listed (it is in the table), then emptied with the rest.
  EXPECT_EQ(host.modalForms().size(), 1u);
  EXPECT_EQ(count("SELECT COUNT(*) FROM INCONSISTENCIA_CONTABILIZACAO"), 0);

  // With the table emptied, the second failure opens no window and shows no message.
  failedPosting({});
  EXPECT_EQ(host.modalForms().size(), 1u);
  EXPECT_TRUE(host.messages().empty());
}

TEST_F(InconsistencyPath, AFailingWindowStillResetsAndThenPassesItsFailureOn) {
  host.onModal("TF_ProcessarContabilizacaoInconsistencia",
               [](ui::Form&) { throw std::runtime_error("the window broke"); });
  // Recorded outside any transaction; the bare 'CTB_ONLINE' text is enough to take the path.
  button->onClick = [this](ui::Component&) {
    hostSession.call("KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.REGISTRA_INCONSISTENCIA",
                     {7, db::Date(2024, 6, 1), "L-1", "REC", "9", "conta inativa"});
    throw std::runtime_error("CTB_ONLINE");
  };
  // The window's failure escapes the click, yet the table was emptied and the window released
  // first.
  EXPECT_THROW(ui::user::click(*button), std::runtime_error);
  EXPECT_EQ(count("SELECT COUNT(*) FROM INCONSISTENCIA_CONTABILIZACAO"), 0);
  EXPECT_EQ(module.application().findComponent("F_ProcessarContabilizacaoInconsistencia"), nullptr);
}

}  // namespace
}  // namespace apuracao::module::testing
