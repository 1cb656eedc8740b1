// The generator window of each ECD layout, by the class name the module's
// windows carry: `TF_exportacaoECD` (layout 1.00), `TF_ExportacaoECD_30` to
// `TF_ExportacaoECD_90`. Each is the one generator window over its layout's
// description; what differs is the description's, never the window's.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

#include "sped/ecd/window/EcdGeneratorWindow.h"

namespace apuracao::sped::ecd {

// A layout's version text as a template argument ("9.00").
template <std::size_t N>
struct EcdVersionText {
  char text[N]{};
  constexpr EcdVersionText(const char (&version)[N]) { std::copy_n(version, N, text); }  // NOLINT: implicit by design
};

template <EcdVersionText Version>
class EcdLayoutWindow : public EcdGeneratorWindow {
 public:
  EcdLayoutWindow(ui::Component& owner, std::string name, db::Connection& dataBase,
                  framework::TF_PesquisaGlobal5& search)
      : EcdGeneratorWindow(owner, std::move(name), dataBase, search, ecdLayout(Version.text)) {}
};

using TF_exportacaoECD = EcdLayoutWindow<"1.00">;
using TF_ExportacaoECD_30 = EcdLayoutWindow<"3.00">;
using TF_ExportacaoECD_40 = EcdLayoutWindow<"4.00">;
using TF_ExportacaoECD_50 = EcdLayoutWindow<"5.00">;
using TF_ExportacaoECD_60 = EcdLayoutWindow<"6.00">;
using TF_ExportacaoECD_70 = EcdLayoutWindow<"7.00">;
using TF_ExportacaoECD_80 = EcdLayoutWindow<"8.00">;
using TF_ExportacaoECD_90 = EcdLayoutWindow<"9.00">;

}  // namespace apuracao::sped::ecd
