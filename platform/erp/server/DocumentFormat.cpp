// Display forms of Brazilian documents and the number helpers of the ERP:
// FORMATA_CNPJ, FORMATA_CPF, FORMATA_RG_INSCRICAO(inscription, person type,
// state), SO_NUMERO and SAFE_TO_NUMBER. Null in, null out.
//
// A CNPJ or CPF is formatted from its digits, left-padded with zeros (a
// number column loses them); a text with more digits than the document has
// is returned as it is, since no mask fits it.
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "platform/db/Connection.h"
#include "platform/db/Decimal.h"
#include "platform/erp/server/ServerFunctions.h"
#include "platform/erp/server/SqlFunction.h"
#include "platform/db/Text.h"

namespace apuracao::erp {
namespace {

std::string digitsOf(std::string_view text) {
  std::string digits;
  for (char c : text)
    if (c >= '0' && c <= '9') digits += c;
  return digits;
}

std::string trimmed(std::string_view text) { return std::string(db::trimmed(text)); }

std::size_t maskDigits(std::string_view mask) {
  std::size_t count = 0;
  for (char c : mask) count += c == '#' ? 1 : 0;
  return count;
}

// Writes `digits` into the '#' places of `mask`; digits.size() must equal the places.
std::string applyMask(std::string_view mask, std::string_view digits) {
  std::string out;
  std::size_t next = 0;
  for (char c : mask) out += c == '#' ? digits[next++] : c;
  return out;
}

std::string formatDocument(const std::string& text, std::string_view mask) {
  std::string digits = digitsOf(text);
  const std::size_t places = maskDigits(mask);
  if (digits.empty() || digits.size() > places) return trimmed(text);
  digits.insert(0, places - digits.size(), '0');
  return applyMask(mask, digits);
}

// State registration masks of the states whose form is fixed; other states,
// and registrations whose digit count does not fit, are shown as typed.
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kStateRegistrationMasks{{
    {"SP", "###.###.###.###"},
    {"MG", "###.###.###/####"},
    {"RJ", "##.###.##-#"},
    {"PR", "########-##"},
    {"RS", "###/#######"},
    {"SC", "###.###.###"},
}};

std::string formatRegistration(const std::string& text, const std::string& personType, const std::string& state) {
  const std::string shown = trimmed(text);
  if (trimmed(personType) != "J") return shown;  // a person's RG is shown as typed
  const std::string digits = digitsOf(shown);
  for (const auto& [uf, mask] : kStateRegistrationMasks)
    if (uf == trimmed(state) && digits.size() == maskDigits(mask)) return applyMask(mask, digits);
  return shown;
}

db::Value safeToNumber(const db::Value& value) {
  if (value.isNull() || value.isNumber()) return value;
  if (auto number = db::Decimal::parse(value.asText())) return *number;
  return {};
}

}  // namespace

void registerDocumentFormats(db::Connection& connection) {
  sqlite3* handle = connection.handle();
  registerSqlFunction(handle, "FORMATA_CNPJ", 1, [](sqlite3*, std::span<const db::Value> a) -> db::Value {
    return a[0].isNull() ? db::Value() : db::Value(formatDocument(a[0].asText(), "##.###.###/####-##"));
  }, Purity::Pure);
  registerSqlFunction(handle, "FORMATA_CPF", 1, [](sqlite3*, std::span<const db::Value> a) -> db::Value {
    return a[0].isNull() ? db::Value() : db::Value(formatDocument(a[0].asText(), "###.###.###-##"));
  }, Purity::Pure);
  registerSqlFunction(handle, "FORMATA_RG_INSCRICAO", 3, [](sqlite3*, std::span<const db::Value> a) -> db::Value {
    if (a[0].isNull()) return {};
    return formatRegistration(a[0].asText(), db::upperName(a[1].asText()), db::upperName(a[2].asText()));
  }, Purity::Pure);
  registerSqlFunction(handle, "SO_NUMERO", 1, [](sqlite3*, std::span<const db::Value> a) -> db::Value {
    return a[0].isNull() ? db::Value() : db::Value(digitsOf(a[0].asText()));
  }, Purity::Pure);
  registerSqlFunction(handle, "SAFE_TO_NUMBER", 1,
                      [](sqlite3*, std::span<const db::Value> a) { return safeToNumber(a[0]); }, Purity::Pure);
}

}  // namespace apuracao::erp
