// The re-indenter against a plain byte-at-a-time reference, on generated
// documents and on corrupted copies of them. The documents put strings,
// escapes, white space runs and scalars at every offset of the 16- and 32-byte
// windows the re-indenter copies and scans with, and near the end of the text.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

#include "json/reindent.h"
#include "reference_reindent.h"

namespace {

// Builds random valid JSON documents from a seeded 64-bit Mersenne Twister, so every run sees the
// same sequence. Corrupt draws its edits from the same generator.
class DocumentGenerator {
 public:
  explicit DocumentGenerator(std::uint64_t seed) : rng_(seed) {}

  // Optional white space on both sides of the value, since the reference keeps trailing space and
  // drops leading space.
  std::string Document() {
    std::string doc = Space();
    Value(doc, 0);
    doc += Space();
    return doc;
  }

  // Uniform in [0, n-1]. Callers pass n of 1 or more; Corrupt checks that the text is non-empty
  // before passing its size.
  std::size_t Below(std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_);
  }

 private:
  bool OneIn(std::size_t n) { return Below(n) == 0; }

  // Empty half the time; otherwise usually 0 to 3 bytes, and one time in eight up to 149 bytes.
  std::string Space() {
    static constexpr char kSpaces[] = {' ', '\t', '\n', '\r'};
    std::string s;
    if (OneIn(2)) return s;
    // Mostly short runs, sometimes long ones spanning many scan windows.
    const std::size_t n = OneIn(8) ? Below(150) : Below(4);
    for (std::size_t i = 0; i < n; ++i)
      s += kSpaces[Below(4)];
    return s;
  }

  // Each piece is a whole escape or plain text, so the string is valid: every backslash starts a
  // complete escape, including doubled backslashes followed by an escaped quote. Raw non-ASCII
  // bytes are included because the re-indenter copies string contents unchanged.
  void String(std::string& out) {
    static constexpr std::string_view kPieces[] = {"a",
                                                   "xyz",
                                                   " ",
                                                   "{",
                                                   "}",
                                                   "[",
                                                   "]",
                                                   ":",
                                                   ",",
                                                   "\\\"",
                                                   "\\\\",
                                                   "\\/",
                                                   "\\b",
                                                   "\\f",
                                                   "\\n",
                                                   "\\r",
                                                   "\\t",
                                                   "\\u00e9",
                                                   "\\uD83D\\uDE00",
                                                   "\\\\\\\"",
                                                   "\\\\\\\\",
                                                   "é",
                                                   "\xff",
                                                   "\xe2\x80\xa8",
                                                   "<&>",
                                                   "'"};
    out += '"';
    // One string in six gets up to 79 pieces, so long strings cross many scan windows.
    const std::size_t pieces = OneIn(6) ? Below(80) : Below(6);
    for (std::size_t i = 0; i < pieces; ++i)
      out += kPieces[Below(std::size(kPieces))];
    out += '"';
  }

  // Follows the JSON number grammar. A lone 0 cannot be followed by more digits, and a decimal
  // point or exponent marker is always followed by at least one digit.
  void Number(std::string& out) {
    if (OneIn(3)) out += '-';
    if (OneIn(4)) {
      out += '0';
    } else {
      out += static_cast<char>('1' + Below(9));
      // Occasionally up to 69 more digits, far beyond int64.
      for (std::size_t n = OneIn(10) ? Below(70) : Below(5); n > 0; --n)
        out += static_cast<char>('0' + Below(10));
    }
    if (OneIn(3)) {
      out += '.';
      for (std::size_t n = 1 + Below(6); n > 0; --n)
        out += static_cast<char>('0' + Below(10));
    }
    if (OneIn(4)) {
      out += OneIn(2) ? 'e' : 'E';
      if (OneIn(2)) out += OneIn(2) ? '+' : '-';
      for (std::size_t n = 1 + Below(3); n > 0; --n)
        out += static_cast<char>('0' + Below(10));
    }
  }

  // Kinds 0 to 5 are leaves, 6 is an array and 7 (default) is an object. Deeper than 6, Below(6)
  // draws leaves only, which bounds the nesting.
  void Value(std::string& out, int depth) {
    const std::size_t kind = Below(depth > 6 ? 6 : 8);
    switch (kind) {
      case 0:
      case 1:
        String(out);
        return;
      case 2:
      case 3:
        Number(out);
        return;
      case 4:
        out += OneIn(3) ? "true" : OneIn(2) ? "false" : "null";
        return;
      case 5:
        // An empty container with optional inner white space, which the re-indenter collapses to
        // {} or [].
        out += OneIn(2) ? "[" + Space() + "]" : "{" + Space() + "}";
        return;
      case 6: {
        out += '[';
        const std::size_t n = 1 + Below(6);
        for (std::size_t i = 0; i < n; ++i) {
          // Commas go only between elements, never after the last one, so the output stays valid.
          if (i > 0) out += ',';
          out += Space();
          Value(out, depth + 1);
          out += Space();
        }
        out += ']';
        return;
      }
      default: {
        out += '{';
        const std::size_t n = 1 + Below(6);
        for (std::size_t i = 0; i < n; ++i) {
          if (i > 0) out += ',';
          out += Space();
          String(out);
          out += Space() + ":" + Space();
          Value(out, depth + 1);
          out += Space();
        }
        out += '}';
        return;
      }
    }
  }

