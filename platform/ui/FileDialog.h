// Open, save and folder dialogs as components of a form (`opnTermo`); the
// form's host shows them.
#pragma once

#include <string>

#include "platform/ui/Component.h"
#include "platform/ui/UiHost.h"

namespace apuracao::ui {

class FileDialog : public Component {
 public:
  FileDialog(Component& owner, std::string name, DialogKind kind = DialogKind::Open);
  [[nodiscard]] DialogKind kind() const { return request_.kind; }
  [[nodiscard]] const std::string& title() const { return request_.title; }
  void setTitle(std::string title) { request_.title = std::move(title); }
  [[nodiscard]] const std::string& filter() const { return request_.filter; }
  void setFilter(std::string filter) { request_.filter = std::move(filter); }
  void setInitialDir(std::string dir) { request_.initialDir = std::move(dir); }
  void setDefaultExt(std::string ext) { request_.defaultExt = std::move(ext); }
  // The chosen path after execute() returned true; the initial file before.
  [[nodiscard]] const std::string& fileName() const { return request_.initialFile; }
  void setFileName(std::string fileName) { request_.initialFile = std::move(fileName); }

  // Shows the dialog; true when the user chose a path.
  bool execute();

  std::vector<std::string> texts() const override { return {request_.title, request_.filter}; }
  void setTexts(const std::vector<std::string>& texts) override;

 private:
  FileDialogRequest request_;
};

}  // namespace apuracao::ui
