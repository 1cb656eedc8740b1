/*
 * Derives a run's file names beside a SPED target and recognises such names later. The constructor
 * follows a symbolic-link target, draws one run tag and builds the working name from it.
 * temporary() adds a timestamp to the same tag. isRunFile() parses a name back against exactly the
 * shapes those two produce.
 */
#include "sped/SpedFileNames.h"

#include <atomic>
#include <cstdio>
#include <random>
#include <stdexcept>
#include <system_error>

#include <unistd.h>

namespace apuracao::sped {
namespace {

constexpr std::string_view kWorkingSuffix = "_BKP.txt";

// The process and a random number: unique among live runs, and unlike a name
// a dead run may have left.
std::string runTag() {
  static std::atomic<unsigned> counter{0};
  std::random_device random;
  char tag[64];
  // The tag is the pid, eight hex digits of one random draw, and two of the counter's low byte.
  // For example, pid 4711 with draw 0x0a1b2c3d and counter 0 gives "4711-0a1b2c3d00". The counter
  // separates two runs in one process that draw the same number.
  std::snprintf(tag, sizeof tag, "%ld-%08x%02x", static_cast<long>(::getpid()), random(), counter++ & 0xFFU);
  return tag;
}

std::filesystem::path followed(const std::filesystem::path& target) {
  std::error_code error;
  if (!std::filesystem::is_symlink(std::filesystem::symlink_status(target, error))) return target;
  // If resolving the link fails, the target is used as given.
  const std::filesystem::path resolved = std::filesystem::weakly_canonical(target, error);
  return error ? target : resolved;
}

bool isDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

bool isHexDigits(std::string_view text) {
  // Lowercase only, matching the %x output of runTag.
  return !text.empty() && text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

}  // namespace

SpedFileNames::SpedFileNames(std::filesystem::path target) : target_(followed(target)), run_(runTag()) {
  // A path such as "/tmp/" has an empty file name.
  if (target_.filename().empty()) throw std::invalid_argument("SPED target is not a file name: " + target.string());
  working_ = target_.parent_path() / (target_.filename().string() + "." + run_ + std::string(kWorkingSuffix));
}

std::filesystem::path SpedFileNames::temporary(const db::DateTime& localNow) const {
  const db::Date& day = localNow.date();
  const int seconds = localNow.secondsOfDay();
  char stamp[64];
  // Produces "-ddmmyyyyhhnn.txt", 17 characters, the exact length isRunFile accepts.
  std::snprintf(stamp, sizeof stamp, "-%02d%02d%04d%02d%02d.txt", day.day(), day.month(), day.year(), seconds / 3600,
                seconds % 3600 / 60);
  return target_.parent_path() / (target_.filename().string() + "." + run_ + stamp);
}

bool SpedFileNames::isRunFile(std::string_view fileName) const {
  const std::string prefix = target_.filename().string() + ".";
  if (!fileName.starts_with(prefix)) return false;
  std::string_view rest = fileName.substr(prefix.size());  // <pid>-<random>_BKP.txt or <pid>-<random>-<stamp>.txt
  const auto dash = rest.find('-');
  if (dash == std::string_view::npos || !isDigits(rest.substr(0, dash))) return false;
  rest.remove_prefix(dash + 1);
  // 10 = the eight hex digits of the random draw plus the two of the counter.
  constexpr std::size_t kRandom = 10;
  if (rest.size() < kRandom || !isHexDigits(rest.substr(0, kRandom))) return false;
  rest.remove_prefix(kRandom);
  if (rest == kWorkingSuffix) return true;
  // 17 characters: a dash, twelve digits of the day-and-time stamp, and ".txt".
  return rest.size() == 17 && rest.front() == '-' && isDigits(rest.substr(1, 12)) && rest.substr(13) == ".txt";
}

}  // namespace apuracao::sped
