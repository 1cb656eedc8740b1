/*
 * Checks the document-formatting and number functions with one table of SQL expressions and
 * expected values, each run through the fixture's sql helper.
 */
#include "platform/erp/server/tests/ServerFixture.h"

using namespace apuracao;
using apuracao::erp::testing::ServerSideTest;

TEST_F(ServerSideTest, DocumentsAndNumbersAsTheScreensShowThem) {
  struct Case {
    const char* expression;
    db::Value expected;
  };
  // Inputs are reduced to digits before masking, so formatted or padded values give the same
  // result. Text that does not fit a mask comes back trimmed but otherwise as typed.
  // SAFE_TO_NUMBER accepts a comma as the decimal separator and gives NULL instead of an error for
  // text it cannot parse.
  const Case cases[] = {
      {"FORMATA_CNPJ('11222333000181')", "11.222.333/0001-81"},
      {"FORMATA_CNPJ('11.222.333/0001-81')", "11.222.333/0001-81"},
      {"FORMATA_CNPJ(1222333000181)", "01.222.333/0001-81"},  // a number lost its leading zero
      {"FORMATA_CNPJ('123456789012345')", "123456789012345"},  // too long for the mask: as typed
      {"FORMATA_CNPJ(NULL)", nullptr},
      {"FORMATA_CPF('12345678909')", "123.456.789-09"},
      {"FORMATA_CPF(' 123.456.789-09 ')", "123.456.789-09"},
      {"FORMATA_RG_INSCRICAO('110042490114', 'J', 'SP')", "110.042.490.114"},
      {"FORMATA_RG_INSCRICAO(' ISENTO ', 'J', 'SP')", "ISENTO"},
      {"FORMATA_RG_INSCRICAO('12345', 'J', 'SP')", "12345"},   // wrong length: as typed
      {"FORMATA_RG_INSCRICAO('9999999', 'J', 'AM')", "9999999"},
      {"FORMATA_RG_INSCRICAO('12.345.678-9', 'F', 'SP')", "12.345.678-9"},
      {"SO_NUMERO('11.222.333/0001-81')", "11222333000181"},
      {"SO_NUMERO(NULL)", nullptr},
      {"SAFE_TO_NUMBER('166,03') > 166 AND SAFE_TO_NUMBER('166,03') < 167", 1},
      {"SAFE_TO_NUMBER('42')", 42},
      {"SAFE_TO_NUMBER('1.01.02')", nullptr},
      {"SAFE_TO_NUMBER('abc')", nullptr},
  };
  // Each expression is streamed into the failure message to identify the failing case.
  for (const auto& c : cases) EXPECT_EQ(sql(std::string("SELECT ") + c.expression), c.expected) << c.expression;
}
