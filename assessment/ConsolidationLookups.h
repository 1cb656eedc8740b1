// Look-ups shared by the consolidation windows: the head companies a
// consolidation may name and the active accounts of a company's chart, each
// as a check of a typed code and as a statement for the search dialog.
//
// A head company is one that no non-affiliated branch row of another company
// names as its branch.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace apuracao::db {
class Connection;
}

namespace apuracao::assessment {

struct HeadCompany {
  std::string razaoSocial;
  std::string cgc;  // the formatted CNPJ, at most 20 characters
};

std::optional<HeadCompany> findHeadCompany(db::Connection& connection, std::int64_t code);

// Columns "Codigo Empresa" (returned), "Empresa" (code - name) and "Razão Social";
// `excluded`, when given, is left out.
std::string headCompanySearch(std::optional<std::int64_t> excluded = std::nullopt);

struct ChartAccount {
  std::int64_t id = 0;  // CODIGO_CONTA_CONTABIL
  std::string descricao;
  bool synthetic = false;
};

// The active account numbered `conta` in the company's chart.
std::optional<ChartAccount> findActiveAccount(db::Connection& connection, std::int64_t company, std::int64_t conta);

// Columns "Conta" (returned), "Descrição" and "Classificação", by classification.
std::string activeAccountSearch(std::int64_t company);

}  // namespace apuracao::assessment
