/*
 * Turns toolkit edit masks into Qt input masks and takes the raw typed characters back out of the
 * shown text. A toolkit mask has up to three parts separated by ';'. The first part is the
 * pattern, and the blank character comes right after the second ';'. Both functions work on the
 * pattern part, and with an empty pattern they do nothing: one returns an empty mask and the other
 * returns the shown text unchanged.
 */
#include "platform/qt/InputMask.h"

#include "platform/qt/QtText.h"

namespace apuracao::qt {

namespace {

// Everything before the first ';', or the whole mask when it has none.
QString patternOf(std::string_view mask) { return toQt(mask.substr(0, mask.find(';'))); }

QChar blankOf(std::string_view mask) {
  const auto last = mask.rfind(';');
  // The fallback is '_' unless there are two separate semicolons with a character after the last.
  // For example, "99;0;*" gives '*', while "99;0;" and "99;1" give '_'.
  if (last == std::string_view::npos || last == mask.find(';') || last + 1 >= mask.size()) return u'_';
  // The byte is widened as it is, so a non-ASCII byte becomes the Unicode code point of the same
  // value.
  return QChar(static_cast<char16_t>(static_cast<unsigned char>(mask[last + 1])));
}

bool isPlaceholder(QChar c) {
  return c == u'0' || c == u'9' || c == u'#' || c == u'L' || c == u'l' || c == u'A' || c == u'a';
}

}  // namespace

QString qtInputMask(std::string_view toolkitMask) {
  const QString pattern = patternOf(toolkitMask);
  if (pattern.isEmpty()) return {};
  static const QString qtMeta = QStringLiteral("AaNnXx90Dd#HhBb><!\\[]{}");
  QString out;
  for (QChar c : pattern) {
    // 0 and 9 both become Qt's '0', L and l become 'a', A and a become 'n', and other Qt mask
    // characters are escaped as literals. For example, "99/L;0;*" becomes "00/a;*".
    if (c == u'0' || c == u'9') out += u'0';
    else if (c == u'#') out += u'#';
    else if (c == u'L' || c == u'l') out += u'a';
    else if (c == u'A' || c == u'a') out += u'n';
    else if (qtMeta.contains(c)) out += QString(u'\\') + c;
    else out += c;
  }
  return out + u';' + blankOf(toolkitMask);
}

QString rawFromMasked(std::string_view toolkitMask, const QString& displayed) {
  const QString pattern = patternOf(toolkitMask);
  if (pattern.isEmpty()) return displayed;
  const QChar blank = blankOf(toolkitMask);
  QString raw;
  for (qsizetype i = 0; i < pattern.size() && i < displayed.size(); ++i)
    if (isPlaceholder(pattern[i]) && displayed[i] != blank && displayed[i] != u' ') raw += displayed[i];
  return raw;
}

}  // namespace apuracao::qt
