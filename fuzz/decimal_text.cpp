// Decimal's text entry points (parse, fromText, the typed number form) and
// fromDouble. Any input gives a value, nothing, or the documented error; a
// value formats back to text that parses to the same value, and its exact form
// keeps its scale.
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "platform/db/Decimal.h"
#include "platform/db/FieldFormat.h"

namespace {

using apuracao::db::Decimal;
using apuracao::db::DecimalError;
using apuracao::fuzz::check;

void formatsBack(const Decimal& value) {
  const std::string plain = value.toString();
  check(Decimal::fromText(plain) == value, "toString parses back to the value", plain);
  check(Decimal::fromText(plain).scale() == value.normalized().scale(), "toString has no trailing zero decimals",
        plain);
  const std::string exact = value.format(value.scale(), ',');
  const Decimal again = Decimal::fromText(exact);
  check(again == value && again.scale() == value.scale(), "format(scale, ',') parses back exactly", exact);
  check(apuracao::db::parseTypedNumber(exact) == value, "the typed form of format(scale, ',') is the value", exact);
  check(value.isZero() || (plain.front() == '-') == value.isNegative(), "the sign is written", plain);
  check(!value.isZero() || plain == "0", "zero is written 0", plain);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = apuracao::fuzz::bytes(data, size);

  std::optional<Decimal> parsed;
  bool tooLarge = false;
  try {
    parsed = Decimal::parse(text);
  } catch (const DecimalError&) {
    tooLarge = true;
  }
  // fromText agrees with parse: the same value, the same error, or invalid_argument for no number.
  try {
    const Decimal value = Decimal::fromText(text);
    check(parsed && *parsed == value && parsed->scale() == value.scale(), "fromText gives what parse gives", text);
  } catch (const DecimalError&) {
    check(tooLarge, "fromText throws DecimalError only where parse does", text);
  } catch (const std::invalid_argument&) {
    check(!parsed && !tooLarge, "fromText rejects only what parse rejects", text);
  }
  if (parsed) formatsBack(*parsed);

  for (const bool wholeNumber : {false, true}) {
    try {
      if (auto typed = apuracao::db::parseTypedNumber(text, wholeNumber)) formatsBack(*typed);
    } catch (const DecimalError&) {
    }
  }

  // The first eight bytes as a double: the decimal read from it reads back the same.
  if (size >= sizeof(double)) {
    double number = 0;
    std::memcpy(&number, data, sizeof number);
    try {
      const Decimal value = Decimal::fromDouble(number);
      formatsBack(value);
      check(Decimal::fromDouble(value.toDouble()) == value, "fromDouble(toDouble()) is the value", value.toString());
    } catch (const DecimalError&) {
    }
  }
  return 0;
}
