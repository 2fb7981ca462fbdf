/*
 * Tests how a failed libcurl load and HTTP method names are turned into messages: OpenCurl must
 * fail on a library path that does not exist, and the wrapped TransportError text must follow Go's
 * wording.
 */
#include "http/curl_library.h"

#include <gtest/gtest.h>

#include "http/transport_error.h"

namespace {

TEST(CurlLibraryTest, MissingLibraryIsAClearError) {
  auto api = http::OpenCurl("libcurl-that-does-not-exist.so.4");
  ASSERT_FALSE(api.ok());
  std::string message =
      http::TransportError("POST", "http://h/login", api.error().Message()).Message();
  // rfind starting at position 0 can only match at the very start, so this is a prefix check.
  EXPECT_EQ(message.rfind("Post \"http://h/login\": cannot load libcurl: ", 0), 0u) << message;
  EXPECT_NE(message.find("libcurl-that-does-not-exist.so.4"), std::string::npos) << message;
}

TEST(CurlLibraryTest, MethodNamesAreWrittenLikeGo) {
  const std::pair<const char*, const char*> cases[] = {
      {"GET", "Get"}, {"DELETE", "Delete"}, {"post", "Post"}, {"", ""}};
  for (const auto& [method, name] : cases)
    EXPECT_EQ(http::MethodName(method), name);
}

}  // namespace
