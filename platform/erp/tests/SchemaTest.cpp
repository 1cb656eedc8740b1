/*
 * Checks the schema the ERP creates: the tables and views the module uses, the columns of
 * APURACAO_CONTABIL, its sequences, and that the PostgreSQL and embedded schemas match. objects
 * and structureOf read each engine's own catalogue, information_schema on PostgreSQL and
 * sqlite_master on SQLite. They return the names as sets, so the comparisons ignore order. The
 * engine comparison runs only when the test database is PostgreSQL. It then builds an embedded
 * memory database beside it, removes the differences each engine is allowed, and requires both set
 * differences to be empty.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include <set>
#include <string>

#include "platform/db/Query.h"
#include "platform/erp/ErpDatabase.h"
#include "platform/erp/testing/ErpTestDatabase.h"
#include "platform/erp/tests/ErpAssertions.h"

namespace apuracao::erp {
namespace {

// Names of the tables or views of the given type. PostgreSQL names are upper-cased to match
// SQLite's, the connection's temporary schema is searched as well, and any table type other than
// VIEW counts as 'table'.
std::set<std::string> objects(db::Connection& connection, const char* type) {
  db::Query query(connection, connection.isPostgresql()
                                  ? "SELECT UPPER(table_name) FROM information_schema.tables"
                                    " WHERE table_schema IN (current_schema(), pg_my_temp_schema()::regnamespace::text)"
                                    " AND CASE table_type WHEN 'VIEW' THEN 'view' ELSE 'table' END = :type"
                                  : "SELECT name FROM sqlite_master WHERE type = :type");
  // Both engines' queries take the same :type value, 'table' or 'view'.
  query.setParam("type", type);
  std::set<std::string> names;
  for (query.open(); !query.eof(); query.next()) names.insert(query.field(0).asText());
  return names;
}

TEST(ErpSchema, CreatesEveryTableAndViewTheModuleUses) {
  db::Connection db = testing::emptyErpDatabase();
  const std::set<std::string> tables = objects(db, "table");
  for (const char* table :
       {"DUAL", "KORVA_SESSION", "USUARIO_PERMISSAO", "USUARIO_EMPRESA", "ERP_VERSAO_ESQUEMA", "PAIS",
        "ESTADO", "CIDADE", "CEP", "CONFIG_KORVA", "EMPRESA", "FILIAL", "CONTA_CONTABIL", "PLANO_CONTAS_REFERENCIAL",
        "CONTA_CONTABIL_REFERENCIAL", "HISTORICO", "OBJETO_CUSTO", "CONFIGURACAO_EXERCICIO", "ENCERRAMENTO_EXERCICIO",
        "LANCAMENTO_CONTABIL", "ITEM_LANCAMENTO_CONTABIL", "SALDO_CONTA", "INCONSISTENCIA_CONTABILIZACAO",
        "TIPO_LANCAMENTO_LALUR", "TIPO_LANCAMENTO_LACS", "TIPO_LANCAMENTO_L210", "APURACAO_LALUR_TABELA_RFB",
        "VERSAO_LEIAUTE_SPED", "APURACAO_CONTABIL", "ECD_EMPRESA_CONSOLIDADA", "ECD_CONTA_CONSOLIDADA",
        "ECD_VALOR_ELIMINADO", "APURACAO_CONTABIL_SOCIOS", "LANCAMENTO_EXTEMPORANEO", "APURACAO_LALUR",
        "APURACAO_LACS", "APURACAO_L210", "APURACAO_LALUR_CONTAS_PARTEB", "APURACAO_LALUR_LANC_PARTEB",
        "APURACAO_LACS_LANC_PARTEB", "APURACAO_LALUR_CONTAS", "APURACAO_LACS_CONTAS", "APURACAO_LALUR_LANCAMENTOS",
        "APURACAO_LACS_LANCAMENTOS"})
    EXPECT_TRUE(tables.contains(table)) << table;

  // Every view can be read on a connection with the server side installed.
  for (const std::string& view : objects(db, "view")) {
    // LIMIT 1 keeps each read small, because only opening the query is checked.
    db::Query query(db, "SELECT * FROM " + view + " LIMIT 1");
    EXPECT_NO_THROW(query.open()) << view;
  }
  // Views are listed again here for the name checks below.
  const std::set<std::string> views = objects(db, "view");
  for (const char* view :
       {"V_LANCAMENTO_CONTABIL", "EMPRESAS_PERMITIDAS", "V_ECF_IND_SITUACAO_ESPECIAL", "V_ECF_IND_INICIO_PERIODO",
        "V_ECF_IND_TIPO_ECF", "V_ECF_FORMA_TRIBUTACAO", "V_ECF_FORMA_TRIBUTACAO_PERIODO", "V_ECF_QUALIFICACAO_PJ",
        "V_ECF_FORMA_APUR_ESTIMA_MENSAL", "V_ECF_ESCRITURACAO", "V_ECF_COD_QUALIFICACAO", "V_ECF_AVALIACAO_ESTOQUE",
        "V_ECF_IND_REC_RECEITA", "V_ECF_QUALIFICACAO_SOCIO", "V_ECF_QUALIFICACAO_RESP_LEGAL"})
    EXPECT_TRUE(views.contains(view)) << view;
  // The counters: a table on SQLite, a view over real sequences on PostgreSQL.
  EXPECT_TRUE(tables.contains("SEQUENCIA") || views.contains("SEQUENCIA"));
}

TEST(ErpSchema, AssessmentHasItsStoredAndFileColumns) {
  db::Connection db = testing::emptyErpDatabase();
  // bytea is reported as BLOB so the file columns are counted the same way on both engines.
  db::Query columns(db, db.isPostgresql()
                           ? "SELECT UPPER(column_name), CASE data_type WHEN 'bytea' THEN 'BLOB' ELSE data_type END"
                             " FROM information_schema.columns"
                             " WHERE table_schema = current_schema() AND table_name = 'apuracao_contabil'"
                           : "SELECT name, type FROM pragma_table_info('APURACAO_CONTABIL')");
  std::set<std::string> names;
  int blobs = 0;
  for (columns.open(); !columns.eof(); columns.next()) {
    names.insert(columns.field(0).asText());
    if (columns.field(1).asText() == "BLOB") ++blobs;
  }
  // Exactly three file columns are expected.
  EXPECT_EQ(blobs, 3);
  // 125 stored columns, 3 files and the 9 program indicators of ECF layout 9.
  EXPECT_EQ(names.size(), 137U);
  for (const char* column : {"ID_APURACAO_CONTABIL", "ECF_PAT_REMAN_CIS", "ECF_IND_AVAL_ESTOQ",
                             "ECF_JUSTITICATIVA_DIFERENCA", "ID_ECD_RESP_TERMO_COD_QUALIF", "IND_REPETRO_TEMPORARIO",
                             "ECD_ARQUIVO_RTF", "ECD_ARQUIVO_GERADO", "ECF_ARQUIVO_GERADO", "IND_REIF"})
    EXPECT_TRUE(names.contains(column)) << column;
}

TEST(ErpSchema, EveryModuleSequenceExistsAndStartsAtOne) {
  db::Connection db = testing::emptyErpDatabase();
  for (const char* sequence :
       {"SQ_APURACAO_CONTABIL", "SQ_APURACAO_CONTABIL_SOCIOS", "SQ_LANCAMENTO_EXTEMPORANEO",
        "SQ_ECD_EMPRESA_CONSOLIDADA", "SQ_ECD_CONTA_CONSOLIDADA", "SQ_ECD_VALOR_ELIMINADO", "SQ_APURACAO_LALUR_CONTAS",
        "SQ_APURACAO_LACS_CONTAS", "SQ_APURACAO_LALUR_LANCAMENTOS", "SQ_APURACAO_LACS_LANCAMENTOS",
        "SQ_APURACAO_LALUR_LANC_PARTEB", "SQ_APURACAO_LACS_LANC_PARTEB"}) {
    // Sequences are named with the KORVA_FIS prefix. NEXTVAL on a fresh database must return 1,
    // and because it also advances the sequence, each one is read only once.
    db::Query next(db, std::string("SELECT NEXTVAL('KORVA_FIS.") + sequence + "')");
    EXPECT_EQ(next.scalar().asInt(), 1) << sequence;
  }
}

// "TABLE.COLUMN [NOT NULL]" for every column of every table and view, and "index NAME".
using Structure = std::set<std::string>;

// On SQLite a column counts as NOT NULL when notnull plus pk is nonzero, so key columns are marked
// like PostgreSQL's non-nullable ones. Both engines contribute view columns as well as table
// columns.
Structure structureOf(db::Connection& connection) {
  Structure structure;
  const bool server = connection.isPostgresql();
  db::Query columns(connection,
                    server ? "SELECT UPPER(table_name), UPPER(column_name), CASE is_nullable WHEN 'NO' THEN 1 ELSE 0 END"
                             "  FROM information_schema.columns WHERE table_schema = current_schema()"
                           : "SELECT m.name, c.name, c.\"notnull\" + c.pk FROM sqlite_master m"
                             "  JOIN pragma_table_info(m.name) c WHERE m.type IN ('table', 'view')");
  for (columns.open(); !columns.eof(); columns.next())
    structure.insert(columns.field(0).asText() + "." + columns.field(1).asText() +
                     (columns.field(2).asInt() != 0 ? " NOT NULL" : ""));
  // Indexes the scripts create by name (not those of keys and unique constraints).
  db::Query indexes(connection,
                    server ? "SELECT UPPER(indexname) FROM pg_indexes WHERE schemaname = current_schema()"
                             "   AND (indexname LIKE 'ix\\_%' OR indexname LIKE 'ux\\_%')"
                           : "SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL");
  // The prefix keeps index names apart from column entries in the same set.
  for (indexes.open(); !indexes.eof(); indexes.next()) structure.insert("index " + indexes.field(0).asText());
  return structure;
}

// The schema is written once and typed by each engine; what only one engine
// adds must not change the tables the module reads.
TEST(ErpSchema, BothEnginesHoldTheSameTablesColumnsAndIndexes) {
  db::Connection db = testing::emptyErpDatabase();
  // On SQLite there is no second engine to compare with.
  if (!db.isPostgresql()) GTEST_SKIP() << "compares the PostgreSQL schema with the embedded one";
  // A fresh embedded database gives the SQLite side of the comparison.
  db::Connection embedded = createMemoryDatabase();
  Structure server = structureOf(db);
  Structure embeddedOne = structureOf(embedded);
  // The session parameters are each connection's own table on the server (not in its schema).
  EXPECT_EQ(std::erase_if(embeddedOne, [](const std::string& item) {
              return item.starts_with("KORVA_SESSION.") || item == "index IX_KORVA_SESSION_NAME";
            }), 4U);
  // SEQUENCIA is a view over the server's sequences, whose trigger refuses what the table's NOT NULLs refuse.
  for (const char* column : {"INCREMENTO", "NOME", "ULTIMO_VALOR"})
    if (embeddedOne.erase(std::string("SEQUENCIA.") + column + " NOT NULL") == 1)
      embeddedOne.insert(std::string("SEQUENCIA.") + column);
  std::vector<std::string> onlyServer;
  std::vector<std::string> onlyEmbedded;
  // set_difference needs sorted input, which std::set already provides.
  std::ranges::set_difference(server, embeddedOne, std::back_inserter(onlyServer));
  std::ranges::set_difference(embeddedOne, server, std::back_inserter(onlyEmbedded));
  // The matcher prints the leftover entries, naming each column or index found on only one engine.
  EXPECT_THAT(onlyServer, ::testing::IsEmpty());
  EXPECT_THAT(onlyEmbedded, ::testing::IsEmpty());
}

}  // namespace
}  // namespace apuracao::erp
