// What a caller (the generator window, the command line, a benchmark) hands
// the ECD run, and what the run hands back.
//
// The run never shows anything itself: a check that stops the run comes back
// as a message with its box kind and the input it is about (the window puts
// the focus on that input's control, the command line names its option);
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
#include <utility>
#include <vector>

#include "platform/db/Date.h"

namespace apuracao::sped {
class OutputFiles;
}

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
  const OutputFiles* files = nullptr;       // where the files are made; the real file system when null
};

enum class MessageKind { Information, Warning, Error };

// The run's inputs a refusal can be about.
enum class EcdInput { None, Branches, InitialDate, FinalDate, OrderNumber, BookNatures, Target };

struct EcdMessage {
  EcdMessage() = default;
  EcdMessage(std::string shownText, MessageKind messageKind, EcdInput about)
      : text(std::move(shownText)), kind(messageKind), input(about) {}

  std::string text;
  MessageKind kind = MessageKind::Information;
  EcdInput input = EcdInput::None;
  // A text built around one value of the run (a branch code, a company) also
  // keeps its fixed parts, text = lead + value + tail, for a window to show
  // them in its language.
  std::string lead;
  std::string value;
  std::string tail;

  // The message with `value` between two fixed texts.
  static EcdMessage around(std::string lead, std::string value, std::string tail, MessageKind kind, EcdInput input) {
    EcdMessage message(lead + value + tail, kind, input);
    message.lead = std::move(lead);
    message.value = std::move(value);
    message.tail = std::move(tail);
    return message;
  }
};

enum class EcdOutcome {
  Completed,  // the file is written (countsFilledIn says whether it is finished)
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
  // Failed: "Ocorreu um erro ..." + CR + the underlying message (the layout
  // may show the message alone). Completed without counts: the system's reason.
  std::string error;
  // Completed: the finished target; without counts, the working file that
  // still holds the placeholders (not a file to store or deliver).
  std::filesystem::path file;
  bool countsFilledIn = false;
  EcdCounts counts;
};

}  // namespace apuracao::sped::ecd
