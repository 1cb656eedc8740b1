/*
 * Checks that the server-side error translation turns raw engine failure texts into user-facing
 * Portuguese messages. failureOf runs a statement that must fail and returns the error's text.
 * userText passes any text through mensagem_erro in a one-row select. Each check in the first test
 * chains the two over real constraint failures on EMPRESA and FILIAL. The second test feeds fixed
 * texts for coded foreign-key cases, a busy database and an unknown message.
 */
#include "platform/db/DbError.h"
#include "platform/erp/server/tests/ServerFixture.h"

using namespace apuracao;
using apuracao::erp::testing::ServerSideTest;

namespace {

// Substring rather than equality, because the translated messages wrap fixed phrases around the
// table and column names taken from the engine's text.
bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

// Each class of failure is provoked for real, so the patterns follow the
// engine's own wording; the text goes through the query the error dialog runs.
class ErrorMessageTest : public ServerSideTest {
 protected:
  // If the statement succeeds, the test is marked failed without aborting and an empty string
  // comes back, so the caller's substring checks fail too and print that empty text.
  std::string failureOf(const std::string& statement) {
    try {
      connection.execute(statement);
    } catch (const db::DbError& e) {
      return e.what();
    }
    ADD_FAILURE() << "did not fail: " << statement;
    return {};
  }

  std::string userText(const std::string& technical) {
    // The technical text is bound as a parameter, so quotes inside engine messages cannot break
    // the select; the column is then read by its uppercase alias.
    db::Query query(connection, "select mensagem_erro(:1) mensagem from dual");
    query.setParam("1", technical);
    query.open();
    return query.field("MENSAGEM").asText();
  }
};

TEST_F(ErrorMessageTest, ConstraintFailuresBecomePortugueseTexts) {
  const std::string company = "INSERT INTO EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES ";
  const std::string branch =
      "INSERT INTO FILIAL (ID_FILIAL, CODIGO_EMPRESA, CODIGO_EMPRESA_FILIAL, CODIGO_FILIAL) VALUES ";
  connection.execute(company + "(1, 'Matriz')");
  connection.execute(branch + "(1, 1, 1, 1)");

  // Company 1 was inserted above, so reusing its code breaks the key, and the message must name
  // the offending table.column.
  const std::string duplicate = userText(failureOf(company + "(1, 'Outra')"));
  EXPECT_TRUE(has(duplicate, "Registro já cadastrado")) << duplicate;
  EXPECT_TRUE(has(duplicate, "EMPRESA.CODIGO_EMPRESA")) << duplicate;

  // Branch 2 points at company 99, which does not exist; deleting company 1 is refused because
  // branch 1 still refers to it; both get the same generic "not allowed" wording.
  const std::string missingParent = userText(failureOf(branch + "(2, 99, 1, 2)"));
  const std::string childExists = userText(failureOf("DELETE FROM EMPRESA WHERE CODIGO_EMPRESA = 1"));
  for (const auto& text : {missingParent, childExists}) EXPECT_TRUE(has(text, "Operação não permitida")) << text;

  // RAZAO_SOCIAL is left out, so the not-null failure must be translated with the column named.
  const std::string notNull = userText(failureOf("INSERT INTO EMPRESA (CODIGO_EMPRESA) VALUES (2)"));
  EXPECT_TRUE(has(notNull, "o campo EMPRESA.RAZAO_SOCIAL deve ser informado")) << notNull;

  // Only ID_FILIAL 0 and CODIGO_FILIAL 3 change from the accepted row above, and the expected text
  // is the invalid-value one.
  const std::string check = userText(failureOf(branch + "(0, 1, 1, 3)"));
  EXPECT_TRUE(has(check, "Valor inválido")) << check;
}

TEST_F(ErrorMessageTest, NamedForeignKeyCasesBusyAndUnknownTexts) {
  // Texts carrying these known codes get wording more specific than the generic text that the real
  // failures above produce.
  EXPECT_TRUE(has(userText("ORA-02291: integrity constraint violated - parent key not found"),
                  "Registro relacionado não encontrado"));
  EXPECT_TRUE(has(userText("ORA-02292: integrity constraint violated - child record found"),
                  "existem outros registros que dependem dele"));
  EXPECT_TRUE(has(userText("database is locked"), "ocupado por outro usuário"));
  // A text matching no pattern, such as a business message raised by a procedure, comes back
  // unchanged.
  EXPECT_EQ(userText("Período já fechado para a empresa 3."), "Período já fechado para a empresa 3.");
  // The package procedure and the SQL function must give the same translation for the same input.
  EXPECT_EQ(connection.call("KORVA.PKG_ERRO.MENSAGEM_ERRO", {"database is locked"}).asText(),
            userText("database is locked"));
}
