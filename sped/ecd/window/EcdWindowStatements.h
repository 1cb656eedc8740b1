// The statements of the ECD window: its company list, the branches of the
// chosen company, whether a company is an affiliate, and the list of the
// branch search.
#pragma once

#include <cstdint>
#include <string>

namespace apuracao::sped::ecd {

// Q_Empresa: the companies the session's user may see, with their book type.
// Columns CODIGO_EMPRESA, EMPRESA ("(01) name"), FORMA_ESCRITURACAO_SPED.
extern const char* const kCompanyListSql;

// Q_filial, parameter :empresa: the company's affiliate registration (it is a
// COLIGADA branch of another company), its own branches, and the head office
// row with code 0; active rows only, ordered by CODIGO_FILIAL.
extern const char* const kBranchesOfCompanySql;

// One row when the company (:empresa) is registered as an affiliate of another.
extern const char* const kAffiliateCheckSql;

// The branch search's list for a company (0: every company): active,
// non-affiliated branches, columns "Código" and "Razão Social", plus the head
// office row 0 "<Matriz>". The code is an integer, never typed text.
std::string branchSearchSql(std::int64_t company);

}  // namespace apuracao::sped::ecd
