// The ECD run's parameters for the tiny demo company of the ERP test database:
// its whole year, every branch, its closed assessment.
#pragma once

#include <filesystem>

#include "platform/erp/testing/ErpTestDatabase.h"
#include "sped/ecd/EcdParameters.h"

namespace apuracao::sped::ecd::testing {

inline EcdParameters tinyCompanyParameters(const std::filesystem::path& target) {
  EcdParameters p;
  p.company = erp::testing::kTinyCompany;
  p.branchLines = {"0", "1", "2"};
  p.initialDate = db::Date(erp::testing::kTinyYear, 1, 1);
  p.finalDate = db::Date(erp::testing::kTinyYear, 12, 31);
  p.orderNumber = "1";
  p.targetPath = target.string();
  p.assessmentId = 1;
  return p;
}

}  // namespace apuracao::sped::ecd::testing
