#include "auth/base64url.h"

#include <gtest/gtest.h>

namespace {

TEST(DecodeBase64URL, Table) {
  const struct {
    std::string in;
    std::string want;   // decoded bytes, when error is empty
    std::string error;  // expected message
  } cases[] = {
      {"", "", ""},
      {"Zg", "f", ""},
      {"Zm8", "fo", ""},
      {"Zm9v", "foo", ""},
      {"Zm9vYg", "foob", ""},
      {"-_-_", "\xfb\xff\xbf", ""},
      {"AAEC", std::string("\0\1\2", 3), ""},
      // Unused low bits need not be zero.
      {"Zh", "f", ""},
      {"Zm9", "fo", ""},
      {"Zg==", "", "illegal base64 data at input byte 2"},
      {"Zm8=", "", "illegal base64 data at input byte 3"},
      {"+w", "", "illegal base64 data at input byte 0"},
      {"ab/c", "", "illegal base64 data at input byte 2"},
      {"Zm9v\nYg", "", "illegal base64 data at input byte 4"},
      {"Zm 9", "", "illegal base64 data at input byte 2"},
      {"Zm9v\xc3\xa9", "", "illegal base64 data at input byte 4"},
      {std::string("Zm\0v", 4), "", "illegal base64 data at input byte 2"},
      // A length that leaves one character over.
      {"Z", "", "illegal base64 data at input byte 0"},
      {"Zm9vY", "", "illegal base64 data at input byte 4"},
      // The first bad character is reported even when the length is also wrong.
      {"Zm=vY", "", "illegal base64 data at input byte 2"},
  };
  for (const auto& c : cases) {
    auto got = auth::DecodeBase64URL(c.in);
    if (c.error.empty()) {
      ASSERT_TRUE(got.ok()) << c.in << ": " << got.error().Message();
      EXPECT_EQ(*got, c.want) << c.in;
    } else {
      ASSERT_FALSE(got.ok()) << c.in;
      EXPECT_EQ(got.error().Message(), c.error) << c.in;
    }
  }
}

}  // namespace
