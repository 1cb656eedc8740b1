/*
 * Keeps a generated SPED file's bytes in the assessment's row and writes them back out to disk.
 * storeGeneratedFile reads the whole file into a blob and updates the book's "_ARQUIVO_GERADO"
 * column, and can also set the generation date and user. exportStoredFile reads that column back
 * and hands the bytes to sped::replaceWithContent. Both use the name from bookName as the column
 * prefix, so for the same book they address the same column.
 */
#include "assessment/GeneratedFileStore.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "data/SessionQueries.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "sped/OutputFiles.h"

namespace apuracao::assessment {
namespace {

// Reads in binary mode so the stored bytes match the file byte for byte. A file that cannot be
// opened, or a stream error during the read, throws; an empty file yields an empty blob.
db::Blob readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read the generated file " + file.string());
  db::Blob content;
  content.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) throw std::runtime_error("cannot read the generated file " + file.string());
  return content;
}

}  // namespace

void storeGeneratedFile(db::Connection& connection, std::int64_t assessmentId, SpedBook book,
                        const std::filesystem::path& file, GenerationStamps stamps) {
  std::error_code missing;
  // A missing path, a directory or a status error all return here without touching the row;
  // passing the error code keeps is_regular_file from throwing.
  if (!std::filesystem::is_regular_file(file, missing)) return;
  db::Blob content = readFile(file);
  const std::string suffix(bookName(book));

  db::Query update(connection);
  update.sql.add("UPDATE APURACAO_CONTABIL SET " + suffix + "_ARQUIVO_GERADO = :arquivo");
  if (stamps == GenerationStamps::Set)
    update.sql.add(", ULTIMA_DATA_GERACAO_" + suffix + " = :data, USUARIO_" + suffix + " = :usuario");
  update.sql.add(" WHERE ID_APURACAO_CONTABIL = :apuracao");
  update.setParam("arquivo", std::move(content));
  update.setParam("apuracao", assessmentId);
  if (stamps == GenerationStamps::Set) {
    update.setParam("data", data::DataHoraServidor(connection).date());
    update.setParam("usuario", data::UsuarioAtual(connection));
  }
  // The transaction is opened only after the file has been read and every parameter bound, so a
  // read failure never starts one.
  db::Transaction transaction(connection);
  update.execute();
  transaction.commit();
}

std::optional<Refusal> exportStoredFile(db::Connection& connection, std::int64_t assessmentId, SpedBook book,
                                        const std::filesystem::path& target, const sped::OutputFiles& files) {
  const std::string suffix(bookName(book));
  db::Query stored(connection, "SELECT " + suffix +
                                   "_ARQUIVO_GERADO FROM APURACAO_CONTABIL WHERE ID_APURACAO_CONTABIL = :apuracao");
  stored.setParam("apuracao", assessmentId);
  const db::Value content = stored.scalar();
  // A null column means no file was stored for this book: the result is a warning refusal and the
  // target is left untouched.
  if (content.isNull())
    return Refusal{"Não foi encontrado o arquivo gerado para a transmissão do SPED " + suffix + "!",
                   RefusalKind::Warning, std::string(kModuleCaption), false};
  const db::Blob& bytes = content.asBlob();
  sped::replaceWithContent(files, target,
                           std::string_view(reinterpret_cast<const char*>(bytes.bytes.data()), bytes.bytes.size()));
  return std::nullopt;
}

}  // namespace apuracao::assessment
