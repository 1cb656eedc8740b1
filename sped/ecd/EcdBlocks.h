// The blocks of an ECD file in their order, as the context's layout has them:
// 0, I, J, K (for a consolidated bookkeeping) and 9.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace apuracao::db {
class Connection;
}

namespace apuracao::sped::ecd {

struct EcdContext;

// The physical lines the substitution pass looks at (0: not written).
struct EcdPlaceholderLines {
  std::int64_t i030 = 0;
  std::int64_t j900 = 0;
  std::int64_t i990 = 0;
  std::int64_t lines9900 = 0;  // the count of 9900 lines, for a substitution by hand
};

// Writes every block, block 9 included. `readers` (RecordGroups.h) read the
// run's snapshot for the record groups written meanwhile, into group files in
// `folder`.
EcdPlaceholderLines writeEcdBlocks(const EcdContext& context, std::span<db::Connection* const> readers,
                                   const std::filesystem::path& folder);

}  // namespace apuracao::sped::ecd
