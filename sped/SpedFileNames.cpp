#include "sped/SpedFileNames.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace apuracao::sped {
namespace {

constexpr std::string_view kWorkingSuffix = "_BKP.txt";

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

std::string replaceEveryIgnoringCase(const std::string& text, std::string_view what, std::string_view with) {
  std::string out;
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (text.size() - pos >= what.size() && equalsIgnoringCase(std::string_view(text).substr(pos, what.size()), what)) {
      out += with;
      pos += what.size();
    } else {
      out += text[pos++];
    }
  }
  return out;
}

}  // namespace

SpedFileNames::SpedFileNames(std::filesystem::path target) : target_(std::move(target)) {
  std::string name = target_.filename().string();
  if (name.empty()) throw std::invalid_argument("SPED target is not a file name: " + target_.string());
  if (auto dot = name.find(".txt"); dot != std::string::npos) {
    name.replace(dot, 4, kWorkingSuffix);
  } else {
    name += kWorkingSuffix;
  }
  working_ = target_.parent_path() / name;
}

std::filesystem::path SpedFileNames::temporary(const db::DateTime& localNow) const {
  const db::Date& day = localNow.date();
  const int seconds = localNow.secondsOfDay();
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%02d%02d%04d%02d%02d.txt", day.day(), day.month(), day.year(), seconds / 3600,
                seconds % 3600 / 60);
  return working_.parent_path() / replaceEveryIgnoringCase(working_.filename().string(), kWorkingSuffix, stamp);
}

}  // namespace apuracao::sped
