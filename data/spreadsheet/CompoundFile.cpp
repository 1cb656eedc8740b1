/*
 * Lays the file out as a 512-byte header followed by numbered sectors: the padded stream from
 * sector 0, then the directory, then the allocation table. Every sector number is derived from the
 * stream's sector count before any bytes are written, so the header, the directory and the table
 * can each be written once, with no later patching.
 */
#include "data/spreadsheet/CompoundFile.h"

#include <cstdint>

#include "data/spreadsheet/ByteWriter.h"
#include "platform/db/DbError.h"

namespace apuracao::data::spreadsheet {
namespace {

constexpr std::size_t kSector = 512;
constexpr std::size_t kEntriesPerSector = kSector / 4;
constexpr std::size_t kHeaderTableSlots = 109;
constexpr std::size_t kMiniStreamCutoff = 4096;
constexpr std::uint32_t kFree = 0xFFFFFFFF;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kTableSector = 0xFFFFFFFD;
constexpr std::uint32_t kNoStream = 0xFFFFFFFF;

// Writes one 128-byte entry. The name goes in as UTF-16 with a terminator, padded to 64 bytes,
// followed by its byte length including the terminator ("Workbook" gives 18). Then come the type,
// the colour, no siblings, the child, the first sector and the size.
void directoryEntry(ByteWriter& out, std::string_view name, int type, std::uint32_t child, std::uint32_t start,
                    std::uint32_t size) {
  const std::size_t begin = out.size();
  for (char c : name) out.u16(static_cast<unsigned char>(c));
  out.u16(0);
  out.zeros(64 - (out.size() - begin));
  out.u16(name.empty() ? 0 : static_cast<std::uint32_t>((name.size() + 1) * 2));
  out.u8(static_cast<std::uint32_t>(type));
  out.u8(1);  // black
  out.u32(kNoStream);
  out.u32(kNoStream);
  out.u32(child);
  out.zeros(16 + 4 + 8 + 8);  // class id, state bits, creation and change times
  out.u32(start);
  out.u32(size);
  out.u32(0);
}

}  // namespace

std::string compoundFile(std::string_view name, std::string content) {
  // A stream recorded below the cut-off would be read from the mini stream, which this file does
  // not have, so the recorded size must reach 4096.
  if (content.size() < kMiniStreamCutoff) content.resize(kMiniStreamCutoff, '\0');
  const std::size_t streamSectors = (content.size() + kSector - 1) / kSector;
  content.resize(streamSectors * kSector, '\0');
  const std::size_t directorySector = streamSectors;
  std::size_t tableSectors = 1;
  while (tableSectors * kEntriesPerSector < streamSectors + 1 + tableSectors) ++tableSectors;
  if (tableSectors > kHeaderTableSlots)
    throw db::DbError("O arquivo XLS ficaria grande demais para este formato; exporte em XLSX.");
  const std::size_t firstTableSector = directorySector + 1;

  ByteWriter header;
  // The header adds up to exactly 512 bytes, so sector n starts at file offset (n + 1) × 512.
  header.raw(std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
  header.zeros(16);
  header.u16(0x003E);
  header.u16(0x0003);
  header.u16(0xFFFE);
  header.u16(9);  // 512-byte sectors
  header.u16(6);  // 64-byte mini sectors
  header.zeros(6);
  header.u32(0);  // directory sectors (always 0 in version 3)
  header.u32(static_cast<std::uint32_t>(tableSectors));
  header.u32(static_cast<std::uint32_t>(directorySector));
  header.u32(0);
  header.u32(static_cast<std::uint32_t>(kMiniStreamCutoff));
  header.u32(kEndOfChain);  // no mini table
  header.u32(0);
  header.u32(kEndOfChain);  // no extra table list
  header.u32(0);
  for (std::size_t i = 0; i < kHeaderTableSlots; ++i)
    header.u32(i < tableSectors ? static_cast<std::uint32_t>(firstTableSector + i) : kFree);

  ByteWriter directory;
  directoryEntry(directory, "Root Entry", 5, 1, kEndOfChain, 0);
  directoryEntry(directory, name, 2, kNoStream, 0, static_cast<std::uint32_t>(content.size()));
  directoryEntry(directory, "", 0, kNoStream, 0, 0);
  directoryEntry(directory, "", 0, kNoStream, 0, 0);

  ByteWriter table;
  for (std::size_t i = 0; i < streamSectors; ++i)
    table.u32(i + 1 < streamSectors ? static_cast<std::uint32_t>(i + 1) : kEndOfChain);
  table.u32(kEndOfChain);  // the directory
  for (std::size_t i = 0; i < tableSectors; ++i) table.u32(kTableSector);
  while (table.size() < tableSectors * kSector) table.u32(kFree);

  std::string file = header.take();
  file += content;
  file += directory.take();
  file += table.take();
  return file;
}

}  // namespace apuracao::data::spreadsheet
