#include "assessment/TF_DemonstracaoLucro_Detalhes.h"

#include <utility>

namespace apuracao::assessment {

TF_DemonstracaoLucro_Detalhes::TF_DemonstracaoLucro_Detalhes(ui::Component& owner, std::string name,
                                                             db::Connection& connection, const TaxBook& book,
                                                             ui::DataSource& line)
    : TF_DetailGrid5(owner, std::move(name), connection,
                     book.kind == TaxBookKind::Lalur ? "TF_Lalur_DemonstracaoLucro_Detalhes"
                                                     : "TF_Lacs_DemonstracaoLucro_Detalhes"),
      book_(book),
      line_(line) {
  setCaption(book.kind == TaxBookKind::Lalur ? "Detalhes Demonstração do Lucro Real"
                                             : "Detalhes Demonstração da Base de Cálculo da CSLL");
}

}  // namespace apuracao::assessment
