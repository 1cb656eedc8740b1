/*
 * Fills in a new assessment record before it is first saved. fillNewAssessment sets the
 * identifier, company, creation date and user, applies fixed defaults and "N" to the yes/no
 * indicators, and then overwrites the kCopied columns with those of the company's latest
 * assessment. That row is read by the query that latestAssessmentQuery builds from the same table.
 * Copying runs last, so a copied value replaces the default of the same column. The indicator
 * ranges depend on the order of kStoredColumns.
 */
#include "assessment/NewAssessment.h"

#include <string>
#include <string_view>
#include <utility>

#include "assessment/ApuracaoContabilRecord.h"
#include "data/SessionQueries.h"
#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/db/Query.h"

namespace apuracao::assessment {
namespace {

// Values of a new record; yes/no indicators not listed default to "N".
const std::pair<std::string_view, int> kNumberDefaults[] = {
    {"ECF_SIT_ESPECIAL", 0},         {"ECF_IND_SIT_INI_PER", 0},          {"ECF_ECD_TIPO", 0},
    {"ECF_CONTADOR_COD_QUALIF", 900}, {"ECF_PROCURADOR_COD_QUALIF", 309}, {"ECF_FORMA_TRIBUTACAO", 1},
    {"ECF_IND_AVAL_ESTOQ", 1},       {"ECD_FINALIDADE_ESCRITURACAO", 0},  {"ECF_IND_REC_RECEITA", 2},
    {"ESCRITURACAO_CONSOLIDADA", 0}, {"INDICADOR_MODALIDADE_ECD", 0},     {"INDICADOR_MUDANCA_PLANO_CONTAS", 0},
};
// These defaults are set as strings, so "01" keeps its leading zero.
const std::pair<std::string_view, std::string_view> kTextDefaults[] = {
    {"ECF_FORMA_APURACAO", "A"}, {"ECF_COD_QUALIF_PJ", "01"}, {"ECF_FORMA_TRIB_PER", "R"},
    {"ECF_MES_BAL_RED", "E"},    {"ECF_TIP_ESC_PRE", "L"},    {"ECF_IND_ALIQ_CSLL", "N"},
};
// Option indicators outside the two ranges that also start as "N".
const std::string_view kNoDefaults[] = {
    "ECF_RETIFICADORA", "ECF_OPT_REFIS", "ECF_OPT_PAES", "ECF_OPT_EXT_RTT",
};

// Yes/no indicators ECF_IND_ADM_FUN_CLU to ECF_IND_AREA_COM and IND_REPES to the end: "N".
bool isIndicatorDefaultingToN(std::string_view column) {
  // Each range is found by name while walking kStoredColumns in order, and both ends are included,
  // because a flag is raised before the match test and lowered after it. For example,
  // ECF_IND_AREA_COM itself returns true. If a range's first name is not in kStoredColumns, no
  // column of that range matches.
  static const std::string_view kFirstRange[] = {"ECF_IND_ADM_FUN_CLU", "ECF_IND_AREA_COM"};
  static const std::string_view kSecondRange[] = {"IND_REPES", "IND_REPETRO_TEMPORARIO"};
  bool inFirst = false;
  bool inSecond = false;
  for (std::string_view c : kStoredColumns) {
    if (c == kFirstRange[0]) inFirst = true;
    if (c == kSecondRange[0]) inSecond = true;
    if ((inFirst || inSecond) && c == column) return true;
    if (c == kFirstRange[1]) inFirst = false;
    if (c == kSecondRange[1]) inSecond = false;
  }
  return false;
}

// How a column of the latest assessment is copied. Number turns null into 0, and NumberWhenSet
// keeps the new record's default on null. Text copies the value as it is, null included.
// ThroughText passes the value through the field's text form.
enum class Copy { Number, NumberWhenSet, Text, ThroughText };

// This order sets both the select's column order and the order in which the columns are copied.
const std::pair<std::string_view, Copy> kCopied[] = {
    {"ECF_SIT_ESPECIAL", Copy::Number},
    {"ECF_IND_SIT_INI_PER", Copy::Number},
    {"ECF_PAT_REMAN_CIS", Copy::Number},
    {"ECF_OPT_REFIS", Copy::Text},
    {"ECF_OPT_PAES", Copy::Text},
    {"ECF_CONTADOR_COD_QUALIF", Copy::Number},
    {"ECF_CONTADOR_CRC", Copy::Text},
    {"ECF_CONTADOR_EMAIL", Copy::Text},
    {"ECF_CONTADOR_FONE", Copy::Text},
    {"ECF_PROCURADOR_COD_QUALIF", Copy::NumberWhenSet},
    {"ECF_PROCURADOR_CRC", Copy::Text},
    {"ECF_PROCURADOR_EMAIL", Copy::Text},
    {"ECF_PROCURADOR_FONE", Copy::Text},
    {"ECF_FORMA_TRIBUTACAO", Copy::Number},
    {"ECF_FORMA_APURACAO", Copy::Text},
    {"ECF_COD_QUALIF_PJ", Copy::Text},
    {"ECF_FORMA_TRIB_PER", Copy::Text},
    {"ECF_MES_BAL_RED", Copy::Text},
    {"ECF_OPT_EXT_RTT", Copy::Text},
    {"ECF_DIF_FCONT", Copy::Text},
    {"ECF_IND_ALIQ_CSLL", Copy::Text},
    {"ECF_IND_QTE_SCP", Copy::Number},
    {"ECF_IND_ADM_FUN_CLU", Copy::Text},
    {"ECF_IND_PART_CONS", Copy::Text},
    {"ECF_IND_OP_EXT", Copy::Text},
    {"ECF_IND_OP_VINC", Copy::Text},
    {"ECF_IND_PJ_ENQUAD", Copy::Text},
    {"ECF_IND_PART_EXT", Copy::Text},
    {"ECF_IND_ATIV_RURAL", Copy::Text},
    {"ECF_IND_RED_ISEN", Copy::Text},
    {"ECF_IND_FIN", Copy::Text},
    {"ECF_IND_DOA_ELEIT", Copy::Text},
    {"ECF_IND_PART_COLIG", Copy::Text},
    {"ECF_IND_VEND_EXP", Copy::Text},
    {"ECF_IND_REC_EXT", Copy::Text},
    {"ECF_IND_ATIV_EXT", Copy::Text},
    {"ECF_IND_COM_EXP", Copy::Text},
    {"ECF_IND_PGTO_EXT", Copy::Text},
    {"ECF_IND_ECOM_TI", Copy::Text},
    {"ECF_IND_ROY_REC", Copy::Text},
    {"ECF_IND_ROY_PAG", Copy::Text},
    {"ECF_IND_REND_SERV", Copy::Text},
    {"ECF_IND_PGTO_REM", Copy::Text},
    {"ECF_IND_INOV_TEC", Copy::Text},
    {"ECF_IND_PJ_HAB", Copy::Text},
    {"ECF_IND_ZON_EXP", Copy::Text},
    {"ECF_IND_AREA_COM", Copy::Text},
    {"ECF_IND_AVAL_ESTOQ", Copy::ThroughText},
    {"ESCRITURACAO_CONSOLIDADA", Copy::Number},
    {"IND_REPES", Copy::Text},
    {"IND_RECAP", Copy::Text},
    {"IND_PADIS", Copy::Text},
    {"IND_REIDI", Copy::Text},
    {"IND_RECINE", Copy::Text},
    {"IND_RETID", Copy::Text},
    {"IND_OUTROS", Copy::Text},
};

db::SqlLines latestAssessmentQuery() {
  std::vector<std::string> lines{"SELECT ID_APURACAO_CONTABIL"};
  for (const auto& [column, how] : kCopied) {
    const std::string name(column);
    // Only names starting with "IND_" read null as 'N'. The ECF_IND_ columns start with "ECF_", so
    // they are copied as stored, null included.
    const bool readAsN = name.starts_with("IND_");
    lines.push_back("  , " + (readAsN ? "COALESCE(" + name + ", 'N') " : std::string()) + name);
  }
  lines.emplace_back("FROM APURACAO_CONTABIL");
  lines.emplace_back("WHERE CODIGO_EMPRESA = :empresa");
  // Nulls placed as SQLite places them (lowest): PostgreSQL puts them first when descending.
  lines.emplace_back("ORDER BY DATA_INICIAL DESC NULLS LAST, ID_APURACAO_CONTABIL DESC");
  // Ties on the start date go to the highest identifier, and LIMIT 1 keeps only that row.
  lines.emplace_back("LIMIT 1");
  db::SqlLines sql;
  sql.assign(std::move(lines));
  return sql;
}

}  // namespace

std::int64_t fillNewAssessment(db::Dataset& record, db::Connection& connection, std::int64_t company) {
  // The identifier is taken from the sequence before any lookup, so it is used up even when the
  // company has no earlier assessment.
  record.fieldByName("ID_APURACAO_CONTABIL").setValue(data::ProximoSequencial(connection, kSequence));
  record.fieldByName("CODIGO_EMPRESA").setValue(company);
  record.fieldByName("DATA_CRIACAO").setValue(data::DataHoraServidor(connection).date());
  record.fieldByName("USUARIO_CRIACAO").setValue(data::UsuarioAtual(connection));

  for (const auto& [column, value] : kNumberDefaults) record.fieldByName(column).setValue(value);
  for (const auto& [column, value] : kTextDefaults) record.fieldByName(column).setValue(std::string(value));
  for (std::string_view column : kNoDefaults) record.fieldByName(column).setValue("N");
  // Each stored column is tested against the two indicator ranges. These "N"s are set before
  // copying, so a copied value replaces them.
  for (std::string_view column : kStoredColumns)
    if (isIndicatorDefaultingToN(column)) record.fieldByName(column).setValue("N");

  db::Query latest(connection);
  latest.sql = latestAssessmentQuery();
  latest.setParam("empresa", company);
  latest.open();
  // The company has no earlier assessment: the record keeps only the defaults, and 0 reports that
  // nothing was copied.
  if (latest.eof()) return 0;
  for (const auto& [column, how] : kCopied) {
    const db::Value value = latest.field(column);
    db::Field& field = record.fieldByName(column);
    switch (how) {
      // Example: a null ECF_IND_QTE_SCP in the latest assessment becomes 0 here, while a null
      // ECF_PROCURADOR_COD_QUALIF leaves the default 309 in place.
      case Copy::Number: field.setValue(value.isNull() ? db::Value(0) : value); break;
      case Copy::NumberWhenSet:
        if (!value.isNull()) field.setValue(value);
        break;
      case Copy::Text: field.setValue(value); break;
      // ECF_IND_AVAL_ESTOQ goes through its text form, so the new field converts it to its own
      // type, replacing the default 1.
      case Copy::ThroughText: field.setText(value.asText()); break;
    }
  }
  return latest.field("ID_APURACAO_CONTABIL").asInt();
}

}  // namespace apuracao::assessment
