/*
 * Converts flag texts into 64-bit integers and booleans, reporting errors such as
 * `strconv.ParseInt: parsing "x": invalid syntax`. ParseInt64 strips the sign, lets ParseMagnitude
 * pick the base and build an unsigned magnitude, checks underscore placement separately, and only
 * then fits the magnitude into the signed range. The order of these checks decides which error a
 * bad text gets.
 */
#include "command/number.h"

#include <string>

#include "command/quote.h"

namespace command {
namespace {

constexpr std::string_view kSyntax = "invalid syntax";
constexpr std::string_view kRange = "value out of range";

errors::Error NumberError(std::string_view routine, std::string_view text, std::string_view why) {
  std::string message = "strconv.";
  message += routine;
  message += ": parsing ";
  message += Quote(text);
  message += ": ";
  message += why;
  return errors::Error(std::move(message));
}

char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Underscores may only separate digits, or follow a base prefix.
bool UnderscoresWellPlaced(std::string_view s) {
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) s.remove_prefix(1);
  char last = '^';  // ^ start, 0 digit or prefix, _ underscore, ! anything else
  std::size_t i = 0;
  bool hex = false;
  // A base prefix counts as a digit, so "0x_1f" is accepted while "_1", "1__2" and "1_" are not.
  if (s.size() >= 2 && s[0] == '0' &&
      (Lower(s[1]) == 'b' || Lower(s[1]) == 'o' || Lower(s[1]) == 'x')) {
    i = 2;
    last = '0';
    hex = Lower(s[1]) == 'x';
  }
  for (; i < s.size(); ++i) {
    const char c = s[i];
    // Hex letters count as digits only after a 0x prefix, so in "1_a" the underscore stands before
    // a non-digit and the text is rejected.
    if ((c >= '0' && c <= '9') || (hex && Lower(c) >= 'a' && Lower(c) <= 'f')) {
      last = '0';
      continue;
    }
    if (c == '_') {
      if (last != '0') return false;
      last = '_';
      continue;
    }
    if (last == '_') return false;
    last = '!';
  }
  return last != '_';
}

enum class Outcome { kOk, kSyntax, kRange };

// The magnitude after the sign. Overflow is reported as soon as it happens,
// before any later bad digit.
Outcome ParseMagnitude(std::string_view s, std::uint64_t& value) {
  if (s.empty()) return Outcome::kSyntax;
  unsigned base = 10;
  if (s[0] == '0') {
    // A "0" followed by a prefix letter needs at least one more character to count as a prefix.
    // Otherwise the leading 0 means octal, so "0x" fails on 'x' and a lone "0" parses as 0 in base
    // 8.
    if (s.size() >= 3 && (Lower(s[1]) == 'b' || Lower(s[1]) == 'o' || Lower(s[1]) == 'x')) {
      base = Lower(s[1]) == 'b' ? 2 : Lower(s[1]) == 'o' ? 8 : 16;
      s.remove_prefix(2);
    } else {
      base = 8;
      s.remove_prefix(1);
    }
  }
  std::uint64_t n = 0;
  for (const char c : s) {
    unsigned digit = 0;
    if (c == '_') continue;
    if (c >= '0' && c <= '9') {
      digit = static_cast<unsigned>(c - '0');
    } else if (Lower(c) >= 'a' && Lower(c) <= 'z') {
      // Letters map to 10..35, so a letter beyond the base, such as 'g' in hex, fails the base
      // check below as a syntax error.
      digit = static_cast<unsigned>(Lower(c) - 'a' + 10);
    } else {
      return Outcome::kSyntax;
    }
    if (digit >= base) return Outcome::kSyntax;
    // Checks before multiplying so that n * base + digit cannot wrap; a 21st decimal digit always
    // trips this test.
    if (n > (UINT64_MAX - digit) / base) return Outcome::kRange;
    n = n * base + digit;
  }
  value = n;
  return Outcome::kOk;
}

}  // namespace

errors::Result<std::int64_t> ParseInt64(std::string_view text) {
  constexpr std::string_view kRoutine = "ParseInt";
  std::string_view s = text;
  bool negative = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  std::uint64_t magnitude = 0;
  const Outcome outcome = ParseMagnitude(s, magnitude);
  if (outcome == Outcome::kSyntax) return NumberError(kRoutine, text, kSyntax);
  if (outcome == Outcome::kRange) return NumberError(kRoutine, text, kRange);
  // ParseMagnitude skips underscores wherever they are, so a misplaced underscore is reported only
  // when the digits themselves were valid and in range. The whole text, sign included, is checked
  // here.
  if (s.find('_') != std::string_view::npos && !UnderscoresWellPlaced(text)) {
    return NumberError(kRoutine, text, kSyntax);
  }
  constexpr std::uint64_t kLimit = std::uint64_t{1} << 63;
  if (negative) {
    // The negative range is one larger: "-9223372036854775808" has magnitude 2^63 and becomes
    // INT64_MIN, which negating a positive int64 cannot produce.
    if (magnitude > kLimit) return NumberError(kRoutine, text, kRange);
    return magnitude == kLimit ? INT64_MIN : -static_cast<std::int64_t>(magnitude);
  }
  if (magnitude >= kLimit) return NumberError(kRoutine, text, kRange);
  return static_cast<std::int64_t>(magnitude);
}

errors::Result<bool> ParseBool(std::string_view text) {
  // Only these exact spellings are accepted, so "tRue" or " true" fail.
  for (const std::string_view yes : {"1", "t", "T", "true", "TRUE", "True"}) {
    if (text == yes) return true;
  }
  for (const std::string_view no : {"0", "f", "F", "false", "FALSE", "False"}) {
    if (text == no) return false;
  }
  return NumberError("ParseBool", text, kSyntax);
}

}  // namespace command
