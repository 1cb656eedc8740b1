#include "sped/ecd/BookIdentificationRecords.h"

#include "data/TextCase.h"
#include "platform/db/Query.h"
#include "sped/SpedFormat.h"
#include "sped/TextDigest.h"
#include "sped/Utf8.h"

namespace apuracao::sped::ecd {
namespace {

// The text padded with blanks to `width` characters.
std::string padRight(std::string text, std::size_t width) {
  // Counts UTF-8 code points, not bytes, so an accented letter counts once. For example, "AÇ" is
  // three bytes but two characters, so 26 blanks are appended to reach 28. Text already at or past
  // `width` is returned as is, never cut.
  std::size_t characters = 0;
  for (std::size_t pos = 0; pos < text.size(); ++characters) nextCodePoint(text, pos);
  if (characters < width) text.append(width - characters, ' ');
  return text;
}

// Runs one query per checked box, and only for book types "A", "R" and "Z"; for the other types
// the I012 lines get no I015.
void writeI015(const EcdContext& context, int box) {
  if (!context.bookType.listsAuxiliaryAccounts()) return;
  // Boxes 3, 4 and 5 (auxiliary journals of banks, customers, suppliers)
  // restrict the accounts to their analytic origin.
  const char* origin = box == 3 ? "B" : box == 4 ? "C" : box == 5 ? "F" : nullptr;
  // The accounts are active, have no child account, and belong to the company or to one of its
  // active non-affiliate branches in the run's branch list. DISTINCT keeps one line per
  // classification when the company and a branch share it.
  db::Query query(context.connection,
                  "SELECT DISTINCT c.CLASSIFICACAO FROM CONTA_CONTABIL c"
                  " WHERE c.ATIVA = 1"
                  "   AND NOT EXISTS (SELECT 1 FROM CONTA_CONTABIL f WHERE f.SEQUENCIAL_PAI = c.CODIGO_CONTA_CONTABIL)"
                  "   AND (c.CODIGO_EMPRESA = :empresa OR c.CODIGO_EMPRESA IN"
                  "        (SELECT f.CODIGO_EMPRESA_FILIAL FROM FILIAL f"
                  "          WHERE f.CODIGO_EMPRESA = :empresa AND f.ATIVO = 1 AND f.COLIGADA = 0"
                  "            AND f.ID_FILIAL IN (SELECT NUMERO FROM CLAUSULA_IN WHERE CHAVE = :lista)))"
                  "   AND (c.ORIGEM_ANALITICA = :origem OR :origem IS NULL)"
                  " ORDER BY c.CLASSIFICACAO");
  query.setParam("empresa", context.company);
  query.setParam("lista", lists::kBranches);
  // A null origin makes ":origem IS NULL" true, so boxes other than 3, 4 and 5 list every matching
  // account.
  query.setParam("origem", origin == nullptr ? db::Value() : db::Value(origin));
  for (query.open(); !query.eof(); query.next())
    context.writer.write("I015", padRight(query.field(0).asText(), 28));
}

}  // namespace

void writeI001(const EcdContext& context) { context.writer.write("I001", 0); }

void writeI010(const EcdContext& context) {
  context.writer.write("I010", std::string(1, context.bookType.code), context.layout.version);
}

void writeI012(const EcdContext& context) {
  if (!context.bookType.writesBookNatures()) return;
  // Only types "R" and "B" carry the digest of the trimmed, upper-cased accountant name; for the
  // other types the field is empty.
  const std::string hash =
      context.bookType.hashesAccountant() ? textDigest(data::upperText(trimBlanks(context.accountantName))) : "";
  // The ordinal counts only checked boxes, so numbering has no gaps: with boxes 2 and 5 checked,
  // they get 1 and 2.
  int ordinal = 0;
  for (int box = 1; box <= 12; ++box) {
    // `box - 1` maps boxes 1 to 12 onto array indices 0 to 11.
    if (!context.parameters.bookNatures[static_cast<std::size_t>(box - 1)]) continue;
    context.writer.write("I012", ++ordinal, natureName(box), 0, hash);
    writeI015(context, box);
  }
}

void writeI030(const EcdContext& context) {
  // Parsed before the query, so an order number that is not a number throws before any I030 is
  // written.
  const db::Decimal order = db::Decimal::fromText(context.parameters.orderNumber);
  // The CNPJ keeps the last 14 of its digits after 14 zeros are prefixed. For digits "123", the
  // padded text has length 17, so SUBSTR starts at 17 - 13 = 4 and gives "00000000000123".
  // ENCERRAMENTO is the latest closing date among configurations that start inside the period.
  db::Query query(context.connection,
                  "SELECT e.RAZAO_SOCIAL, SUBSTR(e.NUMERO_REGISTRO, 1, 11) AS NIRE,"
                  "       SUBSTR('00000000000000' || SO_NUMERO(e.CGC),"
                  "              LENGTH('00000000000000' || SO_NUMERO(e.CGC)) - 13, 14) AS CNPJ,"
                  "       e.DATA_REGISTRO, e.CIDADE,"
                  "       (SELECT MAX(x.DATA_BASE) FROM ENCERRAMENTO_EXERCICIO x"
                  "          JOIN CONFIGURACAO_EXERCICIO g ON g.ID_CONFIGURACAO_EXERCICIO = x.ID_CONFIGURACAO_EXERCICIO"
                  "         WHERE g.CODIGO_EMPRESA = e.CODIGO_EMPRESA"
                  "           AND g.DATA_INICIO BETWEEN :inicio AND :fim) AS ENCERRAMENTO"
                  "  FROM EMPRESA e WHERE e.CODIGO_EMPRESA = :empresa");
  query.setParam("empresa", context.company);
  query.setParam("inicio", context.initialDate);
  query.setParam("fim", context.finalDate);
  // Writes nothing when no EMPRESA row has the company's code.
  for (query.open(); !query.eof(); query.next()) {
    const db::Value closing = query.field("ENCERRAMENTO");
    SpedWriter& line = context.writer.begin("I030")
        .field("TERMO DE ABERTURA")
        .field(order)
        .field(context.bookType.bookName())
        .field(kI030Placeholder)
        .field(query.field("RAZAO_SOCIAL"))
        .field(query.field("NIRE"))
        .field(query.field("CNPJ"))
        .field(spedDate(query.field("DATA_REGISTRO")))
        .emptyField()
        .field(query.field("CIDADE"));
    // DT_EX_SOCIAL is written only from layout 3. Without a closing in the period, the period's
    // final date stands in.
    if (context.layout.since(3))  // DT_EX_SOCIAL
      line.field(closing.isNull() ? spedDate(context.finalDate) : spedDate(closing.asDate()));
    line.end();
  }
}

}  // namespace apuracao::sped::ecd
