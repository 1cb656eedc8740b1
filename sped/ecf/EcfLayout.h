// An ECF layout version as the one ECF run reads it: its version text (0000
// COD_VER), the generator class that the assessment's dispatch creates, its
// record list (block 9's order, and which optional records and blocks are
// written), and whether its generator takes the version as an argument.
// Record writers that differ by a field ask `since(...)`. A new layout is a
// description here, never a copy of the writers.
#pragma once

#include <span>
#include <string_view>

namespace apuracao::sped::ecf {

struct EcfLayout {
  std::string_view version;  // "0011"
  int number = 0;            // 11: the order of the layouts, for field gates
  std::string_view generatorClass;
  std::span<const std::string_view> recordList;
  bool takesVersion = false;  // GerarArquivoECF receives the version text (else a literal of 0000)

  [[nodiscard]] bool has(std::string_view record) const;
  [[nodiscard]] bool since(int layoutNumber) const { return number >= layoutNumber; }
};

// The layout of a version text ("0011"); none for one the module has no generator for.
const EcfLayout* findEcfLayout(std::string_view version);

// Every layout the module writes, oldest first.
std::span<const EcfLayout* const> ecfLayouts();

}  // namespace apuracao::sped::ecf
