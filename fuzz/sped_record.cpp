// One SPED record whose fields are any bytes. Whatever the fields hold, the
// record is exactly one line: "|" + code + "|" + each field + "|", one CR LF at
// the end and no other CR or LF, so exactly fields + 2 bars; no field keeps a
// control character. Fields go in as text or as query values, with and without
// the ECF's trimming, through buffers small enough to flush inside the record.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "platform/db/Value.h"
#include "sped/SpedFormat.h"
#include "sped/SpedWriter.h"
#include "sped/tests/MemorySink.h"

namespace {

using apuracao::fuzz::check;
namespace sped = apuracao::sped;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  sped::SpedWriterOptions options;
  options.trimValues = input.ConsumeBool();
  options.bufferBytes = input.ConsumeIntegralInRange<std::size_t>(1, 64);
  const bool asValues = input.ConsumeBool();
  std::vector<std::string> fields;
  while (input.remaining_bytes() > 0 && fields.size() < 64) fields.push_back(input.ConsumeRandomLengthString(256));

  std::string bytes;
  sped::SpedWriter writer(std::make_unique<sped::testing::MemorySink>(bytes), options);
  std::int64_t line = 0;
  if (asValues) {
    std::vector<apuracao::db::Value> values(fields.begin(), fields.end());
    line = writer.writeValues("I250", values);
  } else {
    writer.begin("I250");
    for (const std::string& field : fields) writer.field(field);
    line = writer.end();
  }
  writer.close();

  check(line == 1 && writer.physicalLines() == 1 && writer.totalLines() == 1, "one record on one line", bytes);
  check(bytes.size() >= 2 && bytes.ends_with("\r\n"), "the line ends with CR LF", bytes);
  const std::string_view body(bytes.data(), bytes.size() - 2);
  check(std::ranges::none_of(body, [](char c) { return c == '\r' || c == '\n'; }), "no other CR or LF", bytes);
  check(std::ranges::none_of(body, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }),
        "no control characters", bytes);
  check(static_cast<std::size_t>(std::ranges::count(body, '|')) == fields.size() + 2, "fields + 2 bars", bytes);
  check(body.starts_with("|I250|") && body.ends_with("|"), "the code first, a bar last", bytes);
  return 0;
}
