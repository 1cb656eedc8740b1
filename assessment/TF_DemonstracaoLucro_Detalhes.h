// The detail window of one part A line of a tax book in one period
// ("Detalhes Demonstração do Lucro Real" for LALUR, "Detalhes Demonstração da
// Base de Cálculo da CSLL" for LACS; windows TF_Lalur_DemonstracaoLucro_Detalhes
// and TF_Lacs_DemonstracaoLucro_Detalhes): the line's value and history, and
// its links to part B entries, accounting accounts and their entries, from
// which its value is derived again whenever they change.
//
// It edits the current row of the assessment detail window's line query
// (Q_AtualizaM300 / Q_AtualizaM350), opened in change mode on it.
#pragma once

#include <cstdint>
#include <string>

#include "assessment/TaxBook.h"
#include "framework/TF_DetailGrid5.h"
#include "platform/ui/DataSource.h"

namespace apuracao::assessment {

// What the line window needs of the assessment; set by the detail window before showing it.
struct TaxBookLine {
  std::int64_t idApuracaoContabil = 0;
  std::int64_t codigoEmpresa = 0;
  // The page index of the active quarter (0 to 3; 0 for an annual assessment): M_Trimestre.
  int trimestre = 0;
};

class TF_DemonstracaoLucro_Detalhes : public framework::TF_DetailGrid5 {
 public:
  // `line`: the detail window's line query (one row of the book's period table joined with its
  // catalogue line: the period key, ID_APURACAO_CONTABIL, DATA_INICIAL, DATA_FINAL, the catalogue
  // key, VALOR, HISTORICO, CODIGO_LANCAMENTO, DESCRICAO_LANCAMENTO).
  TF_DemonstracaoLucro_Detalhes(ui::Component& owner, std::string name, db::Connection& connection,
                                const TaxBook& book, ui::DataSource& line);

  [[nodiscard]] const TaxBook& book() const { return book_; }

  TaxBookLine M_Linha;

 private:
  const TaxBook& book_;
  ui::DataSource& line_;
};

}  // namespace apuracao::assessment
