// Two small files that follow their layouts in every rule the checker knows:
// an ECD of layout 9.00 and an ECF of layout 0011, one record per line.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace apuracao::sped::check::testing {

// The raw string opens with a newline, so its first line is empty and recordsOf drops it. The
// counts agree with one another: 0990 says 3, I990 17 and J990 7. 9990 says 25 (9001, 22 lines of
// 9900, 9990, 9999), and 9999 says 52, which is 3 + 17 + 7 + 25. I155 1.01 gives 100 D + 50 − 20 =
// 130 D, and the J100 lines A 130 D and P 130 C cancel.
inline constexpr const char* kGoodEcd = R"(
|0000|LECD|01012024|31122024|Empresa Teste|11222333000181|SP||3550308|||0|1|0||0|0||N|N|0|0|1|
|0001|0|
|0990|3|
|I001|0|
|I010|G|9.00|
|I030|TERMO DE ABERTURA|1|Diario Geral|52|Empresa Teste|35212345678|11222333000181|10052010||Sao Paulo|31122024|
|I050|01012024|01|S|1|1||Ativo|
|I050|01012024|01|A|2|1.01|1|Caixa|
|I050|01012024|02|S|1|2||Passivo|
|I050|01012024|02|A|2|2.01|2|Fornecedores|
|I150|01012024|31012024|
|I155|1.01||100,00|D|50,00|20,00|130,00|D|
|I155|2.01||100,00|C|20,00|50,00|130,00|C|
|I200|1|15012024|50,00|N||
|I250|1.01||50,00|D|1||Compra||
|I250|2.01||50,00|C|1||Compra||
|I200|2|20012024|20,00|N||
|I250|2.01||20,00|D|2||Pagamento||
|I250|1.01||20,00|C|2||Pagamento||
|I990|17|
|J001|0|
|J005|01012024|31122024|1||
|J100|1|T|1||A|Ativo|100,00|D|130,00|D||
|J100|2|T|1||P|Passivo|100,00|C|130,00|C||
|J900|TERMO DE ENCERRAMENTO|1|Diario Geral|Empresa Teste|52|01012024|31122024|
|J930|Ana Contadora|52998224725|Contador|900|1SP000000O0|ana@exemplo.com.br|1133334444|SP|SP/2010/1SP000000O0|01012010|N|
|J990|7|
|9001|0|
|9900|0000|1|
|9900|0001|1|
|9900|0990|1|
|9900|I001|1|
|9900|I010|1|
|9900|I030|1|
|9900|I050|4|
|9900|I150|1|
|9900|I155|2|
|9900|I200|2|
|9900|I250|4|
|9900|I990|1|
|9900|J001|1|
|9900|J005|1|
|9900|J100|2|
|9900|J900|1|
|9900|J930|1|
|9900|J990|1|
|9900|9001|1|
|9900|9900|22|
|9900|9990|1|
|9900|9999|1|
|9990|25|
|9999|52|)";

// The version is 0000's third field, and each 9900 line ends with two empty fields. The counts
// agree: 0990 says 7, J990 and K990 each say 4, and 9990 says 21 (9001, 18 lines of 9900, 9990,
// 9999). 9999 says 36, which is 7 + 4 + 4 + 21.
inline constexpr const char* kGoodEcf = R"(
|0000|LECF|0011|11222333000181|Empresa Teste|0|0|||01012024|31122024|N||0||
|0001|0|
|0010||N|1|A|01|RRRR|EEEEEEEEEEEE||||||
|0020|1|0|N|N|N|N|N|N|N|N|N|N|N|N|N|N|N|N|N|N|N|N|N|N|N|N|N|N|N|N|
|0030|2062|4110700|Rua A|100||Centro|SP|3550308|01310100|1133334444|contato@exemplo.com.br|
|0930|Ana Contadora|52998224725|900||ana@exemplo.com.br|1133334444|
|0990|7|
|J001|0|
|J050|01012024|01|S|1|1||Ativo|
|J050|01012024|01|A|2|1.01|1|Caixa|
|J990|4|
|K001|0|
|K030|01012024|31122024|A00|
|K155|1.01||100,00|D|50,00|20,00|130,00|D|
|K990|4|
|9001|0|
|9900|0000|1|||
|9900|0001|1|||
|9900|0010|1|||
|9900|0020|1|||
|9900|0030|1|||
|9900|0930|1|||
|9900|0990|1|||
|9900|J001|1|||
|9900|J050|2|||
|9900|J990|1|||
|9900|K001|1|||
|9900|K030|1|||
|9900|K155|1|||
|9900|K990|1|||
|9900|9001|1|||
|9900|9900|18|||
|9900|9990|1|||
|9900|9999|1|||
|9990|21|
|9999|36|)";

// getline splits at '\n' and empty lines are skipped, so the leading newline of each raw string
// leaves no record behind.
inline std::vector<std::string> recordsOf(const char* text) {
  std::vector<std::string> records;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) records.push_back(line);
  return records;
}

// The file's bytes: every record ended by CR LF.
inline std::string bytesOf(const std::vector<std::string>& records) {
  // The last record is also followed by CR LF. A record string that itself holds "\r\n" becomes
  // more than one physical line in the bytes.
  std::string bytes;
  for (const std::string& record : records) bytes += record + "\r\n";
  return bytes;
}

}  // namespace apuracao::sped::check::testing
