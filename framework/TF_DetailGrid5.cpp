/*
 * Carries out the detail window's operations on a list window's dataset. Each public entry point
 * (NovoRegistro, AlteraRegistro, ExcluiRegistro) first points MainTable at the given dataset, so
 * Novo, Altera, Grava and Cancela, which all go through MainTable, must come after one of them.
 * The insert and edit paths read the restrictions, undo any read-only mode and put the row in
 * insert or edit, then run the window modally. However showModal ends, a row left unposted or with
 * pending changes is discarded. Deletion runs under a db::Transaction and discards local changes
 * on any failure before rethrowing.
 */
#include "framework/TF_DetailGrid5.h"

#include <exception>

#include "data/RecordChanges.h"
#include "framework/ControlKinds.h"
#include "framework/EnterKey.h"
#include "framework/RecordSave.h"
#include "framework/Restrictions.h"
#include "platform/i18n/Translation.h"
#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Application.h"

namespace apuracao::framework {
namespace {

// True while the dataset holds an unposted row (Edit or Insert); every other state counts as not
// editing.
bool editing(const db::Dataset& dataset) {
  return dataset.state() == db::DatasetState::Edit || dataset.state() == db::DatasetState::Insert;
}

}  // namespace

// Menu items only forward to their buttons' click, so a derived window that overrides B_NovoClick
// or B_GravaClick changes both the button and the menu path.
TF_DetailGrid5::TF_DetailGrid5(ui::Component& owner, std::string name, db::Connection& connection,
                               std::string className)
    : TF_Global_Form5(owner, std::move(name), std::move(className)), connection_(connection) {
  setKeyPreview(true);
  setMenu(&MainMenu1);
  B_Novo.onClick = [this](ui::Component&) { B_NovoClick(); };
  B_Grava.onClick = [this](ui::Component&) { B_GravaClick(); };
  B_Sair.onClick = [this](ui::Component&) { B_SairClick(); };
  Novo1.onClick = [this](ui::Component&) { B_Novo.click(); };
  Grava1.onClick = [this](ui::Component&) { B_Grava.click(); };
  Sair1.onClick = [this](ui::Component&) { B_Sair.click(); };
}

// Checked access used by Novo, Altera and Grava: it throws db::DbError naming the window when no
// operation has set MainTable yet.
db::Dataset& TF_DetailGrid5::mainTable() const {
  if (MainTable == nullptr) throw db::DbError(name() + ": MainTable is not set");
  return *MainTable;
}

// Called at the start of each insert or edit, so the flags always reflect the restrictions read
// from the connection at that moment.
void TF_DetailGrid5::readRestrictions() {
  const Restrictions restrictions = framework::readRestrictions(connection_);
  NO_Insert = restrictions.noInsert;
  NO_Update = restrictions.noUpdate;
  NO_Delete = restrictions.noDelete;
}

// The flag, not the moved handler, tells whether anything was set aside, because the handler saved
// by enterReadOnlyMode may itself have been empty.
void TF_DetailGrid5::putShowHandlerBack() {
  if (!showHandlerAside_) return;
  onShow = std::move(asideShowHandler_);
  asideShowHandler_ = nullptr;
  showHandlerAside_ = false;
}

// Runs after the modal run on both the normal and the failing path; a dataset that is unset or
// inactive is left alone.
void TF_DetailGrid5::cancelUnsavedRow() {
  if (MainTable == nullptr || !MainTable->isActive()) return;
  if (editing(*MainTable)) MainTable->cancel();
  // Changes still waiting here are those of a save that failed and was not
  // retried (a user without the right to change closes without a question):
  // they must not stay behind in the list.
  if (MainTable->updatesPending()) Cancela();
}

// ---- operations ----

void TF_DetailGrid5::NovoRegistro(db::Dataset& dataset) {
  MainTable = &dataset;
  readRestrictions();
  putShowHandlerBack();
  // Puts back every button, menu item and grid that an earlier read-only mode changed;
  // SaveObjectsNow false keeps FormActivate from entering that mode again.
  SavedObjects.restoreAll();
  SaveObjectsNow = false;
  try {
    Novo();
    showModal();
  } catch (...) {
    // A new row whose defaults failed, or a window that could not run, leaves no row behind.
    cancelUnsavedRow();
    throw;
  }
  cancelUnsavedRow();
}

void TF_DetailGrid5::AlteraRegistro(db::Dataset& dataset) {
  MainTable = &dataset;
  readRestrictions();
  putShowHandlerBack();
  // This only arms read-only mode; FormActivate applies it when the window activates. The row is
  // still in edit, but FormClose never asks to save for a NO_Update user, and cancelUnsavedRow
  // drops the row afterwards.
  SaveObjectsNow = NO_Update;
  try {
    Altera();
    showModal();
  } catch (...) {
    cancelUnsavedRow();
    throw;
  }
  cancelUnsavedRow();
}

void TF_DetailGrid5::ExcluiRegistro(db::Dataset& dataset, bool ask, ui::ModalResult answer) {
  MainTable = &dataset;
  // When ask is false, the caller's answer decides; with the default Yes the row is deleted
  // without a question.
  if (ask)
    answer = application().messageBox(i18n::translatedText(*this, IDS_0), {}, ui::MessageIcon::Confirmation,
                                      ui::MessageButtons::YesNo);
  if (answer != ui::ModalResult::Yes) return;
  try {
    // The guard lives inside the try, so it leaves scope before the catch runs. The transaction
    // commits before commitUpdates, so local changes are marked as sent only after the database
    // has them.
    db::Transaction transaction(connection_);
    dataset.remove();  // the derived window's before-delete check may abandon here
    dataset.applyUpdates();
    // The true argument lets a derived window tell a deletion from a save and do its own work
    // inside the same transaction.
    if (OnCommit) OnCommit(true);
    transaction.commit();
    dataset.commitUpdates();
  } catch (...) {
    Cancela();  // after the guard undid what was sent
    throw;
  }
}

void TF_DetailGrid5::Novo() { mainTable().insert(); }

void TF_DetailGrid5::Altera() { mainTable().edit(); }

void TF_DetailGrid5::Grava() { saveRecord(connection_, mainTable(), OnCommit); }

void TF_DetailGrid5::Cancela() {
  if (MainTable == nullptr || !MainTable->isActive()) return;
  // cancelUpdates drops every pending change of the dataset, not only the current row's; OnCancel
  // runs only when there was an active dataset to cancel.
  MainTable->cancelUpdates();
  if (OnCancel) OnCancel();
}

void TF_DetailGrid5::ExecutaOnExit() {
  ui::Ref<ui::Control> control = focusedControl();
  if (!control) return;
  if (isDataBoundEdit(*control)) {
    // The field's exit checks run once, by hand, after its text went into the record.
    ui::NotifyEvent handler = std::exchange(control->onExit, nullptr);
    try {
      defocus();
      if (handler && control) handler(*control);
    } catch (...) {
      if (control) control->onExit = std::move(handler);
      throw;
    }
    if (control) control->onExit = std::move(handler);
  } else {
    defocus();
  }
  // The focus goes back to the same control when it still exists and can take it.
  if (control && control->canFocus()) control->setFocus();
}

// ---- handlers ----

void TF_DetailGrid5::B_NovoClick() {
  // A failed Grava throws before Novo, so no new row replaces one that was not saved. onShow is
  // tested because read-only mode sets it to null.
  ExecutaOnExit();
  Grava();
  Novo();
  if (onShow) onShow(*this);
}

void TF_DetailGrid5::B_GravaClick() {
  ExecutaOnExit();
  // close runs only when Grava returned, so a failed save leaves the window open.
  Grava();
  close();
}

void TF_DetailGrid5::FormCreate() {
  // Both hooks are reset here, so a derived window must set them after the base FormCreate has
  // run.
  OnCommit = nullptr;
  OnCancel = nullptr;
  // The control that is active at creation becomes the one FormShow focuses on every show.
  FirstTabField = activeControl();
}

void TF_DetailGrid5::FormShow() {
  if (FirstTabField && FirstTabField->canFocus()) FirstTabField->setFocus();
}

void TF_DetailGrid5::FormActivate() {
  if (SaveObjectsNow) enterReadOnlyMode();
}

// Each changed component is recorded with its earlier state and a setter that restores it. B_Sair
// and Sair1 are left alone so the window can still close, and onShow is held aside until
// putShowHandlerBack.
void TF_DetailGrid5::enterReadOnlyMode() {
  showHandlerAside_ = true;
  asideShowHandler_ = std::exchange(onShow, nullptr);
  for (ui::Component* c : components()) {
    if (auto* button = dynamic_cast<ui::ToolButton*>(c); button != nullptr && button != &B_Sair) {
      SavedObjects.save(*button, "TToolButton", button->enabled(),
                        [](ui::Component& o, bool flag) { static_cast<ui::ToolButton&>(o).setEnabled(flag); });
      button->setEnabled(false);
    } else if (auto* item = dynamic_cast<ui::MenuItem*>(c); item != nullptr && item != &Sair1) {
      SavedObjects.save(*item, "TMenuItem", item->enabled(),
                        [](ui::Component& o, bool flag) { static_cast<ui::MenuItem&>(o).setEnabled(flag); });
      item->setEnabled(false);
    } else if (c != nullptr && isDataGrid(*c)) {
      auto& grid = static_cast<ui::Control&>(*c);
      SavedObjects.save(grid, "TDBGrid", grid.readOnly(),
                        [](ui::Component& o, bool flag) { static_cast<ui::Control&>(o).setReadOnly(flag); });
      grid.setReadOnly(true);
    }
  }
  // Clearing the flag makes later activations do nothing, so each state is recorded only once.
  SaveObjectsNow = false;
}

void TF_DetailGrid5::FormClose(ui::CloseAction& action) {
  // There is no question for an unset or inactive dataset, or for a user who cannot update.
  if (MainTable == nullptr || NO_Update || !MainTable->isActive()) return;
  try {
    if (editing(*MainTable)) ExecutaOnExit();
    // With no pending changes and an unchanged current row there is nothing to save, so the window
    // closes without asking.
    if (!MainTable->updatesPending() && !data::RegistroAlterado(MainTable)) return;
    const ui::ModalResult answer = application().messageBox(
        i18n::translatedText(*this, IDS_1), {}, ui::MessageIcon::Confirmation, ui::MessageButtons::YesNoCancel);
    if (answer == ui::ModalResult::Yes) Grava();
    else if (answer == ui::ModalResult::No) Cancela();
    else action = ui::CloseAction::None;
  } catch (const ui::HostFailure&) {
    // A ui::HostFailure goes on to the caller unchanged instead of becoming a message.
    throw;
  } catch (...) {
    // A save that failed (or a field that refused its value) keeps the window
    // open on the user's values; the failure is shown as any other.
    action = ui::CloseAction::None;
    application().handleException(std::current_exception());
  }
}

// Memos are included here, unlike the list window, which passes no options.
void TF_DetailGrid5::FormKeyPress(char32_t& key) { moveOnEnter(*this, key, {.memos = true}); }

}  // namespace apuracao::framework
