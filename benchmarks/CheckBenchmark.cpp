// Time and memory of `apuracao check` on a large ECD file: a file of about
// --lines physical lines (5 million by default) made of one small company's
// records with its entries repeated, written to a temporary folder, then
// checked from disk as the command does.
//
//   bench_check [--lines N] [Google Benchmark flags]
//
// Reports the records checked per second and the process's peak resident
// memory (getrusage's maxrss) after the check; the aim: constant memory, and
// at least the lines per second of the ECD run (bench_ecd) that writes such a file.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "sped/check/CheckSpedFile.h"

namespace {

std::int64_t lines = 5'000'000;

// Block 0, I001 to I155, then `entries` I200 with two I250 each, the closings and block 9.
std::filesystem::path writeFile(std::int64_t entries) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "bench_check_ecd.txt";
  std::ofstream out(path, std::ios::binary);
  std::int64_t blockI = 0;
  const auto put = [&](std::string_view record) { out << record << "\r\n"; };
  put("|0000|LECD|01012024|31122024|Empresa Teste|11222333000181|SP||3550308|||0|1|0||0|0||N|N|0|0|1|");
  put("|0001|0|");
  put("|0990|3|");
  const std::int64_t total = 3 + 10 + entries * 3 + 1 + 7 + 25;  // blocks 0, I (its entries apart), J and 9
  for (std::string_view record : {"|I001|0|", "|I010|G|9.00|"}) put(record), ++blockI;
  put("|I030|TERMO DE ABERTURA|1|Diario Geral|" + std::to_string(total) +
      "|Empresa Teste|35212345678|11222333000181|10052010||Sao Paulo|31122024|");
  ++blockI;
  for (std::string_view record :
       {"|I050|01012024|01|S|1|1||Ativo|", "|I050|01012024|01|A|2|1.01|1|Caixa|", "|I050|01012024|02|S|1|2||Passivo|",
        "|I050|01012024|02|A|2|2.01|2|Fornecedores|", "|I150|01012024|31122024|"})
    put(record), ++blockI;
  const std::string amount = std::to_string(entries) + ",00";
  put("|I155|1.01||0|D|" + amount + "|0|" + amount + "|D|");
  put("|I155|2.01||0|C|0|" + amount + "|" + amount + "|C|");
  blockI += 2;
  for (std::int64_t i = 1; i <= entries; ++i) {
    put("|I200|" + std::to_string(i) + "|15062024|1,00|N||");
    put("|I250|1.01||1,00|D|" + std::to_string(i) + "||Venda a vista de mercadorias||");
    put("|I250|2.01||1,00|C|" + std::to_string(i) + "||Venda a vista de mercadorias||");
    blockI += 3;
  }
  put("|I990|" + std::to_string(blockI + 1) + "|");
  for (std::string_view record : {"|J001|0|", "|J005|01012024|31122024|1||"}) put(record);
  put("|J100|1|T|1||A|Ativo|0|D|" + amount + "|D||");
  put("|J100|2|T|1||P|Passivo|0|C|" + amount + "|C||");
  put("|J900|TERMO DE ENCERRAMENTO|1|Diario Geral|Empresa Teste|" + std::to_string(total) + "|01012024|31122024|");
  put("|J930|Ana Contadora|52998224725|Contador|900|1SP000000O0|ana@exemplo.com.br|1133334444|SP|SP/2010/1SP000000O0|01012010|N|");
  put("|J990|7|");
  put("|9001|0|");
  const std::pair<const char*, std::int64_t> counts[] = {
      {"0000", 1}, {"0001", 1}, {"0990", 1}, {"I001", 1}, {"I010", 1}, {"I030", 1}, {"I050", 4}, {"I150", 1},
      {"I155", 2}, {"I200", entries}, {"I250", 2 * entries}, {"I990", 1}, {"J001", 1}, {"J005", 1}, {"J100", 2},
      {"J900", 1}, {"J930", 1}, {"J990", 1}, {"9001", 1}, {"9900", 22}, {"9990", 1}, {"9999", 1}};
  for (const auto& [code, count] : counts) put(std::string("|9900|") + code + "|" + std::to_string(count) + "|");
  put("|9990|25|");
  put("|9999|" + std::to_string(total) + "|");
  return path;
}

void BM_CheckEcdFile(benchmark::State& state) {
  const std::filesystem::path path = writeFile((lines - 50) / 3);
  std::int64_t records = 0;
  for (auto _ : state) {
    const apuracao::sped::check::CheckReport report = apuracao::sped::check::checkSpedFile(path);
    records = report.records;
    if (!report.passed()) state.SkipWithError(apuracao::sped::check::findingLine(report.findings.at(0)).c_str());
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["records"] = static_cast<double>(records);
  state.counters["records_per_second"] =
      benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
  std::filesystem::remove(path);
}
BENCHMARK(BM_CheckEcdFile)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string_view(argv[i]) == "--lines") lines = std::atoll(argv[i + 1]);
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--lines") {
      ++i;
      continue;
    }
    argv[kept++] = argv[i];
  }
  argc = kept;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
