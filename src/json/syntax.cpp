/*
 * Checks one JSON value in a single pass without recursion. Scanner::Value loops between reading
 * the start of a value and closing finished containers, and ContainerStack records each level as
 * one bit. A failure stores the offset and a SyntaxContext in the SyntaxResult. CheckWholeText
 * adds a check that only white space follows the value, and DescribeSyntaxError turns a result
 * into a message.
 */
#include "json/syntax.h"

#include <cstdint>
#include <vector>

#include "json/char_class.h"

namespace json::internal {

namespace {

// Kinds of the open containers, one bit per level (1 = object).
class ContainerStack {
 public:
  // A word is appended when depth_ reaches a multiple of 64. For arrays the bit is cleared
  // explicitly because Pop leaves old bits in place.
  void Push(bool is_object) {
    const std::size_t word = depth_ / 64;
    if (word == words_.size()) words_.push_back(0);
    const std::uint64_t bit = std::uint64_t{1} << (depth_ % 64);
    words_[word] = is_object ? (words_[word] | bit) : (words_[word] & ~bit);
    ++depth_;
  }
  // Requires a non-empty stack; only the depth changes.
  void Pop() { --depth_; }
  bool Empty() const { return depth_ == 0; }
  bool TopIsObject() const {
    const std::size_t top = depth_ - 1;
    return (words_[top / 64] >> (top % 64)) & 1;
  }

