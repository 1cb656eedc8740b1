// An ECF layout version as the one ECF run reads it: its version text (0000
// COD_VER), the generator class that the assessment's dispatch creates, its
// number (a record that came with a later layout is not written; block 9
// keeps layout 11's order), how its tax periods are drawn, and whether its
// generator takes the version as an argument. Record writers that differ by
// a field ask `since(...)` or list the layouts in the field's description.
// A new layout is a description here, never a copy of the writers.
#pragma once

#include <span>
#include <string_view>

namespace apuracao::sped::ecf {

// How K030 (and L030) draw their periods.
enum class EcfPeriodScheme {
  Calendar,       // every quarter, T04 to 31/12; A00 and every month from 01/01 (layouts 1 to 3)
  CalendarToEnd,  // the same up to the period's end month, T04 to the period's end (layout 4)
  Covered,        // the quarters and months the period covers, cut to it (from layout 5)
};

struct EcfLayout {
  std::string_view version;  // "0011"
  int number = 0;            // 11: the order of the layouts, for field gates
  std::string_view generatorClass;
  std::span<const std::string_view> recordList;  // block 9's order of the 9900 lines
  EcfPeriodScheme periods = EcfPeriodScheme::Covered;
  bool monthlyBalancesAlways = false;  // A01 … A12 for every annual assessment, reduction balances or not
  bool takesVersion = false;  // GerarArquivoECF receives the version text (else a literal of 0000)

  [[nodiscard]] bool has(std::string_view record) const;
  [[nodiscard]] bool since(int layoutNumber) const { return number >= layoutNumber; }
};

// The layout of a version text ("0011"); none for one the module has no generator for.
const EcfLayout* findEcfLayout(std::string_view version);

// Every layout the module writes, oldest first.
std::span<const EcfLayout* const> ecfLayouts();

}  // namespace apuracao::sped::ecf
