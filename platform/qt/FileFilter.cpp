#include "platform/qt/FileFilter.h"

#include "platform/qt/QtText.h"

namespace apuracao::qt {

QStringList qtFileFilters(std::string_view toolkitFilter) {
  QStringList result;
  const QStringList parts = toQt(toolkitFilter).split(u'|');
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString description = parts[i].trimmed();
    // The description often repeats its patterns in parentheses; Qt reads the
    // patterns from there, so the pair's own patterns take their place.
    if (const qsizetype open = description.lastIndexOf(u'('); open > 0 && description.endsWith(u')'))
      description = description.left(open).trimmed();
    QStringList patterns;
    for (const QString& pattern : parts[i + 1].split(u';', Qt::SkipEmptyParts)) {
      const QString p = pattern.trimmed();
      for (const QString& variant : {p, p.toLower(), p.toUpper()})
        if (!variant.isEmpty() && !patterns.contains(variant)) patterns.append(variant);
    }
    if (description.isEmpty()) description = patterns.join(u' ');
    result.append(description + " (" + patterns.join(u' ') + ")");
  }
  return result;
}

}  // namespace apuracao::qt
