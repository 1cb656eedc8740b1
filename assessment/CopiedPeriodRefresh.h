// What a tax book's period needs after a parametrization was copied into it:
// accounting accounts that arrived without entry links (copied from a period
// of other dates) link the entries of this period and take their movement,
// each line with links takes its derived value, and the period's computed
// lines follow. Runs inside the copy's transaction.
#pragma once

#include "assessment/TF_Copiar_Parametrizacao.h"
#include "assessment/TaxBook.h"

namespace apuracao::db {
class Connection;
}

namespace apuracao::assessment {

void AtualizaPeriodoCopiado(db::Connection& connection, const TaxBook& book, const CopyDestination& destino);

}  // namespace apuracao::assessment