 private:
  std::vector<std::uint64_t> words_;
  std::size_t depth_ = 0;
};

bool IsDigit(char c) {
  return static_cast<unsigned char>(c - '0') < 10;
}

bool IsHexDigit(char c) {
  return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

class Scanner {
 public:
  explicit Scanner(std::string_view text) : begin_(text.data()), end_(begin_ + text.size()) {}

  SyntaxResult Run() {
    const char* p = SkipSpace(begin_, end_);
    // begin is recorded even when the value later fails.
    result_.begin = static_cast<std::size_t>(p - begin_);
    if (Value(p)) result_.ok = true;
    return result_;
  }

 private:
  bool Fail(const char* at, SyntaxContext context) {
    // Any failure at the end of the text is reported as kEndOfInput, whatever context the caller
    // passed.
    result_.context = at == end_ ? SyntaxContext::kEndOfInput : context;
    result_.error_offset = static_cast<std::size_t>(at - begin_);
    return false;
  }

  // `p` is at the opening quote; on success it is moved past the closing one.
  bool String(const char*& p) {
    ++p;
    for (;;) {
      p = FindStringSpecial<true>(p, end_);
      if (p == end_) return Fail(p, SyntaxContext::kEndOfInput);
      if (*p == '"') {
        ++p;
        return true;
      }
      // The search stops at a quote, a backslash or another flagged byte; a flagged byte that is
      // neither fails as kStringLiteral.
      if (*p != '\\') return Fail(p, SyntaxContext::kStringLiteral);
      if (++p == end_) return Fail(p, SyntaxContext::kEndOfInput);
      if (IsShortEscape(static_cast<unsigned char>(*p))) {
        ++p;
      } else if (*p == 'u') {
        ++p;
        for (int i = 0; i < 4; ++i, ++p) {
          if (p == end_ || !IsHexDigit(*p)) return Fail(p, SyntaxContext::kHexEscape);
        }
      } else {
        return Fail(p, SyntaxContext::kEscape);
      }
    }
  }

  // `p` is at '-' or a digit.
  bool Number(const char*& p) {
    if (*p == '-') {
      ++p;
      if (p == end_ || !IsDigit(*p)) return Fail(p, SyntaxContext::kNumber);
    }
    // A leading zero stands alone; whatever follows it is judged by the caller.
    if (*p == '0') {
      ++p;
    } else {
      while (p != end_ && IsDigit(*p))
        ++p;
    }
    if (p != end_ && *p == '.') {
      ++p;
      // A fraction needs a digit. "1." at the end of the text fails here and is reported as end of
      // input.
      if (p == end_ || !IsDigit(*p)) return Fail(p, SyntaxContext::kFraction);
      while (p != end_ && IsDigit(*p))
        ++p;
    }
    if (p != end_ && (*p == 'e' || *p == 'E')) {
      ++p;
      // The exponent sign is optional, but a digit must follow it.
      if (p != end_ && (*p == '+' || *p == '-')) ++p;
      if (p == end_ || !IsDigit(*p)) return Fail(p, SyntaxContext::kExponent);
      while (p != end_ && IsDigit(*p))
        ++p;
    }
    return true;
  }

  bool Literal(const char*& p, std::string_view word) {
    for (char expected : word) {
      if (p == end_ || *p != expected) {
        // These are kept for the message. For "trux", literal is "true", expected is 'e', and the
        // offset points at 'x'.
        result_.literal = word;
        result_.expected = expected;
        return Fail(p, SyntaxContext::kLiteral);
      }
      ++p;
    }
    return true;
  }

  // A member's key and colon; `p` ends at the member's value.
  bool Key(const char*& p) {
    // Called after the white space that follows '{' or ','. On success p sits past the white space
    // after the colon, at the member's value.
    if (p == end_ || *p != '"') return Fail(p, SyntaxContext::kKeyStart);
    if (!String(p)) return false;
    p = SkipSpace(p, end_);
    if (p == end_ || *p != ':') return Fail(p, SyntaxContext::kAfterKey);
    p = SkipSpace(p + 1, end_);
    return true;
  }

  bool Scalar(const char*& p) {
    // Value makes sure p is not at end before this reads *p.
    switch (*p) {
      case '"':
        return String(p);
      case 't':
        return Literal(p, "true");
      case 'f':
        return Literal(p, "false");
      case 'n':
        return Literal(p, "null");
      default:
        if (*p == '-' || IsDigit(*p)) return Number(p);
        return Fail(p, SyntaxContext::kValueStart);
    }
  }

  // Reads one value starting at `p`, which sits past any white space.
  bool Value(const char* p) {
    ContainerStack stack;
    for (;;) {
      // Here a value starts.
      if (p == end_) return Fail(p, SyntaxContext::kValueStart);
      // An empty "{}" or "[]" is taken whole as a finished value. Otherwise the container is
      // pushed, an object's first key is read, and the loop returns to read a value start.
      if (*p == '{') {
        p = SkipSpace(p + 1, end_);
        if (p == end_ || *p != '}') {
          stack.Push(true);
          if (!Key(p)) return false;
          continue;
        }
        ++p;
      } else if (*p == '[') {
        p = SkipSpace(p + 1, end_);
        if (p == end_ || *p != ']') {
          stack.Push(false);
          continue;
        }
        ++p;
      } else if (!Scalar(p)) {
        return false;
      }
      // Here a value has ended: close containers until one continues.
      for (;;) {
        // With no open containers the top-level value is done. end marks its last byte plus one;
        // the text after it is left to the caller.
        if (stack.Empty()) {
          result_.end = static_cast<std::size_t>(p - begin_);
          return true;
        }
        p = SkipSpace(p, end_);
        if (p == end_) return Fail(p, SyntaxContext::kEndOfInput);
        const bool in_object = stack.TopIsObject();
        if (*p == ',') {
          p = SkipSpace(p + 1, end_);
          // In an object a comma must be followed by a key; in an array the loop goes straight to
          // the next value start.
          if (in_object && !Key(p)) return false;
          break;
        }
        if (*p == (in_object ? '}' : ']')) {
          ++p;
          stack.Pop();
          continue;
        }
        return Fail(p, in_object ? SyntaxContext::kAfterMember : SyntaxContext::kAfterElement);
      }
    }
  }

  const char* const begin_;
  const char* const end_;
  SyntaxResult result_;
};

// Puts a byte in single quotes. Control bytes and bytes at or above 0x7F become \x with two
// lower-case hex digits, so 0xC3 gives '\xc3'.
std::string QuoteByte(unsigned char c) {
  static constexpr char kHex[] = "0123456789abcdef";
  switch (c) {
    case '\'':
      return "'\\''";
    case '\n':
      return "'\\n'";
    case '\r':
      return "'\\r'";
    case '\t':
      return "'\\t'";
    case '\b':
      return "'\\b'";
    case '\f':
      return "'\\f'";
    default:
      break;
  }
  if (c < 0x20 || c >= 0x7F) return std::string("'\\x") + kHex[c >> 4] + kHex[c & 0xF] + "'";
  return std::string("'") + static_cast<char>(c) + "'";
}

std::string_view ContextPhrase(SyntaxContext context) {
  switch (context) {
    case SyntaxContext::kValueStart:
      return "looking for beginning of value";
    case SyntaxContext::kKeyStart:
      return "looking for beginning of object key string";
    case SyntaxContext::kAfterKey:
      return "after object key";
    case SyntaxContext::kAfterMember:
      return "after object key:value pair";
    case SyntaxContext::kAfterElement:
      return "after array element";
    case SyntaxContext::kStringLiteral:
      return "in string literal";
    case SyntaxContext::kEscape:
      return "in string escape code";
    case SyntaxContext::kHexEscape:
      return "in \\u hexadecimal character escape";
    case SyntaxContext::kNumber:
      return "in numeric literal";
    case SyntaxContext::kFraction:
      return "after decimal point in numeric literal";
    case SyntaxContext::kExponent:
      return "in exponent of numeric literal";
    case SyntaxContext::kAfterTopLevel:
      return "after top-level value";
    // kNone, kEndOfInput and kLiteral give an empty phrase. DescribeSyntaxError handles the last
    // two itself.
    default:
      return "";
  }
}

}  // namespace

SyntaxResult CheckFirstValue(std::string_view text) {
  return Scanner(text).Run();
}

SyntaxResult CheckWholeText(std::string_view text) {
  SyntaxResult result = CheckFirstValue(text);
  if (!result.ok) return result;
  const char* rest = text.data() + result.end;
  const char* end = text.data() + text.size();
  const char* extra = SkipSpace(rest, end);
  // The error points at the first byte after the value that is not white space; end still marks
  // the valid value.
  if (extra != end) {
    result.ok = false;
    result.context = SyntaxContext::kAfterTopLevel;
    result.error_offset = static_cast<std::size_t>(extra - text.data());
  }
  return result;
}

std::string DescribeSyntaxError(std::string_view text, const SyntaxResult& result) {
  // An offset at or past the end also counts as end of input, so text is never indexed out of
  // range.
  if (result.context == SyntaxContext::kEndOfInput || result.error_offset >= text.size()) {
    return "unexpected end of JSON input";
  }
  std::string message = "invalid character ";
  message += QuoteByte(static_cast<unsigned char>(text[result.error_offset]));
  message += ' ';
  if (result.context == SyntaxContext::kLiteral) {
    message += "in literal ";
    message += result.literal;
    message += " (expecting ";
    message += QuoteByte(static_cast<unsigned char>(result.expected));
    message += ')';
  } else {
    message += ContextPhrase(result.context);
  }
  return message;
}

}  // namespace json::internal
