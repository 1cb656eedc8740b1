/*
 * Writes the closing term and its signatories. J900 carries a line-count placeholder and returns
 * its physical line. J930 comes from two queries: the accountant and the attorney, then the term
 * signer of a substitute bookkeeping. J932 repeats the term signer. signatoryColumns builds their
 * shared SQL from the assessment's column prefixes.
 */
#include "sped/ecd/ClosingTermRecords.h"

#include <string>

#include "platform/db/Query.h"
#include "sped/SpedFormat.h"

namespace apuracao::sped::ecd {
namespace {

// The columns of one signatory, by the prefix of the assessment's columns.
std::string signatoryColumns(std::string_view prefix, std::string_view qualification, std::string_view legal) {
  // The text runs through the WHERE clause, so callers put "SELECT " in front and append " AND
  // ..." conditions. The inner join drops a signatory whose qualification key has no row in the
  // table.
  const std::string p(prefix);
  return "a." + p + "NOME AS NOME, a." + p + "CNPJ_CPF AS CNPJ_CPF, q.DESCRICAO AS QUALIFICACAO, a." + p +
         "COD_QUALIF AS COD_QUALIF, a." + p + "CRC AS CRC, a." + p + "EMAIL AS EMAIL, a." + p +
         "FONE AS FONE, a." + p + "CRC_UF AS CRC_UF, a." + p + "CRC_DATA AS CRC_DATA, " + std::string(legal) +
         " AS RESP_LEGAL FROM APURACAO_CONTABIL a JOIN V_ECF_COD_QUALIFICACAO q ON q.ID_ECF_COD_QUALIFICACAO = a." +
         std::string(qualification) + " WHERE a.ID_APURACAO_CONTABIL = :apuracao";
}

// COD_ASSIN: a three-character code of the qualification table ("001", "900");
// a number column would give "1" for code 001.
std::string qualificationCode(const db::Value& code) {
  // A short all-digit code is left-padded with zeros: "1" becomes "001" and "12" becomes "012".
  // Empty codes, codes with other characters, and codes of three or more characters are kept as
  // they are.
  std::string text = trimBlanks(code.asText());
  if (!text.empty() && text.size() < 3 && text.find_first_not_of("0123456789") == std::string::npos)
    text.insert(0, 3 - text.size(), '0');
  return text;
}

std::string crcYear(const db::Value& date) {
  // A null date gives an empty year.
  return date.isNull() ? std::string() : std::to_string(date.asDate().year());
}

}  // namespace

std::int64_t writeJ900(const EcdContext& context) {
  // Parsed before the query, so an invalid order number throws before J900 is written.
  const db::Decimal order = db::Decimal::fromText(context.parameters.orderNumber);
  db::Query query(context.connection, "SELECT RAZAO_SOCIAL FROM EMPRESA WHERE CODIGO_EMPRESA = :empresa");
  query.setParam("empresa", context.company);
  std::int64_t line = 0;
  // `line` keeps the return value of the last write, or 0 when no row was found.
  for (query.open(); !query.eof(); query.next()) {
    line = context.writer.write("J900", "TERMO DE ENCERRAMENTO", order, context.bookType.bookName(), query.field(0),
                                kJ900Placeholder, spedDate(context.initialDate), spedDate(context.finalDate));
  }
  return line;
}

void writeJ930(const EcdContext& context) {
  // The accountant and the attorney as a distinct union, then the term signer.
  const std::string statements[] = {
      "SELECT " + signatoryColumns("ECF_CONTADOR_", "ID_ECF_COD_QUALIFICACAO", "a.ECF_CONTADOR_RESP_LEGAL") +
          " AND a.ECF_CONTADOR_NOME IS NOT NULL UNION SELECT " +
          signatoryColumns("ECF_PROCURADOR_", "ID_ECF_PROC_COD_QUALIFICACAO", "a.ECF_PROCURADOR_RESP_LEGAL") +
          " AND a.ECF_PROCURADOR_NOME IS NOT NULL ORDER BY 1, 2 NULLS FIRST",
      "SELECT " + signatoryColumns("ECD_RESP_TERMO_", "ID_ECD_RESP_TERMO_COD_QUALIF", "'N'") +
          " AND a.ECD_FINALIDADE_ESCRITURACAO = 1 AND a.ECD_RESP_TERMO_NOME IS NOT NULL",
  };
  for (const std::string& statement : statements) {
    db::Query query(context.connection, statement);
    query.setParam("apuracao", context.assessmentId);
    for (query.open(); !query.eof(); query.next()) {
      const std::string code = qualificationCode(query.field("COD_QUALIF"));
      const db::Value crcDate = query.field("CRC_DATA");
      // Only codes 900 and 910 get a sequence. For example, CRC_UF "SP", a CRC date in 2015 and
      // CRC "123" give "SP/2015/123". Other codes get an empty field.
      const std::string sequence =
          code == "900" || code == "910"
              ? query.field("CRC_UF").asText() + "/" + crcYear(crcDate) + "/" + query.field("CRC").asText()
              : std::string();
      // IDENT_CPF (a CPF, before layout 5) or IDENT_CPF_CNPJ holds the same column;
      // the contact and registration fields came with layout 3, IND_RESP_LEGAL with 5.
      SpedWriter& line = context.writer.begin("J930")
                             .field(query.field("NOME"))
                             .field(query.field("CNPJ_CPF"))
                             .field(query.field("QUALIFICACAO"))
                             .field(code)
                             .field(query.field("CRC"));
      // Fields are appended only for the layouts that have them, and end() closes the line at
      // whatever length it reached.
      if (context.layout.since(3))
        line.field(query.field("EMAIL"))
            .field(query.field("FONE"))
            .field(query.field("CRC_UF"))
            .field(sequence)
            .field(spedDate(crcDate));
      if (context.layout.since(5)) line.field(query.field("RESP_LEGAL"));
      line.end();
    }
  }
}

void writeJ932(const EcdContext& context) {
  // Unlike J930's second query, this one has no condition that the name be non-null.
  db::Query query(context.connection,
                  "SELECT " + signatoryColumns("ECD_RESP_TERMO_", "ID_ECD_RESP_TERMO_COD_QUALIF", "'N'") +
                      " AND a.ECD_FINALIDADE_ESCRITURACAO = 1");
  query.setParam("apuracao", context.assessmentId);
  for (query.open(); !query.eof(); query.next()) {
    const db::Value crcDate = query.field("CRC_DATA");
    // Here the sequence has no separators: "SP", 2015 and "123" give "SP2015123".
    context.writer.begin("J932")
        .field(query.field("NOME"))
        .field(query.field("CNPJ_CPF"))
        .field(query.field("QUALIFICACAO"))
        .field(qualificationCode(query.field("COD_QUALIF")))
        .field(query.field("CRC"))
        .field(query.field("EMAIL"))
        .field(query.field("FONE"))
        .field(query.field("CRC_UF"))
        .field(query.field("CRC_UF").asText() + crcYear(crcDate) + query.field("CRC").asText())
        .field(spedDate(crcDate))
        .end();
  }
}

void writeJ990(const EcdContext& context) { context.writer.writeClosing("J990"); }

}  // namespace apuracao::sped::ecd
