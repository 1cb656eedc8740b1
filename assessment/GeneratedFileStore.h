// The copy of the last generated SPED file that an assessment keeps
// (ECD_ARQUIVO_GERADO, ECF_ARQUIVO_GERADO), and writing it back to disk.
//
// Storing is the generators' last step (GravaArquivoECD, GravaArquivoECF): it
// runs in a short transaction of its own, so a failed store leaves the copy
// kept before. Exporting writes the stored bytes exactly as they were
// generated, through a working file renamed over the target, so a failed
// export leaves any file of that name as it was.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "assessment/SpedGenerationRules.h"

namespace apuracao::db {
class Connection;
}
namespace apuracao::sped {
class OutputFiles;
}

namespace apuracao::assessment {

// Who generated the file and when, as the closing page shows it.
enum class GenerationStamps { Leave, Set };

// GravaArquivoECD / GravaArquivoECF: the file's bytes into the assessment;
// nothing when the file does not exist. With Set, also ULTIMA_DATA_GERACAO_*
// (the server's date) and USUARIO_* (the session's user), in the same
// transaction. Throws on a database or read error; nothing is changed then.
void storeGeneratedFile(db::Connection& connection, std::int64_t assessmentId, SpedBook book,
                        const std::filesystem::path& file, GenerationStamps stamps = GenerationStamps::Leave);

// Writes the stored copy to `target`. Returns the refusal when nothing is
// stored ("Não foi encontrado o arquivo gerado ..."), else none. Throws
// std::system_error naming the file when it cannot be written.
std::optional<Refusal> exportStoredFile(db::Connection& connection, std::int64_t assessmentId, SpedBook book,
                                        const std::filesystem::path& target, const sped::OutputFiles& files);

inline constexpr std::string_view kExportedMessage = "Arquivo Exportado com sucesso!";

}  // namespace apuracao::assessment
