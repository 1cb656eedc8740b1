// The account search of a part A line ("B_AddClick" of the line window): the
// book's statement (Q_SQLPesquisa for LALUR, qr_pesquisaConta1 for LACS) in
// the search dialog, restricted to result accounts (classification from "3")
// except for the lines that relate equity accounts (166.03, 340.04). Values
// reach the statements as bound parameters, never as statement text.
#pragma once

#include <cstdint>
#include <string>

#include "assessment/TaxBook.h"
#include "platform/db/Date.h"

namespace apuracao::db {
class Connection;
}
namespace apuracao::framework {
class TF_PesquisaGlobal5;
}

namespace apuracao::assessment {

struct AccountSearch {
  const TaxBook& book;
  std::int64_t codigoEmpresa = 0;
  std::string codigoLancamento;  // the line's CODIGO_LANCAMENTO
  db::Date dataInicial;
  db::Date dataFinal;
};

// The statement texts with their markers, before RegraRelacionamentoPatrimonial.
std::string contaSearchLalur();  // Q_SQLPesquisa: parameters DATA_INICIAL, DATA_FINAL, CODIGO_EMPRESA
std::string contaSearchLacs();   // qr_pesquisaConta1: data_inicial, data_final, VISUALIZA_MATRIZ, P_CODIGO_EMPRESA

// Shows the search; the picked account's CODIGO_CONTA_CONTABIL, or 0 when nothing (or a
// synthetic LACS row) was picked. The dialog's own query handling is given back afterwards.
std::int64_t PesquisaContaLinha(db::Connection& connection, framework::TF_PesquisaGlobal5& search,
                                const AccountSearch& request);

}  // namespace apuracao::assessment
