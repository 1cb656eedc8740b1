// What the closing page of an assessment allows before a SPED book is
// generated or exported: the closed test and the refusals with their messages.
// The detail window and the command line both ask here, so that a book is
// refused for the same reasons with the same words wherever it is asked for.
//
// A refusal with an empty text stops silently (the export of an open
// assessment); `aboutPath` says the path is what to correct.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace apuracao::db {
class Connection;
}

namespace apuracao::assessment {

enum class SpedBook { Ecd, Ecf };

// "ECD" or "ECF".
std::string_view bookName(SpedBook book);

enum class RefusalKind { Information, Warning, Error };

struct Refusal {
  std::string text;     // empty: stop without a message
  RefusalKind kind = RefusalKind::Information;
  std::string caption;  // the box's caption; empty: the application's
  bool aboutPath = false;
};

inline constexpr std::string_view kModuleCaption = "Apuração Contábil";

// The stored row has both closing stamps; an absent row is not closed.
bool ApuracaoFechada(db::Connection& connection, std::int64_t assessmentId);

// The ECD: a closed assessment, a path that is not blank, and the
// verification term of a substitute bookkeeping.
std::optional<Refusal> refuseEcdGeneration(db::Connection& connection, std::int64_t assessmentId,
                                           std::string_view path);

// The ECF: a closed assessment, a path (blanks count as one), and a choice in
// "Retificadora" (none: no item chosen).
std::optional<Refusal> refuseEcfGeneration(db::Connection& connection, std::int64_t assessmentId,
                                           std::string_view path, std::optional<int> rectificationChoice);

// Exporting a stored book: a path, then a closed assessment (refused silently).
std::optional<Refusal> refuseExport(db::Connection& connection, std::int64_t assessmentId, std::string_view path);

}  // namespace apuracao::assessment
