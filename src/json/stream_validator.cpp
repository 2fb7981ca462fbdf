/*
 * Checks JSON syntax incrementally. Feed runs a byte-level state machine over each chunk. Between
 * chunks only the state, the key flag, the hex count, the literal cursor, a bit stack of open
 * container kinds and depth_ are kept, so a value may be split at any byte. Chunks must be fed in
 * order, then Finish judges the state where the text stopped; Failed can be polled between chunks.
 * Push writes a kind bit and TopIsObject reads it, while closing a container only decrements
 * depth_.
 */
#include "json/stream_validator.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "json/char_class.h"

namespace json {
namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

bool IsDigit(char c) {
  // Bytes below '0' wrap to large unsigned values, so one comparison covers '0' to '9'.
  return static_cast<unsigned char>(c - '0') < 10;
}

bool IsHexDigit(char c) {
  return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

const char* SkipSpace(const char* p, const char* end) {
  while (p != end && IsSpace(*p))
    ++p;
  return p;
}

const char* SkipDigits(const char* p, const char* end) {
  while (p != end && IsDigit(*p))
    ++p;
  return p;
}

// First byte in [p, end) that ends a run of plain string bytes: '"', '\' or a
// control byte below 0x20. String bodies are most of a typical answer, so
// this looks at 16 bytes per step where the CPU allows.
const char* FindStringSpecial(const char* p, const char* end) {
#if defined(__SSE2__)
  const __m128i quote = _mm_set1_epi8('"');
  const __m128i backslash = _mm_set1_epi8('\\');
  const __m128i control_limit = _mm_set1_epi8(0x1F);
  while (end - p >= 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // c <= 0x1F exactly when max(c, 0x1F) == 0x1F, compared unsigned.
    const __m128i hits =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, backslash)),
                     _mm_cmpeq_epi8(_mm_max_epu8(v, control_limit), control_limit));
    const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hits));
    // The lowest set mask bit is the first flagged lane, which is the offset from p.
    if (mask != 0) return p + __builtin_ctz(mask);
    p += 16;
  }
#endif
  // This covers the tail and builds without SSE2. Bytes are compared unsigned, so UTF-8 bytes at
  // or above 0x80 count as plain.
  for (; p != end; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    if (c == '"' || c == '\\' || c < 0x20) return p;
  }
  return end;
}

}  // namespace

// A word is appended when depth_ reaches a multiple of 64; for example, depth_ 64 uses word 1, bit
// 0. The bit is cleared for arrays because a reused word may still hold a bit from an earlier,
// closed object.
void StreamValidator::Push(bool is_object) {
  const std::size_t word = depth_ / 64;
  if (word == container_.size()) container_.push_back(0);
  const std::uint64_t bit = std::uint64_t{1} << (depth_ % 64);
  container_[word] = is_object ? (container_[word] | bit) : (container_[word] & ~bit);
  ++depth_;
}

// Requires depth_ > 0; reads the bit for the innermost open container.
bool StreamValidator::TopIsObject() const {
  const std::size_t top = depth_ - 1;
  return (container_[top / 64] >> (top % 64)) & 1;
}

