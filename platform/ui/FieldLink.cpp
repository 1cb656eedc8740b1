/*
 * Binds a control to one field, looked up by name on each call through a data source; relink()
 * registers two callbacks with the source, one that makes the control redisplay and one that asks
 * it to write pending input.
 */
#include "platform/ui/FieldLink.h"

namespace apuracao::ui {

FieldLink::FieldLink(std::function<void(const db::Field*)> refresh, std::function<void()> update)
    : refresh_(std::move(refresh)), update_(std::move(update)) {}

void FieldLink::setDataSource(DataSource* source) {
  // Setting the same source again keeps the existing link and skips the refresh.
  if (source == source_.get()) return;
  source_ = source;
  relink();
}

void FieldLink::setFieldName(std::string name) {
  if (name == fieldName_) return;
  fieldName_ = std::move(name);
  refresh_(nullptr);
}

void FieldLink::relink() {
  handle_.reset();
  if (DataSource* source = source_.get()) {
    handle_ = source->link(
        [this](db::DatasetEvent event, const db::Field* changed) {
          // A state change (post, cancel) also drops text typed but not written.
          refresh_(event == db::DatasetEvent::FieldChanged ? changed : nullptr);
        },
        [this] {
          if (update_) update_();
        });
  }
  refresh_(nullptr);
}

db::Field* FieldLink::field() const {
  DataSource* source = source_.get();
  if (source == nullptr || !source->active() || fieldName_.empty()) return nullptr;
  return source->dataset()->findField(fieldName_);
}

bool FieldLink::startEdit() {
  db::Field* f = field();
  if (f == nullptr || f->readOnly) return false;
  return source_->edit();
}

}  // namespace apuracao::ui
