/*
 * Picks the CSLL rate group's caption, items, values, layout and default from the start year, and
 * copies a picked set onto a label and radio group.
 */
#include "assessment/CsllRateChoice.h"

#include "platform/ui/Buttons.h"
#include "platform/ui/Lists.h"

namespace apuracao::assessment {

CsllRateChoice csllRateChoice(int startYear, int firstYearOf15) {
  // Checked before the 2015 case: year 2019 takes this set under threshold 2019 but the 17% set
  // under 2020.
  if (startYear >= firstYearOf15)
    return {"PJ Sujeita à Alíquota da CSLL de 9% ou 15% ou 20%", {"9%", "15%", "20%"}, {"1", "4", "3"}, 3, 159, "1"};
  if (startYear >= 2015)
    return {"PJ Sujeita à Alíquota da CSLL de 9% ou 17% ou 20%", {"9%", "17%", "20%"}, {"1", "2", "3"}, 3, 159, "2"};
  return {"PJ Sujeita à Alíquota da CSLL de 15%", {"Sim", "Não"}, {"S", "N"}, 2, 114, "N"};
}

void applyCsllRateChoice(const CsllRateChoice& choice, ui::Label& label, ui::RadioGroup& group) {
  label.setCaption(choice.label);
  group.setItems(choice.items, choice.values);
  group.setColumns(choice.columns);
  group.setWidth(choice.width);
}

}  // namespace apuracao::assessment
