/*
 * Writes the opening records of block 0. write0000 reads the assessment joined with its company,
 * postal code and city. It writes one 0000 line per row, adding fields as the layout version
 * rises, and returns whether any row marks the book consolidated. write0007 lists the company's
 * own state registration and those of its active, non-affiliated branches in value list 3.
 * write0001 and write0990 write the block's opening and closing lines.
 */
#include "sped/ecd/Block0Records.h"

#include "platform/db/Query.h"
#include "sped/SpedFormat.h"

namespace apuracao::sped::ecd {
namespace {

// IND_SIT_ESP from the assessment's special situation; a numeric field, so
// "none" is an empty field.
std::string_view specialSituation(const db::Value& situation) {
  // Null, 0 and any code not listed below all give the empty field.
  if (situation.isNull()) return "";
  switch (situation.asInt()) {
    case 5:
    case 6: return "1";
    case 2: return "2";
    case 3:
    case 4: return "3";
    case 1: return "4";
    default: return "";
  }
}

}  // namespace

bool write0000(const EcdContext& context) {
  db::Query query(context.connection,
                  "SELECT a.DATA_INICIAL, a.DATA_FINAL, a.ECF_SIT_ESPECIAL, a.ECD_DATA_SIT_ESP,"
                  "       SUBSTR(e.RAZAO_SOCIAL, 1, 100) AS NOME,"
                  "       TRIM(REPLACE(REPLACE(REPLACE(e.CGC, '.', ''), '-', ''), '/', '')) AS CNPJ,"
                  "       e.UF,"
                  "       TRIM(REPLACE(REPLACE(REPLACE(e.INSCRICAO_ESTADUAL, '.', ''), '-', ''), '/', '')) AS IE,"
                  "       SUBSTR('0000000' || c.CODIGO_MUNICIPIO_IBGE,"
                  "              LENGTH('0000000' || c.CODIGO_MUNICIPIO_IBGE) - 6, 7) AS COD_MUN,"
                  "       e.INSCRICAO_MUNICIPAL, a.ECF_IND_SIT_INI_PER,"
                  "       CASE WHEN e.NUMERO_REGISTRO IS NULL THEN 0 ELSE 1 END AS IND_NIRE,"
                  "       a.ECD_FINALIDADE_ESCRITURACAO,"
                  "       CASE WHEN a.ECD_FINALIDADE_ESCRITURACAO = 1 THEN a.ECD_HASH_ESCRITU_SUBSTITUIDA END"
                  "         AS COD_HASH_SUB,"
                  "       e.EMPRESA_GRANDE_PORTE, a.ECF_ECD_TIPO, a.ECF_ECD_COD_SCP,"
                  "       CASE WHEN a.ESCRITURACAO_CONSOLIDADA = 1 THEN 'S' ELSE 'N' END AS IND_ESC_CONS,"
                  "       a.INDICADOR_MUDANCA_PLANO_CONTAS, a.CODIGO_PLANO_REFERENCIAL"
                  "  FROM APURACAO_CONTABIL a"
                  "  JOIN EMPRESA e ON e.CODIGO_EMPRESA = a.CODIGO_EMPRESA"
                  "  JOIN CEP p ON p.CEP = e.CEP"
                  "  JOIN CIDADE c ON c.ID_CIDADE = p.CODIGO_CIDADE"
                  " WHERE a.ID_APURACAO_CONTABIL = :apuracao");
  query.setParam("apuracao", context.assessmentId);
  bool consolidated = false;
  const EcdLayout& layout = context.layout;
  for (query.open(); !query.eof(); query.next()) {
    const db::Value situation = query.field("ECF_SIT_ESPECIAL");
    // With no special situation the period ends at DATA_FINAL; otherwise it ends at the
    // special-situation date.
    const bool ordinaryEnd = situation.isNull() || situation.asInt() == 0;
    const std::string indEscCons = query.field("IND_ESC_CONS").asText();
    // Once any row marks the book consolidated, the result stays true.
    consolidated = consolidated || indEscCons == "S";
    SpedWriter& line = context.writer.begin("0000")
                           .field("LECD")
                           .field(spedDate(query.field("DATA_INICIAL")))
                           .field(spedDate(ordinaryEnd ? query.field("DATA_FINAL") : query.field("ECD_DATA_SIT_ESP")))
                           .field(query.field("NOME"))
                           .field(query.field("CNPJ"))
                           .field(query.field("UF"))
                           .field(query.field("IE"))
                           .field(query.field("COD_MUN"))
                           .field(query.field("INSCRICAO_MUNICIPAL"))
                           .field(specialSituation(situation));
    // The since() checks append fields in layout order, and their sequence is the field order on
    // the line. The nested !since(5) check shows since(n) holds for layout n and later.
    if (layout.since(3)) {
      line.field(query.field("ECF_IND_SIT_INI_PER"))
          .field(query.field("IND_NIRE"))
          .field(query.field("ECD_FINALIDADE_ESCRITURACAO"))
          .field(query.field("COD_HASH_SUB"));
      // NIRE_SUBST (layouts 3 and 4): the ERP keeps no NIRE of a replaced book.
      if (!layout.since(5)) line.emptyField();
      line.field(query.field("EMPRESA_GRANDE_PORTE")).field(query.field("ECF_ECD_TIPO")).field(query.field("ECF_ECD_COD_SCP"));
    }
    if (layout.since(4)) line.field("N");  // IDENT_MF
    if (layout.since(5)) line.field(indEscCons);
    // Layout 8 adds a literal 0 before the chart-change indicator and the referential chart code.
    if (layout.since(8))
      line.field(0).field(query.field("INDICADOR_MUDANCA_PLANO_CONTAS")).field(query.field("CODIGO_PLANO_REFERENCIAL"));
    line.end();
  }
  return consolidated;
}

void write0001(const EcdContext& context) { context.writer.write("0001", 0); }

void write0007(const EcdContext& context) {
  db::Query query(context.connection,
                  "SELECT e.UF AS COD_ENT_REF,"
                  "       CASE WHEN TRIM(e.INSCRICAO_ESTADUAL) = 'ISENTO' THEN e.INSCRICAO_ESTADUAL"
                  "            ELSE SO_NUMERO(e.INSCRICAO_ESTADUAL) END AS COD_INSCR"
                  "  FROM EMPRESA e WHERE e.CODIGO_EMPRESA = :empresa"
                  " UNION"
                  " SELECT o.UF, SO_NUMERO(o.INSCRICAO_ESTADUAL)"
                  "  FROM EMPRESA o"
                  "  JOIN EMPRESA b ON TRIM(b.CGC) = TRIM(o.CGC)"
                  "                AND TRIM(b.INSCRICAO_ESTADUAL) = TRIM(o.INSCRICAO_ESTADUAL)"
                  "  JOIN FILIAL f ON f.CODIGO_EMPRESA_FILIAL = b.CODIGO_EMPRESA"
                  " WHERE f.CODIGO_EMPRESA = :empresa AND f.ATIVO = 1 AND f.COLIGADA = 0"
                  "   AND f.ID_FILIAL IN (SELECT NUMERO FROM CLAUSULA_IN WHERE CHAVE = :lista)"
                  // SQLite returns a UNION sorted, nulls first; PostgreSQL in no order unless told.
                  " ORDER BY 1 NULLS FIRST, 2 NULLS FIRST");
  query.setParam("empresa", context.company);
  query.setParam("lista", lists::kBranches);
  // One 0007 line per distinct row, in the sorted order.
  for (query.open(); !query.eof(); query.next())
    context.writer.write("0007", query.field(0), query.field(1));
}

void write0990(const EcdContext& context) { context.writer.writeClosing("0990"); }

}  // namespace apuracao::sped::ecd
