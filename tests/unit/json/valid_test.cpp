/*
 * Checks json::Valid on its own against the shared lists: every ValidTexts entry must pass and
 * every InvalidTexts entry must fail.
 */
#include <gtest/gtest.h>

#include <string>

#include "json/reindent.h"
#include "validity_cases.h"

namespace {

TEST(ValidTest, AcceptsSingleValues) {
  for (const std::string& text : json_cases::ValidTexts())
    EXPECT_TRUE(json::Valid(text)) << text;
}

TEST(ValidTest, RejectsEverythingElse) {
  for (const std::string& text : json_cases::InvalidTexts())
    EXPECT_FALSE(json::Valid(text)) << text;
}

}  // namespace
