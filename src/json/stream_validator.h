// Syntax check of one JSON value that arrives in pieces, such as an answer
// checked while it downloads. It accepts exactly what json::Valid accepts:
// one RFC 8259 value, optionally surrounded by blank, tab, CR and LF. The
// state between pieces is a handful of fields and a bit per open container,
// so any split point and any nesting depth cost no call-stack space.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace json {

class StreamValidator {
 public:
  // Checks the next bytes of the text. Once an error is seen, further bytes
  // are ignored.
  void Feed(std::string_view chunk);

  // True when everything fed so far is one valid value and white space.
  bool Finish() const;

  // True once the bytes fed can no longer be the start of a valid text.
  bool Failed() const { return state_ == State::kError; }

 private:
  enum class State : std::uint8_t {
    kValue,         // a value starts here, after any white space
    kFirstElement,  // after '[': an element or ']'
    kFirstKey,      // after '{': a key or '}'
    kKey,           // after ',' in an object: a key
    kColon,         // after a key: ':'
    kString,        // inside a string
    kEscape,        // after a backslash in a string
    kHex,           // inside \uXXXX, hex_left_ digits to go
    kMinus,         // after a leading '-': a digit must follow
    kZero,          // after a leading 0: '.', an exponent or the end
    kInteger,       // in the integer digits
    kPoint,         // after '.': a digit must follow
    kFraction,      // in the fraction digits
    kExponentMark,  // after 'e' or 'E': a sign or a digit
    kExponentSign,  // after the exponent's sign: a digit
    kExponent,      // in the exponent digits
    kLiteral,       // inside true, false or null
    kAfterValue,    // a value ended: ',', a closer, or the end of the text
    kTrailing,      // the top-level value ended: only white space may follow
    kError,
  };

  void Push(bool is_object);
  bool TopIsObject() const;

  State state_ = State::kValue;
  bool in_key_ = false;                   // the string being read is a member's key
  std::uint8_t hex_left_ = 0;             // for kHex
  const char* literal_rest_ = nullptr;    // for kLiteral: the bytes still expected
  std::vector<std::uint64_t> container_;  // one bit per open container, 1 = object
  std::size_t depth_ = 0;
};

}  // namespace json
