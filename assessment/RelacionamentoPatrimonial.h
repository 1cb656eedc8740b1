// RegraRelacionamentoPatrimonial: the part A account searches of lines
// 166.03 and 340.04 drop the parts of their statement text that callers mark
// with a start and an end marker; every other line keeps the text as it is.
#pragma once

#include <string>
#include <string_view>

namespace apuracao::assessment {

// For "166.03" and "340.04": while the first start marker (any case) is found
// and the first end marker lies after it, cut from the start marker through the
// end marker. Other codes: the text unchanged.
std::string RegraRelacionamentoPatrimonial(std::string_view sql, std::string_view codigoLancamento,
                                           std::string_view inicioMarcador, std::string_view fimMarcador);

}  // namespace apuracao::assessment
