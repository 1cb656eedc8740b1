// Block Y of the ECF: the partners of the assessment (Y600), with the
// block's opening (Y001: no data without a partner) and closing records.
#pragma once

namespace apuracao::sped::ecf {

struct EcfContext;

void writeBlockY(const EcfContext& context);

}  // namespace apuracao::sped::ecf
