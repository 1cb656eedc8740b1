// MENSAGEM_ERRO(text): the user-facing Portuguese text for a technical
// database message, as the error dialog shows it. The technical text itself
// stays available to the dialog ("Copiar informações técnicas"); a message of
// no known class is returned unchanged.
//
// SQLite reports a broken foreign key the same way whether the parent is
// missing or children exist; the texts "parent key not found" and "child
// record found" (raised by triggers and procedures) say which.
#include <string>
#include <string_view>

#include "platform/db/Connection.h"
#include "platform/erp/server/ServerFunctions.h"
#include "platform/erp/server/SqlFunction.h"

namespace apuracao::erp {
namespace {

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// What follows "<prefix>" up to the end of the line: the constraint's table.column list or name.
std::string detailAfter(std::string_view text, std::string_view prefix) {
  const auto at = text.find(prefix);
  if (at == std::string_view::npos) return {};
  std::string_view rest = text.substr(at + prefix.size());
  rest = rest.substr(0, rest.find_first_of("\r\n"));
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  while (!rest.empty() && rest.back() == ' ') rest.remove_suffix(1);
  return std::string(rest);
}

std::string userMessage(const std::string& technical) {
  if (contains(technical, "UNIQUE constraint failed") || contains(technical, "PRIMARY KEY constraint failed")) {
    const std::string columns = detailAfter(technical, "constraint failed:");
    return "Registro já cadastrado: não é permitido gravar dois registros com o mesmo valor" +
           (columns.empty() ? std::string(".") : " em " + columns + ".");
  }
  if (contains(technical, "parent key not found"))
    return "Registro relacionado não encontrado: o valor informado não está cadastrado.";
  if (contains(technical, "child record found"))
    return "Este registro não pode ser excluído ou alterado: existem outros registros que dependem dele.";
  if (contains(technical, "FOREIGN KEY constraint failed"))
    return "Operação não permitida: o registro relacionado não está cadastrado, ou existem outros registros "
           "que dependem deste.";
  if (contains(technical, "NOT NULL constraint failed"))
    return "Preenchimento obrigatório: o campo " + detailAfter(technical, "NOT NULL constraint failed:") +
           " deve ser informado.";
  if (contains(technical, "CHECK constraint failed"))
    return "Valor inválido: a regra " + detailAfter(technical, "CHECK constraint failed:") + " não foi atendida.";
  if (contains(technical, "changed or deleted by another user"))
    return "O registro foi alterado ou excluído por outro usuário depois de aberto. "
           "Feche a janela e abra o registro de novo para ver o que foi gravado.";
  if (contains(technical, "database is locked") || contains(technical, "database table is locked") ||
      contains(technical, "database is busy"))
    return "O banco de dados está ocupado por outro usuário. Aguarde alguns instantes e tente novamente.";
  return technical;
}

}  // namespace

void registerErrorMessageFunction(db::Connection& connection) {
  registerSqlFunction(connection.handle(), "MENSAGEM_ERRO", 1, [](sqlite3*, std::span<const db::Value> a) {
    return a[0].isNull() ? db::Value() : db::Value(userMessage(a[0].asText()));
  }, Purity::Pure);
}

void registerErrorMessageProcedure(db::Connection& connection) {
  connection.registerProcedure("PKG_ERRO.MENSAGEM_ERRO", [](db::Connection&, std::span<const db::Value> a) {
    return a.empty() || a[0].isNull() ? db::Value() : db::Value(userMessage(a[0].asText()));
  });
}

}  // namespace apuracao::erp
