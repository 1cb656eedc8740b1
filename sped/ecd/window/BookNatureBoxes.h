// The twelve "Natureza do Livro" boxes follow the company's book type
// (FORMA_ESCRITURACAO_SPED):
//   "G"        every box unchecked and disabled (the book has no nature record)
//   "R", "B"   boxes 1 to 10 enabled; 11 and 12 unchecked and disabled
//   "A", "Z"   boxes 1 to 10 unchecked and disabled; 11 and 12 enabled
//   other      the boxes stay as they are
#pragma once

#include <array>
#include <string_view>

namespace apuracao::ui {
class CheckBox;
}

namespace apuracao::sped::ecd {

void applyBookType(std::string_view bookType, const std::array<ui::CheckBox*, 12>& boxes);

}  // namespace apuracao::sped::ecd
