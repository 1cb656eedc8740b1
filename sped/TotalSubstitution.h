// The total substitution pass: the second pass over a written SPED file that
// puts the line counts known only at the end in place of their placeholders,
// and leaves the finished file under the target name.
//
// The pass copies the working file to a temporary file one physical line at a
// time (a line ends at LF), replacing on each named line the first occurrence
// of its token, or, for a token named for no line, every occurrence on every
// line; every other byte passes through unchanged, so the encoding and the
// CR LF endings stay as the writer made them. Then the temporary file replaces
// the target in one rename (OutputFiles.h) and the working file is deleted.
//
// States: working file complete → copying (temporary grows) → replacing
// (temporary becomes the target) → done (working file deleted).
// A failure at any step removes the temporary file, keeps the working file
// (with its placeholders, for a substitution by hand) and leaves the target as
// it was; the pass reports it instead of throwing, because the run then shows
// the numbers to substitute by hand.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "platform/db/Date.h"
#include "sped/OutputFiles.h"
#include "sped/SpedFileNames.h"

namespace apuracao::sped {

struct TokenReplacement {
  std::int64_t line = 0;  // physical line, from 1; 0: every line
  std::string token;      // its first occurrence on that line is replaced (every one for line 0)
  std::string value;
};

struct SubstitutionOutcome {
  bool succeeded = false;
  std::string error;  // the system's message when it did not
};

// The local clock that names the temporary file; tests pass a fixed one.
using LocalClock = std::function<db::DateTime()>;

SubstitutionOutcome substituteTokens(const SpedFileNames& names, std::span<const TokenReplacement> replacements,
                                     const LocalClock& clock = &db::DateTime::now,
                                     const OutputFiles& files = systemFiles());

// The ECD's pass: "QTD_LIN_I030" on the I030 line and "QTD_LIN_J900" on the
// J900 line become the total number of lines, "QTD_LIN_I990" on the I990 line
// the number of block I lines; a line given as 0 means every occurrence on
// every line. With `lines9900`, "QTD_LIN_9900" wherever it occurs becomes that
// number (the 9900 line of "9900" in the earlier layouts). A placeholder is
// replaced only as a whole field, bars included: a text field can hold no
// bar, so no stored text ("QTD_LIN_J900" in a company name) is taken for it.
SubstitutionOutcome SubstituiTotalizadores(const SpedFileNames& names, std::int64_t totalLines,
                                           std::int64_t blockILines, std::int64_t lineI030, std::int64_t lineJ900,
                                           std::int64_t lineI990, std::optional<std::int64_t> lines9900,
                                           const LocalClock& clock = &db::DateTime::now,
                                           const OutputFiles& files = systemFiles());

// What the ECD run tells the user when the pass failed: the placeholders and
// the numbers to put in their place by hand (lines separated by CR).
std::string manualSubstitutionMessage(std::int64_t totalLines, std::int64_t blockILines, std::int64_t lines9900);

}  // namespace apuracao::sped
