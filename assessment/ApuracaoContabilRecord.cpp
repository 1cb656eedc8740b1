/*
 * Builds all of the record dataset's SQL from one ordered column list: the list query, the insert,
 * the update and the delete, then hands them and the key field to a dataset. The list query reads
 * the indicators in kReadAsNWhenNull as "N" when null and adds two day/month columns after
 * CODIGO_PLANO_REFERENCIAL. Update and delete share one WHERE clause that matches the row by its
 * old key and by the old value of every other stored column. The order and contents of
 * kStoredColumns therefore drive all four statements at once.
 */
#include "assessment/ApuracaoContabilRecord.h"

#include <algorithm>
#include <string>

#include "platform/db/Dataset.h"

namespace apuracao::assessment {

// This order is the order of the select list and of the insert's columns and values, so a column
// added here appears in every statement.
const std::array<std::string_view, kStoredColumnCount> kStoredColumns = {
    "ID_APURACAO_CONTABIL", "CODIGO_EMPRESA", "DATA_INICIAL", "DATA_FINAL", "ECF_SIT_ESPECIAL",
    "ECF_IND_SIT_INI_PER", "ECF_PAT_REMAN_CIS", "ECF_RETIFICADORA", "ECF_NUM_REC", "ECD_NUM_REC",
    "FCONT_NUM_REC", "ECD_DATA_SIT_ESP", "ECF_ECD_TIPO", "ECF_ECD_COD_SCP", "ECF_NOME_SOCIO",
    "ECF_CNPJ_SOCIO", "ECF_OPT_REFIS", "ECF_OPT_PAES", "ECF_CONTADOR_NOME", "ECF_CONTADOR_CNPJ_CPF",
    "ECF_CONTADOR_COD_QUALIF", "ECF_CONTADOR_CRC", "ECF_CONTADOR_EMAIL", "ECF_CONTADOR_FONE", "ECF_PROCURADOR_NOME",
    "ECF_PROCURADOR_CNPJ_CPF", "ECF_PROCURADOR_COD_QUALIF", "ECF_PROCURADOR_CRC", "ECF_PROCURADOR_EMAIL",
    "ECF_PROCURADOR_FONE", "ECF_FORMA_TRIBUTACAO", "ECF_FORMA_APURACAO", "ECF_COD_QUALIF_PJ", "ECF_FORMA_TRIB_PER",
    "ECF_MES_BAL_RED", "ECF_TIP_ESC_PRE", "ECF_OPT_EXT_RTT", "ECF_DIF_FCONT", "ECF_IND_ALIQ_CSLL",
    "ECF_IND_QTE_SCP", "ECF_IND_ADM_FUN_CLU", "ECF_IND_PART_CONS", "ECF_IND_OP_EXT", "ECF_IND_OP_VINC",
    "ECF_IND_PJ_ENQUAD", "ECF_IND_PART_EXT", "ECF_IND_ATIV_RURAL", "ECF_IND_LUC_EXP", "ECF_IND_RED_ISEN",
    "ECF_IND_FIN", "ECF_IND_DOA_ELEIT", "ECF_IND_PART_COLIG", "ECF_IND_VEND_EXP", "ECF_IND_REC_EXT",
    "ECF_IND_ATIV_EXT", "ECF_IND_COM_EXP", "ECF_IND_PGTO_EXT", "ECF_IND_ECOM_TI", "ECF_IND_ROY_REC",
    "ECF_IND_ROY_PAG", "ECF_IND_REND_SERV", "ECF_IND_PGTO_REM", "ECF_IND_INOV_TEC", "ECF_IND_CAP_INF",
    "ECF_IND_PJ_HAB", "ECF_IND_POLO_AM", "ECF_IND_ZON_EXP", "ECF_IND_AREA_COM", "ECF_IND_AVAL_ESTOQ",
    "USUARIO_CRIACAO", "DATA_CRIACAO", "DATA_FECHAMENTO", "USUARIO_FECHAMENTO", "USUARIO_ECD", "USUARIO_ECF",
    "ULTIMA_DATA_GERACAO_ECF", "ULTIMA_DATA_GERACAO_ECD", "ECF_ASSINANTE_COD_QUALIF", "ECF_PROCURADOR_RESP_LEGAL",
    "ECF_PROCURADOR_CRC_UF", "ECF_PROCURADOR_CRC_DATA", "ECF_CONTADOR_RESP_LEGAL", "ECF_CONTADOR_CRC_UF",
    "ECF_CONTADOR_CRC_DATA", "ECD_HASH_ESCRITU_SUBSTITUIDA", "ECD_RESP_TERMO_NOME", "ECD_RESP_TERMO_CNPJ_CPF",
    "ECD_RESP_TERMO_COD_QUALIF", "ECD_RESP_TERMO_CRC", "ECD_RESP_TERMO_EMAIL", "ECD_RESP_TERMO_FONE",
    "ECD_RESP_TERMO_CRC_UF", "ECD_RESP_TERMO_CRC_DATA", "ECD_NOME_ARQUIVO_RTF", "ECD_FINALIDADE_ESCRITURACAO",
    "ECF_IND_REC_RECEITA", "ESCRITURACAO_CONSOLIDADA", "ID_ECF_COD_QUALIFICACAO", "CODIGO_MOTIVO_SUBSTITUICAO",
    "ID_ECF_PROC_COD_QUALIFICACAO", "ID_ECD_RESP_TERMO_COD_QUALIF", "ECF_JUSTITICATIVA_DIFERENCA",
    "INDICADOR_MODALIDADE_ECD", "INDICADOR_MUDANCA_PLANO_CONTAS", "CODIGO_PLANO_REFERENCIAL", "IND_REPES",
    "IND_RECAP", "IND_PADIS", "IND_REIDI", "IND_RECINE", "IND_RETID", "IND_OUTROS", "ECF_IND_DEREX",
    "ECF_IND_PAIS_A_PAIS", "ECF_IND_PR_TRANSF", "IND_OLEO_BUNKER", "IND_REPORTO", "IND_RET_II", "IND_RET_PMCMV",
    "IND_RET_EEI", "IND_EBAS", "IND_REPETRO_INDUSTRIALIZACAO", "IND_REPETRO_NACIONAL", "IND_REPETRO_PERMANENTE",
    "IND_REPETRO_TEMPORARIO",
};

// Only names that are also in kStoredColumns have an effect, since the statements loop over
// kStoredColumns and only ask whether each one is listed here.
const std::array<std::string_view, 20> kReadAsNWhenNull = {
    "IND_REPES", "IND_RECAP", "IND_PADIS", "IND_REIDI", "IND_RECINE", "IND_RETID", "IND_OUTROS",
    "ECF_IND_DEREX", "ECF_IND_PAIS_A_PAIS", "ECF_IND_PR_TRANSF", "IND_OLEO_BUNKER", "IND_REPORTO", "IND_RET_II",
    "IND_RET_PMCMV", "IND_RET_EEI", "IND_EBAS", "IND_REPETRO_INDUSTRIALIZACAO", "IND_REPETRO_NACIONAL",
    "IND_REPETRO_PERMANENTE", "IND_REPETRO_TEMPORARIO",
};

// These are the last thirteen names of kReadAsNWhenNull. The first seven (IND_REPES to IND_OUTROS)
// are read as "N", but a change writes their null as given, and the insert coalesces none of them.
const std::array<std::string_view, 13> kStoredAsNWhenNull = {
    "ECF_IND_DEREX", "ECF_IND_PAIS_A_PAIS", "ECF_IND_PR_TRANSF", "IND_OLEO_BUNKER", "IND_REPORTO",
    "IND_RET_II", "IND_RET_PMCMV", "IND_RET_EEI", "IND_EBAS", "IND_REPETRO_INDUSTRIALIZACAO",
    "IND_REPETRO_NACIONAL", "IND_REPETRO_PERMANENTE", "IND_REPETRO_TEMPORARIO",
};

namespace {

template <std::size_t N>
bool among(const std::array<std::string_view, N>& names, std::string_view name) {
  // A linear search, run once per column while a statement is built, over lists of at most 125
  // names.
  return std::ranges::find(names, name) != names.end();
}

// "dd/mm" of a date column, as a list column named `name`.
std::string dayAndMonth(std::string_view column, std::string_view name) {
  // A date cast to text reads "yyyy-mm-dd", so two characters from position 9 give "dd" and two
  // from position 6 give "mm". The column therefore reads "dd/mm". The trailing comma expects
  // another select item to follow.
  const std::string iso = "CAST(" + std::string(column) + " AS VARCHAR(10))";
  return "  SUBSTR(" + iso + ", 9, 2) || '/' || SUBSTR(" + iso + ", 6, 2) " + std::string(name) + ",";
}

// The changed-record rule: a save or delete finds its row only while every stored
// column still holds what the window read, so a change another user saved in the
// meantime is refused instead of overwritten (the dataset then reports the row as
// changed by another user). The indicators read as "N" when null compare the same way.
void appendUnchangedSinceRead(std::vector<std::string>& lines) {
  // The :OLD_ parameters carry the values as they were read, not as they were edited.
  lines.emplace_back("WHERE ID_APURACAO_CONTABIL = :OLD_ID_APURACAO_CONTABIL");
  for (std::string_view column : kStoredColumns) {
    if (column == "ID_APURACAO_CONTABIL") continue;
    const std::string name(column);
    // IS NOT DISTINCT FROM treats null as equal to null, where = would fail on any null column and
    // no row would match. For read-as-N columns the window holds "N" for a stored null, so both
    // sides are coalesced to let that stored null match.
    lines.push_back(among(kReadAsNWhenNull, column)
                        ? "  AND COALESCE(" + name + ", 'N') IS NOT DISTINCT FROM COALESCE(:OLD_" + name + ", 'N')"
                        : "  AND " + name + " IS NOT DISTINCT FROM :OLD_" + name);
  }
}

}  // namespace

db::SqlLines listQuery() {
  std::vector<std::string> lines{"SELECT"};
  for (std::string_view column : kStoredColumns) {
    std::string line = "  ";
    // The coalesced expression keeps the column name as its alias, so the dataset field keeps the
    // column's name.
    if (among(kReadAsNWhenNull, column)) line += "COALESCE(" + std::string(column) + ", 'N') ";
    line += column;
    line += ",";
    lines.push_back(std::move(line));
    // The two derived lines are placed right after CODIGO_PLANO_REFERENCIAL, in the middle of the
    // list rather than at its end.
    if (column == "CODIGO_PLANO_REFERENCIAL") {
      // The session renders dates "dd/mm/yyyy": its first five characters. Cut from
      // the ISO text of the date, which both engines give for a date cast to text.
      lines.push_back(dayAndMonth("DATA_INICIAL", "DT_I"));
      lines.push_back(dayAndMonth("DATA_FINAL", "DT_F"));
    }
  }
  // Drops the comma of the last select item, which is IND_REPETRO_TEMPORARIO, because the derived
  // lines come earlier in the list.
  lines.back().pop_back();
  lines.emplace_back("FROM APURACAO_CONTABIL");
  lines.emplace_back("WHERE CODIGO_EMPRESA = :empresa");
  lines.emplace_back("ORDER BY ID_APURACAO_CONTABIL");
  db::SqlLines sql;
  sql.assign(lines);
  return sql;
}

db::SqlLines insertStatement() {
  std::vector<std::string> lines{"INSERT INTO APURACAO_CONTABIL ("};
  for (std::string_view column : kStoredColumns) lines.push_back("  " + std::string(column) + ",");
  lines.back().pop_back();
  lines.emplace_back(") VALUES (");
  // Placeholders are built from the same list in the same order as the columns, so each value
  // lands in its own column.
  for (std::string_view column : kStoredColumns) lines.push_back("  :" + std::string(column) + ",");
  lines.back().pop_back();
  lines.emplace_back(")");
  db::SqlLines sql;
  sql.assign(lines);
  return sql;
}

// Every stored column is set from its new value, the key included. A null in any of the thirteen
// kStoredAsNWhenNull columns is stored as "N".
db::SqlLines modifyStatement() {
  std::vector<std::string> lines{"UPDATE APURACAO_CONTABIL SET"};
  for (std::string_view column : kStoredColumns) {
    const std::string name(column);
    lines.push_back("  " + name + " = " +
                    (among(kStoredAsNWhenNull, column) ? "COALESCE(:" + name + ", 'N')" : ":" + name) + ",");
  }
  lines.back().pop_back();
  // With the old-value condition, an update whose row was changed by another user after the read
  // matches no row.
  appendUnchangedSinceRead(lines);
  db::SqlLines sql;
  sql.assign(lines);
  return sql;
}

db::SqlLines deleteStatement() {
  std::vector<std::string> lines{"DELETE FROM APURACAO_CONTABIL"};
  // A delete uses the same old-value condition, so it likewise removes nothing when the row
  // changed since it was read.
  appendUnchangedSinceRead(lines);
  db::SqlLines sql;
  sql.assign(lines);
  return sql;
}

// The four statements are rebuilt on every call. keyFields names the identifier column, the same
// column the WHERE clause matches by its OLD value.
void configureRecordDataset(db::Dataset& dataset) {
  dataset.sql = listQuery();
  dataset.insertSql = insertStatement();
  dataset.modifySql = modifyStatement();
  dataset.deleteSql = deleteStatement();
  dataset.keyFields = {"ID_APURACAO_CONTABIL"};
}

}  // namespace apuracao::assessment
