/*
 * Compares an object key with a field name one byte at a time. ASCII letters are folded to lower
 * case on both sides, and the long s and Kelvin sign in either string can match a single ASCII 's'
 * or 'k' in the other. Each string has its own cursor because a special letter uses several bytes
 * where the other side uses one.
 */
#include "json/key_fold.h"

namespace json::internal {

namespace {

constexpr std::string_view kLongS = "\xC5\xBF";       // U+017F
constexpr std::string_view kKelvin = "\xE2\x84\xAA";  // U+212A

unsigned char Lower(unsigned char c) {
  return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

// Length of the special letter at s[i] that folds to ASCII `letter`, or 0.
std::size_t SpecialFoldLength(std::string_view s, std::size_t i, unsigned char letter) {
  const std::string_view rest = s.substr(i);
  if (letter == 's' && rest.starts_with(kLongS)) return kLongS.size();
  if (letter == 'k' && rest.starts_with(kKelvin)) return kKelvin.size();
  return 0;
}

}  // namespace

bool FoldEqual(std::string_view key, std::string_view name) {
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < key.size() && j < name.size()) {
    const auto a = static_cast<unsigned char>(key[i]);
    const auto b = static_cast<unsigned char>(name[j]);
    if (a < 0x80 && b < 0x80) {
      if (Lower(a) != Lower(b)) return false;
      ++i;
      ++j;
      continue;
    }
    // When only the key byte is non-ASCII, the key must hold the special letter for the name's
    // letter. For example, key "\xE2\x84\xAA" against name "K" gives Lower('K') = 'k', a length of
    // 3, so i moves 3 and j moves 1.
    if (b < 0x80) {
      const std::size_t len = SpecialFoldLength(key, i, Lower(b));
      if (len == 0) return false;
      i += len;
      ++j;
      continue;
    }
    if (a < 0x80) {
      const std::size_t len = SpecialFoldLength(name, j, Lower(a));
      if (len == 0) return false;
      ++i;
      j += len;
      continue;
    }
    // Two non-ASCII bytes must be identical; no other folding applies.
    if (a != b) return false;
    ++i;
    ++j;
  }
  // Both strings must be used up, so "ab" against "abc" is false.
  return i == key.size() && j == name.size();
}

}  // namespace json::internal
