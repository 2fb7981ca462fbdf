/*
 * Tests the re-indenter on fixed layouts, on output delivered through a callback in bounded
 * chunks, and on nesting deep enough that per-level recursion would overflow a small stack. Indent
 * puts each member or element on its own line, two spaces per level, and collapses empty
 * containers to {} or []. It writes ": " after keys, drops leading white space, keeps trailing
 * white space, and copies scalars byte for byte.
 */
#include "json/reindent.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <string>

namespace {

struct IndentCase {
  const char* name;
  std::string input;
  std::string expected;
};

class IndentTest : public testing::TestWithParam<IndentCase> {};

TEST_P(IndentTest, LaysOutTokens) {
  // Only valid inputs are used, since Indent defines no layout for invalid text.
  ASSERT_TRUE(json::Valid(GetParam().input));
  EXPECT_EQ(json::Indent(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Layout, IndentTest,
    testing::Values(
        IndentCase{"MembersKeepOrder", R"({"b": { }, "a": [1, 2]})",
                   "{\n  \"b\": {},\n  \"a\": [\n    1,\n    2\n  ]\n}"},
        IndentCase{"EmptyContainersWithBlanks", "[ { \n\t }, [\r\n ], {\"k\" : [ ] } ]",
                   "[\n  {},\n  [],\n  {\n    \"k\": []\n  }\n]"},
        IndentCase{"TopLevelEmpty", " {  } ", "{} "},
        IndentCase{"ExistingIndentationReplaced", "{\n\t\t\"a\":\n\n   1\n}", "{\n  \"a\": 1\n}"},
        IndentCase{"LeadingSpaceDroppedTrailingKept", "\n \t[1]\n \t\r\n", "[\n  1\n]\n \t\r\n"},
        IndentCase{
            "ScalarsCopiedByteForByte",
            R"([ "\u003c<\/\uD83D\ude00",-0.0E+00, 123456789012345678901234567890 ,true,null ])",
            "[\n  \"\\u003c<\\/\\uD83D\\ude00\",\n  -0.0E+00,\n"
            "  123456789012345678901234567890,\n  true,\n  null\n]"},
        IndentCase{"StructuralBytesInsideStrings", R"({"{[,:]}": "a\"],{:"})",
                   "{\n  \"{[,:]}\": \"a\\\"],{:\"\n}"},
        IndentCase{"RawBytesKept", "[\"\xff\xe2\x80\xa8 é\"]", "[\n  \"\xff\xe2\x80\xa8 é\"\n]"},
        IndentCase{"BareNumber", "42", "42"},
        IndentCase{"BareStringWithNewline", "\"x\"\n", "\"x\"\n"}),
    [](const testing::TestParamInfo<IndentCase>& info) { return std::string(info.param.name); });

// The 200 000-byte string alone exceeds the 64 KiB chunk limit, so Reindent must split even a
// single token across callbacks.
TEST(ReindentTest, LargeStringsAndOutputCrossChunkBoundaries) {
  const std::string big(200'000, 'x');
  std::string input = "[\"" + big + "\"";
  std::string expected = "[\n  \"" + big + "\"";
  for (int i = 0; i < 30'000; ++i) {
    input += ",{\"n\":" + std::to_string(i) + "}";
    expected += ",\n  {\n    \"n\": " + std::to_string(i) + "\n  }";
  }
  input += "]";
  expected += "\n]";
  ASSERT_TRUE(json::Valid(input));

  std::string output;
  std::size_t largest_chunk = 0;
  // Chunks are appended in the order delivered, and the largest one is tracked to check the 64 KiB
  // bound.
  json::Reindent(input, [&](std::string_view chunk) {
    largest_chunk = std::max(largest_chunk, chunk.size());
    output.append(chunk);
  });
  EXPECT_EQ(output, expected);
  EXPECT_LE(largest_chunk, std::size_t{64 * 1024});
}

// Runs `body` on a thread with a 256 KiB stack: any recursion per nesting
// level would overflow it long before the depths used below.
template <class F>
void OnSmallStack(F body) {
  // The stack size must be set on the attributes before pthread_create. The trampoline captures
  // nothing, so it converts to the plain function pointer pthread_create takes.
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, 256 * 1024);
  pthread_t thread;
  auto trampoline = [](void* arg) -> void* {
    (*static_cast<F*>(arg))();
    return nullptr;
  };
  // body is passed by address and joined before returning, so it outlives the thread.
  ASSERT_EQ(pthread_create(&thread, &attr, trampoline, &body), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
}

TEST(ReindentTest, MillionDeepArrayValidates) {
  constexpr std::size_t kDepth = 1'000'000;
  const std::string deep = std::string(kDepth, '[') + std::string(kDepth, ']');
  bool valid = false;
  bool unbalanced_valid = true;
  OnSmallStack([&] {
    valid = json::Valid(deep);
    // Dropping the first [ leaves one more ] than [, which must be rejected.
    unbalanced_valid = json::Valid(deep.substr(1));
  });
  EXPECT_TRUE(valid);
  EXPECT_FALSE(unbalanced_valid);
}

// Re-indented output grows with the square of the depth (each line carries
// its indentation), so the layout is checked at a depth whose output stays
// near 100 MB while still far beyond what the small stack could recurse.
TEST(ReindentTest, DeepNestingReindentsWithoutRecursion) {
  constexpr std::size_t kDepth = 10'000;
  // Example at depth 2: [[{ }]] becomes "[", "  [", "    {}", "  ]", "]", one per line, which is
  // what the loops below build.
  const std::string deep = std::string(kDepth, '[') + "{ }" + std::string(kDepth, ']');
  std::string expected;
  for (std::size_t level = 0; level < kDepth; ++level) {
    expected += std::string(2 * level, ' ') + "[\n";
  }
  expected += std::string(2 * kDepth, ' ') + "{}";
  for (std::size_t level = kDepth; level-- > 0;) {
    expected += "\n" + std::string(2 * level, ' ') + "]";
  }
  std::string output;
  OnSmallStack([&] { output = json::Indent(deep); });
  EXPECT_TRUE(output == expected);  // avoids printing 100 MB on failure
  EXPECT_EQ(output.size(), expected.size());
}

}  // namespace
