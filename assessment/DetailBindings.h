// How the detail window's page units bind their controls to the assessment
// row and fill their look-up lists, written once for every page.
#pragma once

#include <string>

#include "platform/ui/DataSource.h"
#include "platform/ui/DatasetComponent.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/LookupComboBox.h"

namespace apuracao::assessment {

template <class Control>
void bindField(Control& control, ui::DataSource& row, const char* field) {
  control.setDataSource(&row);
  control.setDataField(field);
}

inline void bindList(ui::LookupComboBox& box, ui::DataSource& row, const char* field, ui::DataSource& list,
                     const char* key = "CODIGO", const char* shown = "TEXTO") {
  bindField(box, row, field);
  box.setListSource(&list);
  box.setKeyField(key);
  box.setListField(shown);
}

// A bound text that is shown, never typed: tagged so that the locks of an open
// assessment leave it read-only (see AtivaDesativaCampos).
inline void bindDisplay(ui::DBEdit& edit, ui::DataSource& row, const char* field) {
  bindField(edit, row, field);
  edit.setReadOnly(true);
  edit.setTag(10);
}

// The qualification codes a look-up offers, keyed by ID_ECF_COD_QUALIFICACAO.
inline void selectQualifications(ui::DatasetComponent& query, const char* condition) {
  query.dataset.sql.assign({"SELECT ID_ECF_COD_QUALIFICACAO, CODIGO, DESCRICAO, CODIGO || ' - ' || DESCRICAO TEXTO",
                            "FROM V_ECF_COD_QUALIFICACAO", std::string("WHERE ") + condition, "ORDER BY CODIGO"});
}

}  // namespace apuracao::assessment
