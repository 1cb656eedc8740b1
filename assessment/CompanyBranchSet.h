// The company branch set of the part A line statements: items without branch
// (or 0), and items of a standard active branch of the company itself or of an
// affiliate pointing to it. A condition on `i.ID_FILIAL` for the company in
// the parameter :empresa.
#pragma once

namespace apuracao::assessment {

inline constexpr const char* kItemNaEmpresa =
    "(COALESCE(i.ID_FILIAL, 0) = 0 OR i.ID_FILIAL IN ("
    " SELECT f.ID_FILIAL FROM FILIAL f WHERE f.PADRAO = 1 AND f.ATIVO = 1"
    "    AND ((f.CODIGO_EMPRESA = :empresa AND f.COLIGADA = 0)"
    "      OR (f.CODIGO_EMPRESA_FILIAL = :empresa AND f.COLIGADA = 1))))";

}  // namespace apuracao::assessment
