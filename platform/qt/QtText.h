// Text between the toolkit (UTF-8 std::string) and Qt (QString), and the
// captions' mnemonic markers ("&Novo") for widgets that show no mnemonic.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace apuracao::qt {

inline QString toQt(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
inline std::string fromQt(const QString& text) { return text.toStdString(); }

// A message's lines: the module separates them with a carriage return, as the
// desktop it was written for did; Qt breaks lines at line feeds only.
inline QString messageLines(std::string_view text) {
  QString lines = toQt(text);
  lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  lines.replace(u'\r', u'\n');
  return lines;
}

// "&Novo" → "Novo", "P&&D" → "P&D": for labels without a buddy, tab titles and window titles.
inline QString withoutMnemonic(std::string_view caption) {
  QString in = toQt(caption);
  QString out;
  out.reserve(in.size());
  for (qsizetype i = 0; i < in.size(); ++i) {
    if (in[i] == u'&') {
      if (i + 1 < in.size() && in[i + 1] == u'&') {
        out += u'&';
        ++i;
      }
      continue;
    }
    out += in[i];
  }
  return out;
}

}  // namespace apuracao::qt
