// Little-endian bytes appended to a string, as the binary spreadsheet
// structures are laid out.
#pragma once

#include <bit>
#include <cstdint>
#include <string>

namespace apuracao::data::spreadsheet {

class ByteWriter {
 public:
  // Keeps only the low 8 bits of the value passed in.
  void u8(std::uint32_t v) { bytes_ += static_cast<char>(v & 0xFF); }
  void u16(std::uint32_t v) {
    u8(v);
    u8(v >> 8);
  }
  // Writes the low half first, so u32(0x12345678) appends 78 56 34 12.
  void u32(std::uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  }
  // Writes the double's raw IEEE-754 bit pattern as 8 bytes, low word first.
  void f64(double v) {
    const auto bits = std::bit_cast<std::uint64_t>(v);
    u32(static_cast<std::uint32_t>(bits));
    u32(static_cast<std::uint32_t>(bits >> 32));
  }
  void raw(const std::string& bytes) { bytes_ += bytes; }
  void zeros(std::size_t count) { bytes_.append(count, '\0'); }

  [[nodiscard]] std::size_t size() const { return bytes_.size(); }
  [[nodiscard]] const std::string& bytes() const { return bytes_; }
  // Moves the bytes out; the writer's contents afterwards are a moved-from string, valid but
  // unspecified.
  std::string take() { return std::move(bytes_); }

 private:
  std::string bytes_;
};

}  // namespace apuracao::data::spreadsheet
