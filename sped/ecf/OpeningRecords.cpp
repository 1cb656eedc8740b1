/*
 * Builds block 0 from SQL statements. Each record lists its fields with the layouts that have
 * them, recordStatement turns that list into a SELECT ending in the end marker, and writeRows runs
 * it against the assessment and writes every row as a mode-1 SPED line. FORMA_TRIB_PER and
 * MES_BAL_RED are worked out in C++ from the assessment and bound as parameters for layouts from
 * 4. writeBlock0 calls the writers in file order, and 0001's indicator depends on whether 0000
 * found its row.
 */
#include "sped/ecf/OpeningRecords.h"

#include "platform/db/Query.h"
#include "sped/ecf/EcfContext.h"
#include "sped/ecf/QueryRowWriter.h"
#include "sped/ecf/RecordQuery.h"

namespace apuracao::sped::ecf {
namespace {

// The assessment's row, its company, and the company's postal-code row and city.
constexpr std::string_view kAssessmentCompany =
    " FROM APURACAO_CONTABIL a"
    " JOIN EMPRESA e ON e.CODIGO_EMPRESA = a.CODIGO_EMPRESA"
    " JOIN CEP p ON p.CEP = e.CEP"
    " JOIN CIDADE c ON c.ID_CIDADE = p.CODIGO_CIDADE"
    " WHERE a.ID_APURACAO_CONTABIL = :apuracao";

// The assessment's row alone, for records that read no company column; callers append further
// conditions after it with " AND …".
constexpr std::string_view kAssessmentOnly = " FROM APURACAO_CONTABIL a WHERE a.ID_APURACAO_CONTABIL = :apuracao";

// Writes every row of the statement; returns how many.
int writeRows(const EcfContext& context, const std::string& sql, auto&&... parameters) {
  db::Query query(context.connection, sql);
  query.setParam("apuracao", context.assessment.id);
  (query.setParam(parameters.first, parameters.second), ...);
  int rows = 0;
  // Count 0 with mode 1 and "|" writes the columns before the end marker as one record; rows grows
  // in the loop step, so it counts the lines written.
  for (query.open(); !query.eof(); query.next(), ++rows) GravaLinhaSPED(query, 0, "|", 1, context.writer);
  return rows;
}

std::string digitsOfDocument(std::string_view column) {
  // SQL that strips dots, hyphens and slashes and then trims, so "1.2/3-4" comes out as "1234".
  return "TRIM(REPLACE(REPLACE(REPLACE(" + std::string(column) + ", '.', ''), '-', ''), '/', ''))";
}

// Returns whether a 0000 row was written: the inner joins to company, postal code and city give no
// row when the company lacks one of these, and 0001 is then written with "1".
bool write0000(const EcfContext& context) {
  const std::string cnpj = digitsOfDocument("e.CGC");
  const std::string situationDate = spedDateSql("a.ECD_DATA_SIT_ESP");
  const std::string start = spedDateSql("a.DATA_INICIAL");
  const std::string end = spedDateSql("a.DATA_FINAL");
  const RecordField fields[]{
      {"'0000'"}, {"'LECF'"}, {"CAST(:versao AS VARCHAR(4))"}, {cnpj}, {"SUBSTR(e.RAZAO_SOCIAL, 1, 100)"},
      {"a.ECF_IND_SIT_INI_PER"}, {"a.ECF_SIT_ESPECIAL"},
      {"CASE WHEN a.ECF_SIT_ESPECIAL = 6 THEN a.ECF_PAT_REMAN_CIS END"}, {situationDate}, {start}, {end},
      {"a.ECF_RETIFICADORA"}, {"a.ECF_NUM_REC"}, {"a.ECF_ECD_TIPO"}, {"a.ECF_ECD_COD_SCP"},
  };
  // Only layout 11's generator is told its version; the earlier ones write their own.
  std::string version(context.layout.takesVersion ? std::string_view(context.parameters.version)
                                                   : context.layout.version);
  // Pads on the left to four characters, so "11" becomes "0011"; a longer text is left as it is.
  if (version.size() < 4) version.insert(0, 4 - version.size(), '0');
  return writeRows(context, recordStatement(fields, context.layout, kAssessmentCompany),
                   std::pair{"versao", version}) > 0;
}

// Layouts 1 and 2 close 0010 with OPT_EXT_RTT and DIF_FCONT, which layout 3
// replaced by IND_REC_RECEITA; OPT_PAES is there up to layout 6; from layout 4
// the quarter and month indicators are spread over the period's months.
void write0010(const EcfContext& context) {
  // A field with two numbers exists only from the first to the last of those layouts, one with a
  // single number from that layout on; from layout 4, FORMA_TRIB_PER and MES_BAL_RED come from the
  // bound parameters instead of the stored columns.
  const RecordField fields[]{
      {"'0010'"},
      {"' '"},  // HASH_ECF_ANTERIOR
      {"a.ECF_OPT_REFIS"},
      {"a.ECF_OPT_PAES", 1, 6},
      {"a.ECF_FORMA_TRIBUTACAO"},
      {"a.ECF_FORMA_APURACAO"},
      {"a.ECF_COD_QUALIF_PJ"},
      {"a.ECF_FORMA_TRIB_PER", 1, 3},
      {"a.ECF_MES_BAL_RED", 1, 3},
      {"CAST(:forma_trib_per AS VARCHAR(4))", 4},
      {"CAST(:mes_bal_red AS VARCHAR(12))", 4},
      {"a.ECF_TIP_ESC_PRE"},
      {"' '"},  // TIP_ENT
      {"' '"},  // FORMA_APUR_I
      {"' '"},  // APUR_CSLL
      {"a.ECF_OPT_EXT_RTT", 1, 2},
      {"a.ECF_DIF_FCONT", 1, 2},
      {"CASE WHEN a.ECF_FORMA_TRIBUTACAO IN (1, 2, 6, 8, 9) THEN NULL ELSE a.ECF_IND_REC_RECEITA END", 3},
  };
  writeRows(context, recordStatement(fields, context.layout, kAssessmentOnly),
            std::pair{"forma_trib_per", quarterlyTaxation(context.assessment)},
            std::pair{"mes_bal_red", monthlyReductionBalances(context.assessment)});
}

// Up to layout 6 three more indicators (donations to electoral campaigns,
// export sales, commercial exporter); the country-by-country report from
// layout 3, DEREX from 4 and transfer pricing from 10, as the published
// layouts have them.
void write0020(const EcfContext& context) {
  const RecordField fields[]{
      {"'0020'"},
      {"a.ECF_IND_ALIQ_CSLL"}, {"a.ECF_IND_QTE_SCP"}, {"a.ECF_IND_ADM_FUN_CLU"}, {"a.ECF_IND_PART_CONS"},
      {"a.ECF_IND_OP_EXT"}, {"a.ECF_IND_OP_VINC"}, {"a.ECF_IND_PJ_ENQUAD"}, {"a.ECF_IND_PART_EXT"},
      {"a.ECF_IND_ATIV_RURAL"}, {"a.ECF_IND_LUC_EXP"}, {"a.ECF_IND_RED_ISEN"}, {"a.ECF_IND_FIN"},
      {"a.ECF_IND_DOA_ELEIT", 1, 6},
      {"a.ECF_IND_PART_COLIG"},
      {"a.ECF_IND_VEND_EXP", 1, 6},
      {"a.ECF_IND_REC_EXT"}, {"a.ECF_IND_ATIV_EXT"},
      {"a.ECF_IND_COM_EXP", 1, 6},
      {"a.ECF_IND_PGTO_EXT"},
      {"a.ECF_IND_ECOM_TI"}, {"a.ECF_IND_ROY_REC"}, {"a.ECF_IND_ROY_PAG"}, {"a.ECF_IND_REND_SERV"},
      {"a.ECF_IND_PGTO_REM"}, {"a.ECF_IND_INOV_TEC"}, {"a.ECF_IND_CAP_INF"}, {"a.ECF_IND_PJ_HAB"},
      {"a.ECF_IND_POLO_AM"}, {"a.ECF_IND_ZON_EXP"}, {"a.ECF_IND_AREA_COM"},
      {"COALESCE(a.ECF_IND_PAIS_A_PAIS, 'N')", 3}, {"COALESCE(a.ECF_IND_DEREX, 'N')", 4},
      {"a.ECF_IND_PR_TRANSF", 10},
  };
  writeRows(context, recordStatement(fields, context.layout, kAssessmentOnly));
}

// Layout 9 lists the special regimes of its time; from layout 10 those of today.
void write0021(const EcfContext& context) {
  const RecordField fields[]{
      {"'0021'"}, {"a.IND_REPES"}, {"a.IND_RECAP"}, {"a.IND_PADIS"},
      {"a.IND_PATVD", 9, 9},
      {"a.IND_REIDI"},
      {"a.IND_REPENEC", 9, 9}, {"a.IND_REICOMP", 9, 9}, {"a.IND_RETAERO", 9, 9},
      {"a.IND_RECINE"},
      {"a.IND_RESIDUOS_SOLIDOS", 9, 9}, {"a.IND_RECOPA", 9, 9}, {"a.IND_COPA_DO_MUNDO", 9, 9},
      {"a.IND_RETID"},
      {"a.IND_REPNBL_REDES", 9, 9}, {"a.IND_REIF", 9, 9}, {"a.IND_OUTROS", 9, 9},
      {"a.IND_OLEO_BUNKER", 10}, {"a.IND_REPORTO", 10}, {"a.IND_RET_II", 10}, {"a.IND_RET_PMCMV", 10},
      {"a.IND_RET_EEI", 10}, {"a.IND_EBAS", 10}, {"a.IND_REPETRO_INDUSTRIALIZACAO", 10},
      {"a.IND_REPETRO_NACIONAL", 10}, {"a.IND_REPETRO_PERMANENTE", 10}, {"a.IND_REPETRO_TEMPORARIO", 10},
  };
  // 0021 only has a row when ECF_IND_PJ_HAB is 'S'; otherwise the statement returns nothing and no
  // 0021 line is written.
  writeRows(context,
            recordStatement(fields, context.layout, std::string(kAssessmentOnly) + " AND a.ECF_IND_PJ_HAB = 'S'"));
}

void write0030(const EcfContext& context) {
  const RecordField fields[]{
      {"'0030'"}, {"e.NATUREZA_ESTABELECIMENTO"}, {"SUBSTR(e.CNAE, 1, 7)"}, {"e.ENDERECO"},
      {"SUBSTR(e.NUMERO, 1, 6)"}, {"' '"},  // COMPL
      {"e.BAIRRO"}, {"e.UF"}, {"c.CODIGO_MUNICIPIO_IBGE"}, {"REPLACE(p.CEP, '-', '')"}, {"' '"},  // NUM_TEL
      {"e.E_MAIL"},
  };
  writeRows(context, recordStatement(fields, context.layout, kAssessmentCompany));
}

void write0035(const EcfContext& context) {
  const RecordField fields[]{{"'0035'"}, {"a.ECF_ECD_COD_SCP"}, {"' '"}};
  // No 0035 line is written unless the assessment has an SCP code.
  writeRows(context, recordStatement(fields, context.layout,
                                     std::string(kAssessmentOnly) + " AND a.ECF_ECD_COD_SCP IS NOT NULL"));
}

// A qualification code as three digits.
std::string threeDigits(std::string_view column) {
  const std::string c(column);
  // Left-pads with zeros by value: 5 gives '005', 42 gives '042', and 123 stays '123'.
  return "CASE WHEN " + c + " < 10 THEN '00' || CAST(" + c + " AS VARCHAR(10)) WHEN " + c +
         " < 100 THEN '0' || CAST(" + c + " AS VARCHAR(10)) ELSE CAST(" + c + " AS VARCHAR(10)) END";
}

// 0930: the accountant and the attorney, once each when the two are the same.
void write0930(const EcfContext& context) {
  std::string sql;
  for (std::string_view who : {"ECF_CONTADOR", "ECF_PROCURADOR"}) {
    const std::string p = "a." + std::string(who);
    const RecordField fields[]{
        {"'0930' REG"}, {p + "_NOME"}, {p + "_CNPJ_CPF"}, {threeDigits(p + "_COD_QUALIF")}, {p + "_CRC"},
        {p + "_EMAIL"}, {p + "_FONE"},
    };
    if (!sql.empty()) sql += " UNION ";
    // Each part yields its row only when that person's name is set; UNION drops a duplicate row,
    // so an accountant who is also the attorney, with identical data, is written once.
    sql += recordStatement(fields, context.layout, std::string(kAssessmentOnly) + " AND " + p + "_NOME IS NOT NULL");
  }
  // A union has no order of its own; the file must be the same on every engine.
  writeRows(context, sql + " ORDER BY 2, 3, 4");
}

}  // namespace

std::string quarterlyTaxation(const EcfAssessment& assessment) {
  const int first = assessment.initialDate.month();
  const int last = assessment.finalDate.month();
  std::string text;
  // Quarter q spans months 3q+1 to 3q+3 and overlaps when it starts by the last month and ends at
  // or after the first. Months 4 to 12 with taxation "R" give "0RRR"; an empty taxation letter
  // gives "0" for every quarter.
  for (int quarter = 0; quarter < 4; ++quarter) {
    const bool overlaps = quarter * 3 + 1 <= last && quarter * 3 + 3 >= first;
    text += overlaps && !assessment.periodTaxation.empty() ? assessment.periodTaxation : std::string("0");
  }
  return text;
}

std::string monthlyReductionBalances(const EcfAssessment& assessment) {
  if (!assessment.reductionBalances) return {};
  std::string text;
  for (int month = 1; month <= 12; ++month)
    text += month >= assessment.initialDate.month() && month <= assessment.finalDate.month()
                ? *assessment.reductionBalances
                : std::string("0");
  return text;
}

void writeBlock0(const EcfContext& context) {
  // Reports progress once for the whole block, before any line is written.
  context.progress("0000");
  const bool identified = write0000(context);
  context.writer.write("0001", identified ? "0" : "1");
  write0010(context);
  write0020(context);
  // 0021 is written only for layouts whose record list includes it.
  if (context.layout.has("0021")) write0021(context);
  write0030(context);
  write0035(context);
  write0930(context);
  context.writer.writeClosing("0990");
}

}  // namespace apuracao::sped::ecf
