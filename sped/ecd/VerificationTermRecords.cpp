#include "sped/ecd/VerificationTermRecords.h"

#include <filesystem>
#include <string>

#include "platform/db/Query.h"
#include "sped/ecd/VerificationTermDocument.h"

namespace apuracao::sped::ecd {
namespace {

// The stored document's bytes; a document stored as text is taken as it is.
std::string storedBytes(const db::Value& value) {
  if (value.isNull()) return {};
  if (value.type() == db::ValueType::Blob) {
    const auto& bytes = value.asBlob().bytes;
    return {bytes.begin(), bytes.end()};
  }
  return value.asText();
}

// The file name without its folder; the stored name may come from either system.
std::string fileNamePart(const std::string& name) {
  const auto slash = name.find_last_of("/\\");
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

}  // namespace

void writeJ801(const EcdContext& context) {
  db::Query query(context.connection,
                  "SELECT ECD_NOME_ARQUIVO_RTF, CODIGO_MOTIVO_SUBSTITUICAO, ECD_ARQUIVO_RTF FROM APURACAO_CONTABIL"
                  " WHERE ID_APURACAO_CONTABIL = :apuracao AND ECD_FINALIDADE_ESCRITURACAO = 1");
  query.setParam("apuracao", context.assessmentId);
  for (query.open(); !query.eof(); query.next()) {
    SpedWriter& line = context.writer.begin("J801").field("001").field(fileNamePart(query.field(0).asText()));
    if (context.layout.since(7)) line.field(query.field(1));  // COD_MOT_SUBS
    line.emptyField().document(verificationTermText(storedBytes(query.field(2)))).field("J801FIM").end();
    context.progress("J801");
  }
}

}  // namespace apuracao::sped::ecd