// Each state consumes as many bytes as it can and names the next state; a
// state that meets the end of the chunk keeps its place for the next Feed.
// A byte that ends a number is left for kAfterValue to judge.
void StreamValidator::Feed(std::string_view chunk) {
  const char* p = chunk.data();
  const char* const end = p + chunk.size();
  // The state is kept in a local and stored back into state_ only after the loop.
  State state = state_;
  // The loop leaves early in kError, which is how later bytes get ignored.
  while (p != end && state != State::kError) {
    switch (state) {
      case State::kValue:
        p = SkipSpace(p, end);
        if (p == end) break;
        switch (*p++) {
          case '{':
            Push(true);
            state = State::kFirstKey;
            break;
          case '[':
            Push(false);
            state = State::kFirstElement;
            break;
          case '"':
            in_key_ = false;
            state = State::kString;
            break;
          case '-':
            state = State::kMinus;
            break;
          case '0':
            state = State::kZero;
            break;
          case 't':
            literal_rest_ = "rue";
            state = State::kLiteral;
            break;
          case 'f':
            literal_rest_ = "alse";
            state = State::kLiteral;
            break;
          case 'n':
            literal_rest_ = "ull";
            state = State::kLiteral;
            break;
          default:
            // p[-1] is the byte just taken; only 1 to 9 may start an integer here.
            state = IsDigit(p[-1]) ? State::kInteger : State::kError;
            break;
        }
        break;

      case State::kFirstElement:
        p = SkipSpace(p, end);
        if (p == end) break;
        if (*p == ']') {
          ++p;
          // An empty container closes at once. Only depth_ drops, and its stale bit is overwritten
          // by the next Push at that level.
          --depth_;
          state = State::kAfterValue;
        } else {
          state = State::kValue;
        }
        break;

      case State::kFirstKey:
        p = SkipSpace(p, end);
        if (p == end) break;
        if (*p == '}') {
          ++p;
          --depth_;
          state = State::kAfterValue;
        } else {
          state = State::kKey;
        }
        break;

      case State::kKey:
        p = SkipSpace(p, end);
        if (p == end) break;
        if (*p++ != '"') {
          state = State::kError;
          break;
        }
        in_key_ = true;
        state = State::kString;
        break;

      case State::kColon:
        p = SkipSpace(p, end);
        if (p == end) break;
        state = *p++ == ':' ? State::kValue : State::kError;
        break;

      case State::kString: {
        p = FindStringSpecial(p, end);
        if (p == end) break;
        const char c = *p++;
        if (c == '"') {
          state = in_key_ ? State::kColon : State::kAfterValue;
          // Compact text puts the colon right after the key: take it here
          // rather than in another round of the loop.
          if (in_key_ && p != end && *p == ':') {
            ++p;
            state = State::kValue;
          }
        } else {
          state = c == '\\' ? State::kEscape : State::kError;
        }
        break;
      }

      case State::kEscape: {
        // The cases that read *p without checking for end rely on the loop condition, which
        // guarantees one byte.
        const unsigned char c = static_cast<unsigned char>(*p++);
        if (internal::IsShortEscape(c)) {
          state = State::kString;
        } else if (c == 'u') {
          hex_left_ = 4;
          state = State::kHex;
        } else {
          state = State::kError;
        }
        break;
      }

      case State::kHex:
        for (; p != end && hex_left_ > 0; ++p, --hex_left_) {
          if (!IsHexDigit(*p)) break;
        }
        if (hex_left_ == 0) {
          state = State::kString;
        } else if (p != end) {
          state = State::kError;
        }
        break;

      case State::kMinus:
        // "-0" goes to kZero and "-5" to kInteger; anything else after '-' is an error.
        if (*p == '0') {
          state = State::kZero;
        } else {
          state = IsDigit(*p) ? State::kInteger : State::kError;
        }
        ++p;
        break;

      case State::kInteger:
        p = SkipDigits(p, end);
        if (p == end) break;
        // After the integer digits the same check applies as after a lone zero. kZero consumes
        // nothing else, so "01" at top level moves to kAfterValue at '1', then to kTrailing, and
        // then to kError.
        [[fallthrough]];
      case State::kZero:
        if (*p == '.') {
          ++p;
          state = State::kPoint;
        } else if (*p == 'e' || *p == 'E') {
          ++p;
          state = State::kExponentMark;
        } else {
          state = State::kAfterValue;
        }
        break;

      case State::kPoint:
        state = IsDigit(*p++) ? State::kFraction : State::kError;
        break;

      case State::kFraction:
        p = SkipDigits(p, end);
        if (p == end) break;
        if (*p == 'e' || *p == 'E') {
          ++p;
          state = State::kExponentMark;
        } else {
          state = State::kAfterValue;
        }
        break;

      case State::kExponentMark:
        if (*p == '+' || *p == '-') {
          state = State::kExponentSign;
        } else {
          state = IsDigit(*p) ? State::kExponent : State::kError;
        }
        ++p;
        break;

      case State::kExponentSign:
        state = IsDigit(*p++) ? State::kExponent : State::kError;
        break;

      case State::kExponent:
        p = SkipDigits(p, end);
        // If the chunk ends among the exponent digits, the state stays kExponent so that Finish
        // can accept it.
        if (p != end) state = State::kAfterValue;
        break;

      case State::kLiteral:
        // literal_rest_ points into a string literal and continues across chunks, so "tr" followed
        // by "ue" works.
        for (; p != end && *literal_rest_ != '\0'; ++p, ++literal_rest_) {
          if (*p != *literal_rest_) break;
        }
        if (*literal_rest_ == '\0') {
          state = State::kAfterValue;
        } else if (p != end) {
          state = State::kError;
        }
        break;

      case State::kAfterValue:
        p = SkipSpace(p, end);
        if (p == end) break;
        // The top-level value is complete; kTrailing rejects any byte that is not white space.
        if (depth_ == 0) {
          state = State::kTrailing;
          break;
        }
        if (*p == ',') {
          ++p;
          state = State::kValue;
          if (TopIsObject()) {
            // Likewise the next key's opening quote.
            if (p != end && *p == '"') {
              ++p;
              in_key_ = true;
              state = State::kString;
            } else {
              state = State::kKey;
            }
          }
        } else if (*p == (TopIsObject() ? '}' : ']')) {
          ++p;
          --depth_;
        } else {
          state = State::kError;
        }
        break;

      case State::kTrailing:
        p = SkipSpace(p, end);
        if (p != end) state = State::kError;
        break;

      case State::kError:
        break;
    }
  }
  state_ = state;
}

bool StreamValidator::Finish() const {
  // Any container still open fails, whatever the state.
  if (depth_ != 0) return false;
  switch (state_) {
    case State::kAfterValue:
    case State::kTrailing:
    // A number may end with the text.
    case State::kZero:
    case State::kInteger:
    case State::kFraction:
    case State::kExponent:
      return true;
    // States such as kMinus, kPoint, kExponentMark or kValue (nothing fed) mean the text stopped
    // mid-token.
    default:
      return false;
  }
}

}  // namespace json
