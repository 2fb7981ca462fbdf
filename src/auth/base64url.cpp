/*
 * Decodes unpadded base64url. Each character is mapped through a lookup table built at compile
 * time, and its six bits are shifted into an accumulator; a byte is emitted whenever eight bits
 * are held. The first byte outside the alphabet fails with its offset. A length that leaves one
 * character over is rejected only after the whole text has been scanned.
 */
#include "auth/base64url.h"

#include <array>
#include <cstdint>

namespace auth {
namespace {

constexpr std::uint8_t kInvalid = 0xff;

// Bytes outside the 64-character alphabet keep kInvalid, and the others map to their index, 0 to
// 63.
constexpr std::array<std::uint8_t, 256> MakeTable() {
  std::array<std::uint8_t, 256> table{};
  table.fill(kInvalid);
  constexpr std::string_view alphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  for (std::size_t i = 0; i < alphabet.size(); ++i) {
    table[static_cast<unsigned char>(alphabet[i])] = static_cast<std::uint8_t>(i);
  }
  return table;
}

constexpr std::array<std::uint8_t, 256> kTable = MakeTable();

errors::Error IllegalAt(std::size_t offset) {
  return errors::Error("illegal base64 data at input byte " + std::to_string(offset));
}

}  // namespace

errors::Result<std::string> DecodeBase64URL(std::string_view text) {
  std::string out;
  out.reserve(text.size() / 4 * 3 + 2);
  std::uint32_t bits = 0;
  int bit_count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::uint8_t value = kTable[static_cast<unsigned char>(text[i])];
    if (value == kInvalid) return IllegalAt(i);
    bits = (bits << 6) | value;
    bit_count += 6;
    // For example, with "QQ": Q is 16, so after both characters bits is 1040 with 12 bits held;
    // the top eight give 65 ('A'), and the 4 leftover zero bits are dropped at the end.
    if (bit_count >= 8) {
      bit_count -= 8;
      out += static_cast<char>((bits >> bit_count) & 0xff);
      bits &= (1u << bit_count) - 1;
    }
  }
  // One character carries only six bits, not a whole byte.
  if (text.size() % 4 == 1) return IllegalAt(text.size() - 1);
  return out;
}

}  // namespace auth
