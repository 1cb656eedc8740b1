#include "data/RecordChanges.h"

#include "platform/db/Dataset.h"

namespace apuracao::data {

bool RegistroAlterado(const db::Dataset* dataset) {
  if (dataset == nullptr || !dataset->isActive()) return false;
  const db::DatasetState state = dataset->state();
  // A record being inserted into an empty dataset is the one record there is.
  if (dataset->isEmpty() && state != db::DatasetState::Insert) return false;
  for (std::size_t i = 0; i < dataset->fieldCount(); ++i) {
    const db::Field& field = dataset->field(i);
    if (field.isBlobOrMemo() && field.modified()) return true;
    if (state == db::DatasetState::Edit && field.value().asText() != field.oldValue().asText()) return true;
    if (state == db::DatasetState::Insert && !field.isNull()) return true;
  }
  return false;
}

}  // namespace apuracao::data
