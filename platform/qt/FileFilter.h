// The toolkit's file-dialog filters ("Excel XLSX (*.xlsx)|*.XLSX|Excel XLS
// (*.xls)|*.XLS": description and pattern pairs) in Qt's form ("Excel XLSX
// (*.XLSX *.xlsx)"), one entry per pair. Patterns match in either case, as
// they did on the desktop the module was written for.
#pragma once

#include <QStringList>

#include <string_view>

namespace apuracao::qt {

QStringList qtFileFilters(std::string_view toolkitFilter);

}  // namespace apuracao::qt
