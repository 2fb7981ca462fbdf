#include "transactions/list_request.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace transactions {
namespace {

ListRequest Full(std::optional<bool> wanted_flag) {
  ListRequest r;
  r.ProjectID = "p";
  r.SessionID = "s";
  r.FromDate = "2024-01-01";
  r.ToDate = "2024-02-01";
  r.Page = 2;
  r.PageSize = 50;
  r.StatusCode = 3;
  r.Decision = "fail";
  r.WantedFlag = wanted_flag;
  r.UserFullname = "Ann";
  r.Location = "Oslo";
  r.Device = "ios";
  return r;
}

// Captureless lambdas convert to this function pointer, so each case fills a default request
// inline.
ListRequest With(void (*fill)(ListRequest&)) {
  ListRequest r;
  fill(r);
  return r;
}

// name becomes the instance name through the lambda passed last to INSTANTIATE_TEST_SUITE_P.
struct Case {
  const char* name;
  ListRequest request;
  std::string body;
};

class EncodeListRequestTest : public ::testing::TestWithParam<Case> {};

TEST_P(EncodeListRequestTest, WritesCompactBody) {
  EXPECT_EQ(EncodeListRequest(GetParam().request), GetParam().body);
}

// The head and tail are split around the flag so the flag cases can splice wanted_flag between
// decision and user_fullname.
const std::string kFullHead =
    R"({"project_id":"p","session_id":"s","from_date":"2024-01-01","to_date":"2024-02-01",)"
    R"("page":2,"page_size":50,"status_code":3,"decision":"fail",)";
const std::string kFullTail = R"("user_fullname":"Ann","location":"Oslo","device":"ios"})";

INSTANTIATE_TEST_SUITE_P(
    Cases, EncodeListRequestTest,
    ::testing::Values(Case{"Defaults", With([](ListRequest& r) {
                             r.ProjectID = "P";
                             r.Page = 1;
                             r.PageSize = 20;
                           }),
                           R"({"project_id":"P","page":1,"page_size":20})"},
                      Case{"EmptyProjectIdStillWritten", {}, R"({"project_id":""})"},
                      Case{"AllFieldsFlagAbsent", Full(std::nullopt), kFullHead + kFullTail},
                      Case{"FlagTrueBetweenDecisionAndUser", Full(true),
                           kFullHead + R"("wanted_flag":true,)" + kFullTail},
                      Case{"FlagFalseIsWrittenWhenSet", Full(false),
                           kFullHead + R"("wanted_flag":false,)" + kFullTail},
                      Case{"ZerosLeftOut", With([](ListRequest& r) {
                             // Page, PageSize and StatusCode stay zero, so they are left out.
                             r.ProjectID = "P";
                             r.Decision = "pass";
                           }),
                           R"({"project_id":"P","decision":"pass"})"},
                      Case{"NegativesKept", With([](ListRequest& r) {
                             r.ProjectID = "P";
                             // Only zero is left out; negative numbers are written as they are.
                             r.Page = -1;
                             r.PageSize = -20;
                             r.StatusCode = -3;
                           }),
                           R"({"project_id":"P","page":-1,"page_size":-20,"status_code":-3})"},
                      Case{"HtmlCharactersEscaped", With([](ListRequest& r) {
                             r.ProjectID = "<p>";
                             r.Device = "a&b \"q\"";
                           }),
                           R"({"project_id":"\u003cp\u003e","device":"a\u0026b \"q\""})"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace transactions
