// What a caller (the generator window, the command line, a benchmark) hands
// the ECD run, and what the run hands back.
//
// The run never shows anything itself: a check that stops the run comes back
// as a message with its box kind and the control that should get the focus;
// a failure while writing comes back as the wrapped error text; a finished
// run names the file to store and carries its counts.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/Date.h"

namespace apuracao::sped::ecd {

// Long runs report what they are writing and let the window system breathe.
struct EcdProgress {
  std::function<void(std::string_view recordCode, std::int64_t linesSoFar)> report;
  std::function<void()> processMessages;
};

struct EcdParameters {
  std::int64_t company = 0;                 // the company chosen in the window
  std::vector<std::string> branchLines;     // branch codes, one per memo line; "0" is the head office
  std::optional<db::Date> initialDate;      // empty: the date edit holds no date
  std::optional<db::Date> finalDate;
  std::string orderNumber;                  // NUM_ORD of I030 (and J900), as typed
  std::array<bool, 12> bookNatures{};       // the twelve "Natureza do Livro" boxes, box 1 first
  std::string targetPath;                   // the file the user chose
  std::int64_t assessmentId = 0;            // ID_APURACAO_CONTABIL
  EcdProgress progress;
  std::function<db::DateTime()> localClock; // names the temporary file; the machine's clock when empty
};

enum class MessageKind { Information, Warning, Error };

struct EcdMessage {
  std::string text;
  MessageKind kind = MessageKind::Information;
  std::string focusControl;  // component name of the window, empty when none
};

enum class EcdOutcome {
  Completed,  // the file is written (the message says whether the counts were filled in)
  Stopped,    // a check refused the run before anything was written
  Failed,     // an error while writing; `error` holds the wrapped text
};

struct EcdCounts {
  std::int64_t totalLines = 0;  // the 9999 value
  std::int64_t block0Lines = 0;
  std::int64_t blockILines = 0;
  std::int64_t blockJLines = 0;
  std::int64_t blockKLines = 0;
  std::int64_t block9Lines = 0;
  std::int64_t lines9900 = 0;
};

struct EcdResult {
  EcdOutcome outcome = EcdOutcome::Failed;
  // Stopped: the check's message. Completed: "Processamento Concluído!", or
  // the numbers to put in by hand when the substitution pass failed.
  EcdMessage message;
  std::string error;             // Failed: "Ocorreu um erro ..." + CR + the underlying message
  std::filesystem::path file;    // Completed: the file to store in the assessment
  bool countsFilledIn = false;   // false when the placeholders are still in `file`
  EcdCounts counts;
};

}  // namespace apuracao::sped::ecd
