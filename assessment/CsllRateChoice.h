// The CSLL rate group of the detail window (`lblCSLL`, `cxDBRadioCSLL`): its
// caption, items and stored values follow the year of the assessment's start.
//
// The list window prepares the group before opening an existing assessment
// with 2019 as the first year of the 9/15/20 % set; the detail window, when
// the start date changes, with 2020 (and also sets the new default).
#pragma once

#include <string>
#include <vector>

namespace apuracao::ui {
class Label;
class RadioGroup;
}  // namespace apuracao::ui

namespace apuracao::assessment {

struct CsllRateChoice {
  std::string label;
  std::vector<std::string> items;
  std::vector<std::string> values;
  int columns = 0;
  int width = 0;
  std::string newValue;  // the default a changed start date sets
};

inline constexpr int kListFirstYearOf15 = 2019;
inline constexpr int kDetailFirstYearOf15 = 2020;

CsllRateChoice csllRateChoice(int startYear, int firstYearOf15 = kListFirstYearOf15);

// Gives the label and the radio group the choice of that year.
void applyCsllRateChoice(const CsllRateChoice& choice, ui::Label& label, ui::RadioGroup& group);

}  // namespace apuracao::assessment
