/*
 * Shows the dialog through the application's host, which gets the whole request: kind, title,
 * filter and paths.
 */
#include "platform/ui/FileDialog.h"

#include "platform/ui/Application.h"

namespace apuracao::ui {

FileDialog::FileDialog(Component& owner, std::string name, DialogKind kind) : Component(&owner, std::move(name)) {
  request_.kind = kind;
}

bool FileDialog::execute() {
  auto chosen = applicationOf(*this).host().fileDialog(request_);
  // On cancel, fileName() keeps the initial file.
  if (!chosen) return false;
  request_.initialFile = *chosen;
  return true;
}

void FileDialog::setTexts(const std::vector<std::string>& texts) {
  // Fewer than two texts change nothing.
  if (texts.size() < 2) return;
  request_.title = texts[0];
  request_.filter = texts[1];
}

}  // namespace apuracao::ui
