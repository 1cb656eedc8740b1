#include "sped/ecd/HistoryRecords.h"

#include <optional>
#include <set>
#include <string_view>

#include "platform/db/Query.h"
#include "sped/Utf8.h"

namespace apuracao::sped::ecd {

std::string composedHistorySql(bool cleanEntryComplement) {
  const std::string complement =
      cleanEntryComplement ? "REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(IFNULL(l.COMPLEMENTO, ''), '<', ''), '>', ''),"
                             " CHAR(13), ' '), CHAR(10), ' '), CHAR(9), ' ')"
                           : "IFNULL(l.COMPLEMENTO, '')";
  return "TRIM(TRIM(IFNULL(h.DESCRICAO, '')) || ' ' || TRIM(IFNULL(l.DOCUMENTO, '')) || ' ' || TRIM(" + complement +
         ") || ' - ' || TRIM(IFNULL(i.COMPLEMENTO, '')))";
}

namespace {

// The text without "<" and ">", its line breaks as blanks, and its tabs
// as blanks or removed.
std::string cleaned(std::string_view text, bool tabsAsBlanks) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '<':
      case '>': break;
      case '\r':
      case '\n': out.push_back(' '); break;
      case '\t':
        if (tabsAsBlanks) out.push_back(' ');
        break;
      default: out.push_back(c);
    }
  }
  return out;
}

// The first `count` characters of UTF-8 text.
std::string_view firstCharacters(std::string_view text, std::size_t count) {
  std::size_t pos = 0;
  for (std::size_t n = 0; n < count && pos < text.size(); ++n) nextCodePoint(text, pos);
  return text.substr(0, pos);
}

// DESCR_HIST: the history's own description, or the one composed from the
// entry item; then cut to 100 characters, line breaks turned into blanks,
// "<", ">" and tabs removed, and trimmed. Null stays null.
std::optional<std::string> historyDescription(const db::Query& row) {
  std::string text;
  if (row.field(1).asInt() == 0) {
    if (row.field(2).isNull()) return std::nullopt;
    text = row.field(2).asText();
  } else {
    const std::string complement = cleaned(row.field(4).asText(), true);
    text = trimBlanks(trimBlanks(row.field(2).asText()) + " " + trimBlanks(row.field(3).asText()) + " " +
                      trimBlanks(complement) + " - " + trimBlanks(row.field(5).asText()));
  }
  return trimBlanks(cleaned(firstCharacters(text, 100), false));
}

}  // namespace

void writeI075(const EcdContext& context) {
  if (!context.bookType.writesHistories()) return;
  // The raw parts, distinct and in code order; the text rules run here rather
  // than as nested SQL string functions, which cost more than the scan itself.
  const std::string items =
      "SELECT CASE WHEN IFNULL(h.ENVIA_NUM_LANC_ECD, 0) = 0 THEN h.CODIGO_HISTORICO ELSE i.ID_ITEM_LANCAMENTO END"
      "         AS COD_HIST,"
      "       CASE WHEN IFNULL(h.ENVIA_NUM_LANC_ECD, 0) = 0 THEN 0 ELSE 1 END AS COMPOSTA, h.DESCRICAO,"
      "       CASE WHEN IFNULL(h.ENVIA_NUM_LANC_ECD, 0) = 0 THEN NULL ELSE l.DOCUMENTO END,"
      "       CASE WHEN IFNULL(h.ENVIA_NUM_LANC_ECD, 0) = 0 THEN NULL ELSE l.COMPLEMENTO END,"
      "       CASE WHEN IFNULL(h.ENVIA_NUM_LANC_ECD, 0) = 0 THEN NULL ELSE i.COMPLEMENTO END"
      "  FROM LANCAMENTO_CONTABIL l"
      "  JOIN ITEM_LANCAMENTO_CONTABIL i ON i.ID_LANCAMENTO_CONTABIL = l.ID_LANCAMENTO_CONTABIL"
      "  JOIN HISTORICO h ON h.ID_HISTORICO = l.ID_HISTORICO";
  db::Query query(context.connection,
                  items +
                      " WHERE l.CODIGO_EMPRESA = :empresa AND l.DATA BETWEEN :inicio AND :fim"
                      "   AND IFNULL(i.ID_FILIAL, 0) IN (SELECT NUMERO FROM CLAUSULA_IN WHERE CHAVE = :lista)"
                      " UNION " +
                      items +
                      "  JOIN LANCAMENTO_EXTEMPORANEO x ON x.ID_LANCAMENTO_CONTABIL = l.ID_LANCAMENTO_CONTABIL"
                      " WHERE x.ID_APURACAO_CONTABIL = :apuracao"
                      "   AND IFNULL(i.ID_FILIAL, 0) IN (SELECT NUMERO FROM CLAUSULA_IN WHERE CHAVE = :lista)"
                      " ORDER BY 1");
  query.setParam("empresa", context.company);
  query.setParam("inicio", context.initialDate);
  query.setParam("fim", context.finalDate);
  query.setParam("lista", lists::kBranches);
  query.setParam("apuracao", context.assessmentId);

  // Distinct (code, description) pairs: the descriptions of one code gather
  // here, in description order (null first), before they are written.
  db::Value code;
  std::set<std::optional<std::string>> descriptions;
  std::int64_t written = 0;
  const auto writeCode = [&] {
    for (const auto& description : descriptions) {
      context.writer.write("I075", code, description.value_or(std::string()));
      context.progressEvery("I075", ++written);
    }
    descriptions.clear();
  };
  for (query.open(); !query.eof(); query.next()) {
    db::Value rowCode = query.field(0);
    if (rowCode != code) {
      writeCode();
      code = std::move(rowCode);
    }
    descriptions.insert(historyDescription(query));
  }
  writeCode();
  context.progress("I075");
}

}  // namespace apuracao::sped::ecd
