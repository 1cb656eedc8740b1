#include "assessment/RelacionamentoPatrimonial.h"

#include "data/TextCase.h"

namespace apuracao::assessment {

std::string RegraRelacionamentoPatrimonial(std::string_view sql, std::string_view codigoLancamento,
                                           std::string_view inicioMarcador, std::string_view fimMarcador) {
  std::string text(sql);
  if (codigoLancamento != "166.03" && codigoLancamento != "340.04") return text;
  // Upper case keeps every character's length, so positions in it are positions in the text.
  std::string upper = data::upperText(text);
  const std::string inicio = data::upperText(inicioMarcador);
  const std::string fim = data::upperText(fimMarcador);
  while (true) {
    const std::size_t start = upper.find(inicio);
    const std::size_t end = upper.find(fim);
    // The loop stops once either marker is missing or the first end marker comes before the first
    // start marker, even if a later marked piece follows.
    if (start == std::string::npos || end == std::string::npos || end <= start) break;
    const std::size_t length = end + fim.size() - start;
    text.erase(start, length);
    upper.erase(start, length);
  }
  return text;
}

}  // namespace apuracao::assessment
