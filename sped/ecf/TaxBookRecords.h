// Block M of the ECF, the LALUR and LACS books (GeraLalurLacs): M001, the part
// B accounts (M010), the M030 periods and, when the assessment keeps the books
// (FORMA_TRIB_PER "R" or "E"), per period the part A lines of each book whose
// dates are the period's (M300 for IRPJ, M350 for CSLL, in the order of
// TaxBookLineOrder.h), each followed by its part B entries (M305/M355) and,
// when it has account links, its accounts (M310/M360) each with its entries
// (M312/M362); then M990.
//
// Every line is a query row written with an explicit number of columns (the
// fields the layout has), and counts in the run's totals like any other.
// IND_RELACAO says which links a line has: 1 part B only, 2 accounts only,
// 3 both, 4 none.
#pragma once

namespace apuracao::sped::ecf {

struct EcfContext;

void GeraLalurLacs(const EcfContext& context);

}  // namespace apuracao::sped::ecf
