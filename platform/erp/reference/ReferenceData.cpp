// Each CSV is read whole and inserted row by row through one prepared
// statement. Keys of the catalogues are the row numbers of their files, so
// they stay the same in every database built from the same files; countries
// are keyed by their BACEN code and signatory qualifications by their code.
#include "platform/erp/reference/ReferenceData.h"

#include <map>
#include <set>
#include <stdexcept>
#include <string>

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/erp/EmbeddedFiles.h"
#include "platform/erp/reference/CsvTable.h"

namespace apuracao::erp {
namespace {

// Matches the file name exactly among the built-in files and parses the whole file. A name that is
// not found throws, so a loader never runs on an empty table.
CsvTable table(std::string_view name) {
  for (const EmbeddedFile& file : referenceTables())
    if (file.name == name) return CsvTable(name, file.content);
  throw std::runtime_error("reference table " + std::string(name) + " is not built in");
}

// An empty CSV field is bound as SQL NULL rather than as an empty string.
db::Value text(const std::string& field) { return field.empty() ? db::Value() : db::Value(field); }

// An empty field becomes NULL. Otherwise std::stoll reads the leading digits: "12a" gives 12, text
// with no leading number throws std::invalid_argument, and a value past 64 bits throws
// std::out_of_range.
db::Value integer(const std::string& field) {
  if (field.empty()) return {};
  return db::Value(static_cast<std::int64_t>(std::stoll(field)));
}

void loadCountries(db::Connection& c) {
  const CsvTable rows = table("paises.csv");
  // :bacen appears twice in the statement, so each country's ID_PAIS is its BACEN code.
  db::Query insert(c,
                   "INSERT INTO PAIS (ID_PAIS, CODIGO_SISCOMEX, CODIGO_BACEN, DESCRICAO, DATA_INICIO, DATA_FIM)"
                   " VALUES (:bacen, :siscomex, :bacen, :descricao, :inicio, :fim)");
  for (std::size_t r = 0; r < rows.size(); ++r) {
    insert.setParam("bacen", integer(rows.at(r, "codigo_bacen")));
    insert.setParam("siscomex", integer(rows.at(r, "codigo_siscomex")));
    // The description is bound as raw text, so an empty description is stored as an empty string,
    // not NULL.
    insert.setParam("descricao", rows.at(r, "descricao"));
    insert.setParam("inicio", text(rows.at(r, "data_inicio")));
    insert.setParam("fim", text(rows.at(r, "data_fim")));
    insert.execute();
  }
}

void loadStatesAndCities(db::Connection& c) {
  const CsvTable states = table("ufs.csv");
  // Each state is tied to the PAIS row whose SISCOMEX code is 105. loadCountries must therefore
  // run first, or the subquery finds no row and ID_PAIS is NULL.
  db::Query state(c,
                  "INSERT INTO ESTADO (UF, NOME, CODIGO_IBGE, ID_PAIS)"
                  " VALUES (:uf, :nome, :ibge, (SELECT ID_PAIS FROM PAIS WHERE CODIGO_SISCOMEX = 105))");
  for (std::size_t r = 0; r < states.size(); ++r) {
    state.setParam("uf", states.at(r, "uf"));
    state.setParam("nome", states.at(r, "nome"));
    state.setParam("ibge", integer(states.at(r, "codigo_ibge")));
    state.execute();
  }
  // The ERP's state for addresses abroad.
  c.execute("INSERT INTO ESTADO (UF, NOME, CODIGO_IBGE, ID_PAIS) VALUES ('EX', 'Exterior', NULL, NULL)");

  const CsvTable cities = table("municipios.csv");
  // :ibge fills both ID_CIDADE and the IBGE code, and each city's UF refers to a state inserted
  // above.
  db::Query city(c,
                 "INSERT INTO CIDADE (ID_CIDADE, NOME, UF, CODIGO_MUNICIPIO_IBGE) VALUES (:ibge, :nome, :uf, :ibge)");
  for (std::size_t r = 0; r < cities.size(); ++r) {
    city.setParam("ibge", integer(cities.at(r, "codigo_ibge")));
    city.setParam("nome", cities.at(r, "nome"));
    city.setParam("uf", cities.at(r, "uf"));
    city.execute();
  }
}

void loadEcfCodeLists(db::Connection& c) {
  const CsvTable rows = table("ecf_codigos.csv");
  // Each row goes in unchanged except VERSAO_FINAL, which is NULL when the field is empty.
  db::Query insert(c,
                   "INSERT INTO ECF_CODIGO_VERSAO (LISTA, CODIGO, DESCRICAO, VERSAO_INICIAL, VERSAO_FINAL)"
                   " VALUES (:lista, :codigo, :descricao, :inicial, :final)");
  for (std::size_t r = 0; r < rows.size(); ++r) {
    insert.setParam("lista", rows.at(r, "lista"));
    insert.setParam("codigo", rows.at(r, "codigo"));
    insert.setParam("descricao", rows.at(r, "descricao"));
    insert.setParam("inicial", rows.at(r, "versao_inicial"));
    insert.setParam("final", text(rows.at(r, "versao_final")));
    insert.execute();
  }
}

// One row per code: the ECD text, and the ECF text(s) when the ECF lists the code too.
void loadSignatoryQualifications(db::Connection& c) {
  const CsvTable rows = table("qualificacao_assinante.csv");
  // Collects, for one code, the ECD description and register and the ECF descriptions joined
  // together.
  struct Qualification {
    std::string ecd, ecf, record;
  };
  // std::map orders codes as text, so the inserts below run in lexicographic order ("10" before
  // "2").
  std::map<std::string, Qualification> byCode;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    Qualification& q = byCode[rows.at(r, "codigo")];
    const std::string& description = rows.at(r, "descricao");
    // Any escrituracao other than "ECD" counts as ECF. A second ECD row for the same code
    // overwrites the first.
    if (rows.at(r, "escrituracao") == "ECD") {
      q.ecd = description;
      q.record = rows.at(r, "registro");
    } else {
      // ECF descriptions accumulate in file order: "A" then "B" gives "A / B".
      q.ecf += (q.ecf.empty() ? "" : " / ") + description;
    }
  }
  db::Query insert(c,
                   "INSERT INTO ECF_COD_QUALIFICACAO (ID_ECF_COD_QUALIFICACAO, CODIGO, DESCRICAO, DESCRICAO_ECF,"
                   " REGISTRO, ECD, ECF) VALUES (:id, :codigo, :descricao, :descricao_ecf, :registro, :ecd, :ecf)");
  for (const auto& [code, q] : byCode) {
    // The id is the code read as an integer, and the code is also kept as text in CODIGO.
    insert.setParam("id", integer(code));
    insert.setParam("codigo", code);
    // DESCRICAO uses the ECD text when there is one, otherwise the joined ECF text.
    insert.setParam("descricao", q.ecd.empty() ? q.ecf : q.ecd);
    insert.setParam("descricao_ecf", text(q.ecf));
    // A code with no ECD row gets the register "0930".
    insert.setParam("registro", q.record.empty() ? std::string("0930") : q.record);
    // ECD and ECF are "S" or "N", depending on whether text was gathered for that bookkeeping.
    insert.setParam("ecd", q.ecd.empty() ? "N" : "S");
    insert.setParam("ecf", q.ecf.empty() ? "N" : "S");
    insert.execute();
  }
}

void loadPartnerQualifications(db::Connection& c) {
  // Qualifications of directors, administrators, presidents and counsellors.
  static const std::set<std::string> kManagement = {"10", "11", "12", "13", "14", "15", "17"};
  const CsvTable partners = table("ecf_qualificacao_socio.csv");
  db::Query partner(c,
                    "INSERT INTO ECF_QUALIFICACAO_SOCIO (CODIGO, DESCRICAO, IND_QUALIF_SOCIO, PAIS, SOCIO,"
                    " VERSAO_INICIAL, VERSAO_FINAL) VALUES (:codigo, :descricao, :ind, :pais, :socio, :inicial, :final)");
  for (std::size_t r = 0; r < partners.size(); ++r) {
    const std::string& code = partners.at(r, "codigo");
    partner.setParam("codigo", code);
    partner.setParam("descricao", partners.at(r, "descricao"));
    partner.setParam("ind", partners.at(r, "ind_qualif_socio"));
    partner.setParam("pais", partners.at(r, "pais"));
    // SOCIO is 1 only when the code's text is exactly one of kManagement's entries.
    partner.setParam("socio", kManagement.contains(code) ? 1 : 0);
    partner.setParam("inicial", partners.at(r, "versao_inicial"));
    partner.setParam("final", text(partners.at(r, "versao_final")));
    partner.execute();
  }

  const CsvTable representatives = table("ecf_qualificacao_rep_legal.csv");
  // Representatives are inserted with only code, description and indicator, all as raw text.
  db::Query representative(c,
                           "INSERT INTO ECF_QUALIFICACAO_RESP_LEGAL (CODIGO, DESCRICAO, IND_QUALIF_SOCIO)"
                           " VALUES (:codigo, :descricao, :ind)");
  for (std::size_t r = 0; r < representatives.size(); ++r) {
    representative.setParam("codigo", representatives.at(r, "codigo"));
    representative.setParam("descricao", representatives.at(r, "descricao"));
    representative.setParam("ind", representatives.at(r, "ind_qualif_socio"));
    representative.execute();
  }
}

// Serves both the IRPJ and CSLL files, which share these columns. The table name is spliced into
// the SQL, and the VALUES list has no column names, so it relies on the table's column order
// matching these eleven parameters.
void loadPartALines(db::Connection& c, std::string_view file, const std::string& catalogue) {
  const CsvTable rows = table(file);
  db::Query insert(c, "INSERT INTO " + catalogue + " VALUES (:id, :codigo, :descricao, :tipo, :tipo_lancamento,"
                                                   " :tabela, :inicio, :fim, :formato, :formula, :relacao)");
  for (std::size_t r = 0; r < rows.size(); ++r) {
    // The id is the data row number counted from 1, which keeps keys equal in every database built
    // from the same file.
    insert.setParam("id", static_cast<std::int64_t>(r + 1));
    insert.setParam("codigo", rows.at(r, "codigo"));
    insert.setParam("descricao", rows.at(r, "descricao"));
    insert.setParam("tipo", rows.at(r, "tipo"));
    insert.setParam("tipo_lancamento", text(rows.at(r, "tipo_lancamento")));
    insert.setParam("tabela", rows.at(r, "tabela"));
    insert.setParam("inicio", rows.at(r, "dt_ini"));
    insert.setParam("fim", text(rows.at(r, "dt_fim")));
    insert.setParam("formato", text(rows.at(r, "formato")));
    insert.setParam("formula", text(rows.at(r, "formula")));
    insert.setParam("relacao", text(rows.at(r, "relac")));
    insert.execute();
  }
}

void loadCostLines(db::Connection& c) {
  const CsvTable rows = table("l210.csv");
  // Same pattern as the part A lines, with eight positional values and no entry-type or relation
  // column.
  db::Query insert(c, "INSERT INTO TIPO_LANCAMENTO_L210 VALUES (:id, :codigo, :descricao, :tipo, :inicio, :fim,"
                      " :formato, :formula)");
  for (std::size_t r = 0; r < rows.size(); ++r) {
    insert.setParam("id", static_cast<std::int64_t>(r + 1));
    insert.setParam("codigo", rows.at(r, "codigo"));
    insert.setParam("descricao", rows.at(r, "descricao"));
    insert.setParam("tipo", rows.at(r, "tipo"));
    insert.setParam("inicio", rows.at(r, "dt_ini"));
    insert.setParam("fim", text(rows.at(r, "dt_fim")));
    insert.setParam("formato", text(rows.at(r, "formato")));
    insert.setParam("formula", text(rows.at(r, "formula")));
    insert.execute();
  }
}

void loadPartBCodes(db::Connection& c) {
  const CsvTable codes = table("parte_b_codigos.csv");
  // Codes get row-number ids, but the links below refer to codes by their codigo text, not by
  // these ids.
  db::Query code(c, "INSERT INTO APURACAO_LALUR_TABELA_RFB VALUES (:id, :codigo, :descricao, :tributo, :inicio, :fim)");
  for (std::size_t r = 0; r < codes.size(); ++r) {
    code.setParam("id", static_cast<std::int64_t>(r + 1));
    code.setParam("codigo", codes.at(r, "codigo"));
    code.setParam("descricao", codes.at(r, "descricao"));
    code.setParam("tributo", codes.at(r, "tributo"));
    code.setParam("inicio", codes.at(r, "data_inicio_vigencia"));
    code.setParam("fim", text(codes.at(r, "data_fim_vigencia")));
    code.execute();
  }
  const CsvTable links = table("parte_b_parte_a.csv");
  // Each link ties a part B code to a part A line and a qualification code, with its own validity
  // dates.
  db::Query link(c, "INSERT INTO APURACAO_LALUR_TABELA_RFB_LINHA VALUES (:codigo, :linha, :qualif, :inicio, :fim)");
  for (std::size_t r = 0; r < links.size(); ++r) {
    link.setParam("codigo", links.at(r, "codigo_parte_b"));
    link.setParam("linha", links.at(r, "linha_parte_a"));
    link.setParam("qualif", links.at(r, "cod_qualif_pj"));
    link.setParam("inicio", links.at(r, "data_inicio_vigencia"));
    link.setParam("fim", text(links.at(r, "data_fim_vigencia")));
    link.execute();
  }
}

void loadReferentialChart(db::Connection& c) {
  const CsvTable rows = table("plano_referencial.csv");
  // CODIGO_PLANO_REFERENCIAL and COD_INSTITUICAO_RESPONSAVEL are the same literals on every row;
  // only the other columns come from the file.
  db::Query insert(c,
                   "INSERT INTO PLANO_CONTAS_REFERENCIAL (ID_PLANO_CONTAS_REFERENCIAL, CODIGO, DESCRICAO, TIPO, NIVEL,"
                   " NATUREZA, CODIGO_SUPERIOR, TABELA, CODIGO_PLANO_REFERENCIAL, COD_INSTITUICAO_RESPONSAVEL,"
                   " DATA_INICIO_VALIDADE, DATA_FIM_VALIDADE) VALUES (:id, :codigo, :descricao, :tipo, :nivel,"
                   " :natureza, :superior, :tabela, 1, '1', :inicio, :fim)");
  for (std::size_t r = 0; r < rows.size(); ++r) {
    insert.setParam("id", static_cast<std::int64_t>(r + 1));
    insert.setParam("codigo", rows.at(r, "codigo"));
    insert.setParam("descricao", rows.at(r, "descricao"));
    insert.setParam("tipo", rows.at(r, "tipo"));
    insert.setParam("nivel", integer(rows.at(r, "nivel")));
    insert.setParam("natureza", text(rows.at(r, "natureza")));
    // An empty parent code is stored as NULL.
    insert.setParam("superior", text(rows.at(r, "conta_superior")));
    insert.setParam("tabela", rows.at(r, "tabela"));
    insert.setParam("inicio", rows.at(r, "data_inicio_validade"));
    insert.setParam("fim", text(rows.at(r, "data_fim_validade")));
    insert.execute();
  }
}

void loadLayoutVersions(db::Connection& c) {
  const CsvTable rows = table("versao_leiaute_sped.csv");
  // Every column is taken as text from the file, and only DATA_FIM may be NULL.
  db::Query insert(c, "INSERT INTO VERSAO_LEIAUTE_SPED (ESCRITURACAO, SITUACAO_ESPECIAL, DATA_INICIO, DATA_FIM, VERSAO)"
                      " VALUES (:escrituracao, :situacao, :inicio, :fim, :versao)");
  for (std::size_t r = 0; r < rows.size(); ++r) {
    insert.setParam("escrituracao", rows.at(r, "escrituracao"));
    insert.setParam("situacao", rows.at(r, "situacao_especial"));
    insert.setParam("inicio", rows.at(r, "data_inicio"));
    insert.setParam("fim", text(rows.at(r, "data_fim")));
    insert.setParam("versao", rows.at(r, "versao"));
    insert.execute();
  }
}

}  // namespace

// Countries must load before states, because the states' subquery reads PAIS, and states before
// cities. No transaction is opened here, so a throw partway through leaves the tables already
// loaded filled.
void loadReferenceData(db::Connection& connection) {
  loadCountries(connection);
  loadStatesAndCities(connection);
  loadEcfCodeLists(connection);
  loadSignatoryQualifications(connection);
  loadPartnerQualifications(connection);
  loadPartALines(connection, "m300_irpj.csv", "TIPO_LANCAMENTO_LALUR");
  loadPartALines(connection, "m350_csll.csv", "TIPO_LANCAMENTO_LACS");
  loadCostLines(connection);
  loadPartBCodes(connection);
  loadReferentialChart(connection);
  loadLayoutVersions(connection);
}

}  // namespace apuracao::erp
