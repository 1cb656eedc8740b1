// Block L of the ECF: per L030 period the balance sheet on the referential
// chart (L100), the inventory valuation (L200), the cost composition (L210,
// when the assessment keeps the LALUR and LACS books: every quarter of a
// quarterly assessment, only A12 of an annual one) and the income statement on
// the referential chart (L300), with the block's opening record (L001: no data
// when the whole period has no L100 line) and closing record (L990).
#pragma once

namespace apuracao::sped::ecf {

struct EcfContext;

void writeBlockL(const EcfContext& context);

}  // namespace apuracao::sped::ecf
