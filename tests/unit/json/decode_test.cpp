/*
 * Tests json::DecodeObject, which fills caller-owned variables listed in a json::Field table from
 * a single JSON object. Record binds three strings, an int64 and a RawValue, each starting from a
 * sentinel value so a test can see which fields a decode assigned. The parameterized success cases
 * check how keys are matched: case folding, escapes, the last duplicate winning and null leaving
 * values alone. The error cases check Go-style messages and that a failed decode changes no field.
 * Further tests cover string repair, raw text capture, ignored trailing text and deeply nested
 * input.
 */
#include "json/decode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace {

// A record like the ones the program decodes: texts, integers, a raw member.
struct Record {
  // The keep- values and 7 are sentinels: a field still holding one was never assigned by the
  // decode.
  std::string auth_url = "keep-auth";
  std::string consent_url = "keep-consent";
  std::string kind = "keep-kind";
  std::int64_t exp = 7;
  // Receives the member's source text; present stays false when no data key appears, as in the
  // {"other":1} case below.
  json::RawValue data;

  // The whole text must be a single object unless trailing is kIgnored, in which case anything
  // after the first complete object is not read.
  errors::Status Decode(std::string_view text,
                        json::Trailing trailing = json::Trailing::kRejected) {
    // Each Field pairs a key with a pointer to one member; the error messages below name the
    // target as string or int64 to match the pointee. The table only lives for this call.
    const json::Field fields[] = {{"auth_url", &auth_url},
                                  {"consent_url", &consent_url},
                                  {"kind", &kind},
                                  {"exp", &exp},
                                  {"data", &data}};
    return json::DecodeObject(text, fields, trailing);
  }
};

// Expected values after a successful decode. The defaults equal Record's sentinels, so a case
// lists only the fields it expects to change, in this order: auth_url, consent_url, exp, kind.
// This differs from Record's order.
struct DecodeCase {
  const char* name;
  std::string text;
  std::string auth_url = "keep-auth";
  std::string consent_url = "keep-consent";
  std::int64_t exp = 7;
  std::string kind = "keep-kind";
};

class DecodeSuccessTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeSuccessTest, SetsFields) {
  const DecodeCase& c = GetParam();
  Record r;
  const errors::Status status = r.Decode(c.text);
  ASSERT_TRUE(status.ok()) << status.error().Message();
  EXPECT_EQ(r.auth_url, c.auth_url);
  EXPECT_EQ(r.consent_url, c.consent_url);
  EXPECT_EQ(r.exp, c.exp);
  EXPECT_EQ(r.kind, c.kind);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeSuccessTest,
    testing::Values(
        DecodeCase{"ExactKeys", R"({"auth_url":"a","consent_url":"c","exp":42})", "a", "c", 42},
        DecodeCase{"WhiteSpaceEverywhere", " \t\n{ \"auth_url\" :\r\n\"a\" , \"exp\" : -3 }\n ",
                   "a", "keep-consent", -3},
        DecodeCase{"KeyInOtherCase", R"({"AUTH_URL":"a","Consent_Url":"c"})", "a", "c"},
        DecodeCase{"EscapedKey", R"({"auth\u005furl":"a"})", "a"},
        DecodeCase{"LongSFoldsToS", "{\"con\\u017fent_url\":\"c\",\"conſENT_URL\":\"d\"}",
                   "keep-auth", "d"},
        DecodeCase{"KelvinFoldsToK", R"({"\u212aind":"k"})", "keep-auth", "keep-consent", 7, "k"},
        DecodeCase{"OtherNonAsciiDoesNotFold", R"({"auth_\u00fcrl":"a"})"},
        DecodeCase{"NearMissesIgnored", R"({"authurl":"a","auth_url_":"b","auth_ur":"c"})"},
        DecodeCase{"LastOccurrenceWins", R"({"auth_url":"a","AUTH_URL":"b","exp":1,"exp":2})", "b",
                   "keep-consent", 2},
        DecodeCase{"NullLeavesFieldsUnchanged", R"({"auth_url":null,"exp":null})"},
        DecodeCase{"NullAfterValueKeepsValue", R"({"auth_url":"a","auth_url":null})", "a"},
        DecodeCase{"EmptyStringSets", R"({"auth_url":""})", ""},
        DecodeCase{"TopLevelNullSetsNothing", " null "}, DecodeCase{"EmptyObject", "{}"},
        DecodeCase{"UnknownKeysOfEveryKindSkipped",
                   R"({"x":{"y":[1,{"z":null,"auth_url":9}],"q":"}"},"n":-1.5e3,"b":true,)"
                   R"("s":"\"{[","a":[[],{}],"auth_url":"a"})",
                   "a"},
        DecodeCase{"Int64Limits", R"({"exp":-9223372036854775808,"exp":9223372036854775807})",
                   "keep-auth", "keep-consent", INT64_MAX},
        DecodeCase{"NegativeZero", R"({"exp":-0})", "keep-auth", "keep-consent", 0}),
    [](const testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

TEST(DecodeObjectTest, StringsAreUnescapedAndRepaired) {
  struct {
    std::string json_body;
    std::string text;
  } cases[] = {
      {R"(a\"b\\c\/d\b\f\n\r\t)", "a\"b\\c/d\b\f\n\r\t"},
      {R"(\u00e9\u65E5\ud83c\udf89)", "é日🎉"},
      {R"(x\ud800y)", "x\xEF\xBF\xBDy"},  // lone high surrogate
      {R"(\udc00)", "\xEF\xBF\xBD"},      // lone low surrogate
      {R"(\ud800\u0041)",
       "\xEF\xBF\xBD"
       "A"},  // high surrogate, then a normal escape
      {R"(\ud800\ud800\udc00)", "\xEF\xBF\xBD\xF0\x90\x80\x80"},
      {"raw\xff\xc3", "raw\xEF\xBF\xBD\xEF\xBF\xBD"},  // invalid UTF-8 bytes
      {"\xed\xa0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"ok é \u2028", "ok é \u2028"},
  };
  for (const auto& c : cases) {
    Record r;
    // The body goes between the quotes unchanged, so apart from the bytes under test it must be
    // valid string content.
    ASSERT_TRUE(r.Decode("{\"auth_url\":\"" + c.json_body + "\"}").ok()) << c.json_body;
    EXPECT_EQ(r.auth_url, c.text) << c.json_body;
  }
}

TEST(DecodeObjectTest, ExactMatchIsPreferredOverCaseFolding) {
  std::string lower = "-";
  std::string upper = "-";
  const json::Field fields[] = {{"id", &lower}, {"ID", &upper}};
  // "ID" matches the upper field exactly. "Id" matches neither exactly but folds to both, so it
  // goes to lower, which is listed first.
  ASSERT_TRUE(json::DecodeObject(R"({"ID":"upper","Id":"folded"})", fields).ok());
  EXPECT_EQ(upper, "upper");
  EXPECT_EQ(lower, "folded");  // no exact match, so the first field that folds
}

// RawValue keeps the member's text byte for byte with the surrounding white space trimmed: number
// spellings and escapes are unchanged, null counts as present, and a later duplicate replaces an
// earlier one even when the type differs. A 30-digit number is fine here because nothing converts
// it.
TEST(DecodeObjectTest, RawValueKeepsExactText) {
  struct {
    std::string text;
    bool present;
    std::string raw;
  } cases[] = {
      {R"({"data": {"a" : [1, 2.50e1, "\u003c"]} })", true, R"({"a" : [1, 2.50e1, "\u003c"]})"},
      {R"({"data":null})", true, "null"},
      {R"({"data":"x","data":123456789012345678901234567890})", true,
       "123456789012345678901234567890"},
      {R"({"other":1})", false, ""},
  };
  for (const auto& c : cases) {
    Record r;
    ASSERT_TRUE(r.Decode(c.text).ok()) << c.text;
    EXPECT_EQ(r.data.present, c.present) << c.text;
    EXPECT_EQ(r.data.text, c.raw) << c.text;
  }
}

// trailing defaults to rejection; a few cases set kIgnored to show that text after the object is
// then never examined.
struct ErrorCase {
  const char* name;
  std::string text;
  std::string message;
  json::Trailing trailing = json::Trailing::kRejected;
};

class DecodeErrorTest : public testing::TestWithParam<ErrorCase> {};

// On any error no field changes, even when fields earlier in the object were valid (consent_url in
// NumberForText), and data stays absent.
TEST_P(DecodeErrorTest, FailsWithMessageAndChangesNothing) {
  const ErrorCase& c = GetParam();
  Record r;
  const errors::Status status = r.Decode(c.text, c.trailing);
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.error().Message(), c.message);
  EXPECT_EQ(r.auth_url, "keep-auth");
  EXPECT_EQ(r.consent_url, "keep-consent");
  EXPECT_EQ(r.exp, 7);
  EXPECT_FALSE(r.data.present);
}

// Type errors name the JSON kind and the field by its table key, not by the key as written, so
// AUTH_URL is reported as auth_url. An integer field rejects any fraction or exponent even when
// the value is whole, and an out-of-range number is echoed as written. A top-level non-object is
// reported against "value of type object".
INSTANTIATE_TEST_SUITE_P(
    TypeErrors, DecodeErrorTest,
    testing::Values(
        ErrorCase{"NumberForText", R"({"consent_url":"c","auth_url":1,"data":2})",
                  R"(cannot unmarshal number into field "auth_url" of type string)"},
        ErrorCase{"BoolForText", R"({"auth_url":true})",
                  R"(cannot unmarshal bool into field "auth_url" of type string)"},
        ErrorCase{"ObjectForText", R"({"auth_url":{}})",
                  R"(cannot unmarshal object into field "auth_url" of type string)"},
        ErrorCase{"ArrayForText", R"({"AUTH_URL":["a"]})",
                  R"(cannot unmarshal array into field "auth_url" of type string)"},
        ErrorCase{"QuotedNumberForInteger", R"({"exp":"1"})",
                  R"(cannot unmarshal string into field "exp" of type int64)"},
        ErrorCase{"Fraction", R"({"exp":1.5})",
                  R"(cannot unmarshal number 1.5 into field "exp" of type int64)"},
        ErrorCase{"WholeFraction", R"({"exp":1.0})",
                  R"(cannot unmarshal number 1.0 into field "exp" of type int64)"},
        ErrorCase{"Exponent", R"({"exp":1e3})",
                  R"(cannot unmarshal number 1e3 into field "exp" of type int64)"},
        ErrorCase{"AboveRange", R"({"exp":9223372036854775808})",
                  R"(cannot unmarshal number 9223372036854775808 into field "exp" of type int64)"},
        ErrorCase{"BelowRange", R"({"exp":-9223372036854775809})",
                  R"(cannot unmarshal number -9223372036854775809 into field "exp" of type int64)"},
        ErrorCase{"TopLevelArray", "[]", "cannot unmarshal array into value of type object"},
        ErrorCase{"TopLevelString", R"("x")", "cannot unmarshal string into value of type object"},
        ErrorCase{"TopLevelNumber", "12", "cannot unmarshal number into value of type object"},
        ErrorCase{"TopLevelBool", "false", "cannot unmarshal bool into value of type object"}),
    [](const testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

// Syntax is checked over the whole text before any type error is reported, so a bad literal after
// "auth_url":1, or a stray ] after the object, wins over the type error. With kIgnored the text
// after the object is not checked, so the 1.5 type error surfaces instead. Empty or all-space
// input fails in both modes. For 01 the number ends after the 0, so the 1 is seen where a comma or
// } should follow.
INSTANTIATE_TEST_SUITE_P(
    SyntaxErrors, DecodeErrorTest,
    testing::Values(
        ErrorCase{"Empty", "", "unexpected end of JSON input"},
        ErrorCase{"OnlyWhiteSpace", " \n\t", "unexpected end of JSON input"},
        ErrorCase{"EmptyWithTrailingIgnored", "", "unexpected end of JSON input",
                  json::Trailing::kIgnored},
        ErrorCase{"SpaceWithTrailingIgnored", "  ", "unexpected end of JSON input",
                  json::Trailing::kIgnored},
        ErrorCase{"CutOff", R"({"auth_url":"a)", "unexpected end of JSON input"},
        ErrorCase{"CutOffAfterComma", R"({"exp":1,)", "unexpected end of JSON input"},
        ErrorCase{"Html", "<html>", "invalid character '<' looking for beginning of value"},
        ErrorCase{"TextAfterObject", R"({"auth_url":"a"} x)",
                  "invalid character 'x' after top-level value"},
        ErrorCase{"SecondObject", "{}{}", "invalid character '{' after top-level value"},
        ErrorCase{"SyntaxBeforeEarlierTypeError", R"({"auth_url":1,"exp":tru})",
                  "invalid character '}' in literal true (expecting 'e')"},
        ErrorCase{"TrailingTextBeforeTypeError", R"({"auth_url":1}])",
                  "invalid character ']' after top-level value"},
        ErrorCase{"SyntaxAfterValueWhenIgnoringNotReached", R"({"exp":1.5} ] )",
                  R"(cannot unmarshal number 1.5 into field "exp" of type int64)",
                  json::Trailing::kIgnored},
        ErrorCase{"KeyNotString", "{1:2}",
                  "invalid character '1' looking for beginning of object key string"},
        ErrorCase{"TrailingComma", R"({"a":1,})",
                  "invalid character '}' looking for beginning of object key string"},
        ErrorCase{"MissingColon", R"({"a" 1})", "invalid character '1' after object key"},
        ErrorCase{"MissingComma", R"({"a":1 "b":2})",
                  "invalid character '\"' after object key:value pair"},
        ErrorCase{"ArrayMissingComma", R"({"a":[1 2]})",
                  "invalid character '2' after array element"},
        ErrorCase{"ArrayTrailingComma", R"({"a":[1,]})",
                  "invalid character ']' looking for beginning of value"},
        ErrorCase{"LeadingZero", R"({"exp":01})",
                  "invalid character '1' after object key:value pair"},
        ErrorCase{"BareMinus", R"({"exp":-})", "invalid character '}' in numeric literal"},
        ErrorCase{"EmptyFraction", R"({"exp":1.})",
                  "invalid character '}' after decimal point in numeric literal"},
        ErrorCase{"EmptyExponent", R"({"exp":1e+})",
                  "invalid character '}' in exponent of numeric literal"},
        ErrorCase{"PlusSign", R"({"exp":+1})",
                  "invalid character '+' looking for beginning of value"},
        ErrorCase{"BadEscape", R"({"auth_url":"\q"})",
                  "invalid character 'q' in string escape code"},
        ErrorCase{"BadHexEscape", R"({"auth_url":"\u12g4"})",
                  "invalid character 'g' in \\u hexadecimal character escape"},
        ErrorCase{"RawNewlineInString", "{\"auth_url\":\"a\nb\"}",
                  "invalid character '\\n' in string literal"},
        ErrorCase{"RawControlByteInString", "{\"auth_url\":\"\x01\"}",
                  "invalid character '\\x01' in string literal"},
        ErrorCase{"SingleQuotes", "{'a':1}",
                  "invalid character '\\'' looking for beginning of object key string"},
        ErrorCase{"WrongLiteral", R"({"a":nul})",
                  "invalid character '}' in literal null (expecting 'l')"}),
    [](const testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

// With kIgnored, any tail is skipped, including an unbalanced one and a second object that would
// set auth_url to b.
TEST(DecodeObjectTest, IgnoredTrailingTextIsNotExamined) {
  for (const std::string tail : {"", " garbage", "{", "]]]", "\n{\"auth_url\":\"b\"}"}) {
    Record r;
    const errors::Status status = r.Decode(R"({"auth_url":"a"})" + tail, json::Trailing::kIgnored);
    ASSERT_TRUE(status.ok()) << tail << ": " << status.error().Message();
    EXPECT_EQ(r.auth_url, "a");
  }
}

// An unknown member nested a million arrays deep is skipped, and the member after it still
// decodes.
TEST(DecodeObjectTest, DeeplyNestedUnknownMemberIsSkippedWithoutRecursion) {
  constexpr std::size_t kDepth = 1'000'000;
  const std::string text = R"({"deep":)" + std::string(kDepth, '[') + std::string(kDepth, ']') +
                           R"(,"auth_url":"after"})";
  Record r;
  ASSERT_TRUE(r.Decode(text).ok());
  EXPECT_EQ(r.auth_url, "after");

  // A million openers closed by a single } are unbalanced and must be rejected. r still holds
  // "after" from the previous decode, so only the failure is checked.
  const std::string unbalanced = R"({"deep":)" + std::string(kDepth, '[') + "}";
  EXPECT_FALSE(r.Decode(unbalanced).ok());
}

}  // namespace
