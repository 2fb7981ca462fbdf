// The streaming validator must agree with json::Valid on every text, however
// the text is cut into pieces.
#include "json/stream_validator.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "json/reindent.h"
#include "validity_cases.h"

namespace {

// Joins the shared valid and invalid cases with extras that are decided late: junk right after a
// literal, extra closers, malformed numbers, a mismatched closer and an escaped long string.
std::vector<std::string> Documents() {
  std::vector<std::string> docs = json_cases::ValidTexts();
  const std::vector<std::string> invalid = json_cases::InvalidTexts();
  docs.insert(docs.end(), invalid.begin(), invalid.end());
  const std::string extras[] = {
      R"({"b": { }, "a": [1, 2]})",
      "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]"
      "]]]"
      "]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]",
      R"([0,-1,2.50,3e7,4E+1,5e-0,true,false,null,"s",{},[],{"k":{"k":[{}]}}])",
      R"({"long string that crosses a sixteen byte block \u0041 and more text":"v\"\\"})",
      "1 ",
      "[1\n]",
      "truex",
      "[nullx]",
      "[1]]",
      "{\"a\":1}}",
      "[-]",
      "[1.e5]",
      "[1e+]",
      "{\"a\":[}]",
  };
  docs.insert(docs.end(), std::begin(extras), std::end(extras));
  // Deep nesting beyond one word of the container stack, balanced and not.
  docs.push_back(std::string(100, '[') + std::string(100, ']'));
  // One closer short leaves a container open at the end; the next text has one closer too many.
  docs.push_back(std::string(100, '[') + std::string(99, ']'));
  docs.push_back(std::string(100, '[') + std::string(101, ']'));
  // Even i opens `{"k":` and odd i opens `[`; the closing loop counts i back down, so each closer
  // matches its opener.
  std::string objects;
  for (int i = 0; i < 130; ++i)
    objects += i % 2 ? "[" : "{\"k\":";
  for (int i = 129; i >= 0; --i)
    objects += i % 2 ? "]" : "}";
  docs.push_back(objects);
  // The last 65 closers belong to i=64 down to 0, so this turns level 64's `}` into `]`: the
  // counts still balance, but the kinds don't.
  docs.push_back(objects.substr(0, objects.size() - 65) + "]" +
                 objects.substr(objects.size() - 64));
  return docs;
}

// Feeds `text` cut at each offset in `cuts` (ascending) and returns the verdict.
bool ValidInPieces(std::string_view text, const std::vector<std::size_t>& cuts) {
  json::StreamValidator validator;
  std::size_t from = 0;
  for (std::size_t cut : cuts) {
    // A cut equal to `from`, such as 0 or a repeated cut, feeds an empty piece.
    validator.Feed(text.substr(from, cut - from));
    from = cut;
  }
  validator.Feed(text.substr(from));
  return validator.Finish();
}

// The text is fed unsplit, then with one cut at each offset from 0 to size, then one byte per
// piece. ASSERT_EQ returns only from this helper, so the caller still goes on to the next text.
void ExpectAgreesAtEverySplit(const std::string& text) {
  const bool expected = json::Valid(text);
  EXPECT_EQ(ValidInPieces(text, {}), expected) << "whole: " << text;
  for (std::size_t cut = 0; cut <= text.size(); ++cut) {
    ASSERT_EQ(ValidInPieces(text, {cut}), expected) << "cut at " << cut << ": " << text;
  }
  std::vector<std::size_t> every_byte;
  for (std::size_t cut = 1; cut < text.size(); ++cut)
    every_byte.push_back(cut);
  EXPECT_EQ(ValidInPieces(text, every_byte), expected) << "byte by byte: " << text;
}

TEST(StreamValidatorTest, AgreesWithValidAtEverySplit) {
  for (const std::string& text : Documents())
    ExpectAgreesAtEverySplit(text);
}

// Every one-byte change of a varied document: most variants are invalid in
// some new place, some stay valid; the verdicts must match either way.
TEST(StreamValidatorTest, AgreesWithValidOnEveryOneByteEdit) {
  const std::string base =
      R"( {"id":"t\u00e9\"x","n":[-0.5e+3,10,0,true,false,null],"o":{"":{}},"a":[]} )";
  // Some replacements equal the byte they land on and leave base unchanged, which keeps valid
  // variants in the mix.
  const std::string replacements = "{}[]\":,\\ -+.0159eEtfnuxa\x1f\x80";
  std::vector<std::string> variants;
  for (std::size_t i = 0; i < base.size(); ++i) {
    variants.push_back(base.substr(0, i) + base.substr(i + 1));  // deleted
    variants.push_back(base.substr(0, i));                       // truncated
    for (char c : replacements) {
      std::string changed = base;
      changed[i] = c;
      variants.push_back(changed);
    }
  }
  std::size_t valid_variants = 0;
  for (const std::string& text : variants) {
    const bool expected = json::Valid(text);
    valid_variants += expected ? 1 : 0;
    ASSERT_EQ(ValidInPieces(text, {}), expected) << text;
    // Each position yields 28 variants (a deletion, a truncation and 26 replacements), and each is
    // checked only unsplit and at single cuts.
    for (std::size_t cut = 0; cut <= text.size(); ++cut)
      ASSERT_EQ(ValidInPieces(text, {cut}), expected) << "cut at " << cut << ": " << text;
  }
  // The edits must reach both verdicts for the comparison to mean anything.
  EXPECT_GT(valid_variants, 0u);
  EXPECT_LT(valid_variants, variants.size());
}

// 2000 records with escapes, non-ASCII bytes and exponent numbers, so random cuts land inside
// strings, numbers and literals.
TEST(StreamValidatorTest, AgreesWithValidUnderRandomChunking) {
  std::string big = "{\"items\":[";
  for (int i = 0; i < 2000; ++i) {
    if (i) big += ',';
    big += R"({"id":"txn_)" + std::to_string(i * 7919) + R"(","score":0.)" + std::to_string(i) +
           R"(e-2,"ok":true,"name":"Zoë \"Brontë\" \u003c","tags":[null,false,[]]})";
  }
  big += "]}\n";
  std::mt19937 rng(12345);
  // The texts are the whole document, its first half (containers left open, so invalid) and the
  // document with trailing junk. The fixed seed repeats the same cuts on every run.
  const std::string texts[] = {big, big.substr(0, big.size() / 2), big + "x"};
  for (const std::string& text : texts) {
    const bool expected = json::Valid(text);
    for (int round = 0; round < 50; ++round) {
      std::vector<std::size_t> cuts;
      std::size_t at = 0;
      for (;;) {
        // A step of 0 repeats a cut and feeds an empty piece; cuts at or past the end are never
        // recorded.
        at += std::uniform_int_distribution<std::size_t>(0, 700)(rng);
        if (at >= text.size()) break;
        cuts.push_back(at);
      }
      ASSERT_EQ(ValidInPieces(text, cuts), expected) << "round " << round;
    }
  }
}

// `[1,` can still become valid, but `]` after a comma never can, so Failed turns true at once,
// before Finish.
TEST(StreamValidatorTest, ReportsFailureAsSoonAsTheTextCannotRecover) {
  json::StreamValidator validator;
  validator.Feed("[1,");
  EXPECT_FALSE(validator.Failed());
  validator.Feed("]");
  EXPECT_TRUE(validator.Failed());
  validator.Feed("2]");  // ignored after the error
  EXPECT_FALSE(validator.Finish());
}

}  // namespace
