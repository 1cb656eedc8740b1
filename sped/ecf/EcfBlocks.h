// The blocks of an ECF file in their order, as the context's layout has
// them: 0, J, K, L, M, V, W, Y and 9.
#pragma once

#include <cstdint>

namespace apuracao::sped::ecf {

struct EcfContext;

// Writes every block, block 9 included; returns the number of 9900 lines.
std::int64_t writeEcfBlocks(const EcfContext& context);

}  // namespace apuracao::sped::ecf