  std::mt19937_64 rng_;
};

// Bytes that matter to the grammar, for corrupting documents.
constexpr std::string_view kMutationBytes =
    "{}[]:,\"\\ \t\n\r0123456789-+.eEtruefalsnl/bu\x01\x1f\x7f\xff xA";

// Makes one to three edits: delete a byte, insert or overwrite one with a byte from
// kMutationBytes, or truncate at a random offset. Most results are invalid JSON.
std::string Corrupt(const std::string& doc, DocumentGenerator& gen) {
  std::string out = doc;
  const std::size_t edits = 1 + gen.Below(3);
  // Stops early once truncation leaves no text, because Below(0) has no valid range.
  for (std::size_t e = 0; e < edits && !out.empty(); ++e) {
    const std::size_t at = gen.Below(out.size());
    const char byte = kMutationBytes[gen.Below(kMutationBytes.size())];
    switch (gen.Below(4)) {
      case 0:
        out.erase(at, 1);
        break;
      case 1:
        out.insert(out.begin() + static_cast<std::ptrdiff_t>(at), byte);
        break;
      case 2:
        out[at] = byte;
        break;
      default:
        out.resize(at);
        break;
    }
  }
  return out;
}

// Each generated document must pass the byte-at-a-time scanner, and the fast Indent must equal the
// reference byte for byte.
TEST(DifferentialTest, GeneratedDocumentsMatchReference) {
  DocumentGenerator gen(20240611);
  for (int n = 0; n < 3000; ++n) {
    const std::string doc = gen.Document();
    ASSERT_TRUE(json_reference::Valid(doc)) << doc;
    ASSERT_EQ(json::Indent(doc), json_reference::Indent(doc)) << doc;
  }
}

TEST(DifferentialTest, CorruptedDocumentsMatchReference) {
  DocumentGenerator gen(77);
  int rejected = 0;
  for (int n = 0; n < 20000; ++n) {
    const std::string doc = Corrupt(gen.Document(), gen);
    // Only text the reference scanner accepts has a defined layout to compare.
    if (json_reference::Valid(doc)) {
      ASSERT_EQ(json::Indent(doc), json_reference::Indent(doc)) << doc;
    } else {
      ++rejected;
      json::Indent(doc);  // must stay within bounds; the layout is unspecified
    }
  }
  // The corruption must actually exercise the rejection paths.
  EXPECT_GT(rejected, 10000);
}

// Runs of backslashes and the quote or letter after them, at every offset
// of the scanning windows.
TEST(DifferentialTest, EscapeRunsAtEveryOffset) {
  // pad runs from 50 to 139, so the backslash run starts at every offset of both the 16- and
  // 32-byte windows. An odd run escapes the byte after it and an even run leaves it bare, so many
  // documents are invalid and skipped.
  for (std::size_t pad = 50; pad < 140; ++pad) {
    for (std::size_t run = 1; run <= 6; ++run) {
      for (const char* after : {"\"", "n", "u0041", "x", "\"]"}) {
        // Example: pad 50, run 2, after a quote. The two backslashes form one escape, the next
        // quote closes the string, and the extra quote opens a string that never closes, so the
        // reference rejects the document.
        const std::string doc =
            "[\"" + std::string(pad, 'a') + std::string(run, '\\') + after + "\",1]";
        if (json_reference::Valid(doc)) {
          ASSERT_EQ(json::Indent(doc), json_reference::Indent(doc)) << doc;
        }
      }
    }
  }
}

// Tokens ending exactly at, or cut off by, the end of the text, where
// fixed-size copies must not read past it.
TEST(DifferentialTest, TextEndsAtEveryOffset) {
  for (std::size_t pad = 0; pad < 130; ++pad) {
    const std::string lead = "[" + std::string(pad, ' ');
    for (const char* tail : {"1]", "1", "tru", "true]  ", "\"ab", "\"a\\", "\"\\u12", "-", "]",
                             "{\"k\":1}]\n", "[]] "}) {
      const std::string doc = lead + tail;
      if (json_reference::Valid(doc)) {
        ASSERT_EQ(json::Indent(doc), json_reference::Indent(doc)) << doc;
      }
    }
  }
}

}  // namespace
