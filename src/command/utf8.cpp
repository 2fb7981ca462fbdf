/*
 * Converts between UTF-8 bytes and code points. DecodeRune reads one code point from the front of
 * a text and reports how many bytes it used; AppendRune writes one code point back as bytes. A
 * caller walks a text by decoding, then dropping `width` bytes. Each malformed byte yields
 * kRuneError with width 1, so such a loop always advances.
 */
#include "command/utf8.h"

namespace command {

DecodedRune DecodeRune(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return {lead, 1};
  std::size_t width = 0;
  char32_t rune = 0;
  char32_t minimum = 0;
  // Leads 0xC0 and 0xC1 could only begin overlong two-byte forms and leads from 0xF5 up exceed
  // U+10FFFF, so they reach the error branch, as do stray continuation bytes 0x80–0xBF.
  if (lead >= 0xC2 && lead <= 0xDF) {
    width = 2, rune = lead & 0x1F, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    width = 3, rune = lead & 0x0F, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    width = 4, rune = lead & 0x07, minimum = 0x10000;
  } else {
    return {kRuneError, 1};
  }
  // A sequence cut off at the end of the text counts as one invalid byte, so the next call resumes
  // at the byte after the lead.
  if (text.size() < width) return {kRuneError, 1};
  for (std::size_t i = 1; i < width; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return {kRuneError, 1};
    // Example: E2 82 AC starts with rune 0x2, becomes 0x82, then 0x20AC.
    rune = (rune << 6) | (byte(i) & 0x3F);
  }
  // The minimum rejects overlong forms: E0 80 80 decodes to 0, which is below 0x800.
  if (rune < minimum || rune > 0x10FFFF || (rune >= 0xD800 && rune <= 0xDFFF)) {
    return {kRuneError, 1};
  }
  return {rune, width};
}

// The width comes from the value's range alone; U+20AC is below 0x10000 and becomes E2 82 AC.
void AppendRune(std::string& out, char32_t rune) {
  if (rune < 0x80) {
    out += static_cast<char>(rune);
  } else if (rune < 0x800) {
    out += static_cast<char>(0xC0 | (rune >> 6));
    out += static_cast<char>(0x80 | (rune & 0x3F));
  } else if (rune < 0x10000) {
    out += static_cast<char>(0xE0 | (rune >> 12));
    out += static_cast<char>(0x80 | ((rune >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (rune & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (rune >> 18));
    out += static_cast<char>(0x80 | ((rune >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((rune >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (rune & 0x3F));
  }
}

}  // namespace command
