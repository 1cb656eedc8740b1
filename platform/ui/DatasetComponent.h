// A dataset as a component of a form or data module (`MainTable`, `Q_Empresa`):
// named, owned, destroyed with its owner. The dataset itself is a member.
#pragma once

#include <string>

#include "platform/db/Dataset.h"
#include "platform/ui/Component.h"

namespace apuracao::ui {

class DatasetComponent : public Component {
 public:
  DatasetComponent(Component& owner, std::string name, db::Connection& connection)
      : Component(&owner, name), dataset(connection) {
    dataset.name = std::move(name);
  }
  // An in-memory dataset (defineField, openEmpty).
  DatasetComponent(Component& owner, std::string name) : Component(&owner, name) { dataset.name = std::move(name); }

  db::Dataset dataset;
};

}  // namespace apuracao::ui
