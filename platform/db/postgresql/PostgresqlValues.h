// Conversions between our typed values and PostgreSQL's text format.
//
// Parameters go as text: numbers, dates and date-times with their type, so
// that functions and operators resolve as for a typed column; integers, text
// and nulls untyped, so that the server reads them as the column or argument
// they meet needs (an integer against a NUMERIC column, a text against a DATE).
// Results read by the column's type: integers, exact decimals (with no
// trailing zeros, as the embedded engine hands them), dates, date-times.
#pragma once

#include <string>

#include "platform/db/Value.h"

namespace apuracao::db::postgresql {

using Oid = unsigned int;

struct Parameter {
  Oid type = 0;  // 0: let the server decide
  bool null = true;
  std::string text;
};

Parameter parameterOf(const Value& value);
Value valueOf(Oid type, const char* text, int length);
// "NUMERIC(15,2)", "VARCHAR(30)", "BIGINT", … from a column's type and modifier.
std::string declaredType(Oid type, int modifier);

}  // namespace apuracao::db::postgresql
