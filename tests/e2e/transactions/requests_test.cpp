// What each transactions leaf sends, and how its answer is printed.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "../service_fixture.h"

namespace e2e {
namespace {

using TxTest = ServiceTest;

// Checks what each tx leaf sends: method, target with query and escapes, JSON body, and bearer and
// content-type headers. A 200 JSON answer must print reindented with two spaces and a trailing
// newline, while anything that is not one JSON value prints as it came. TxRequestTest runs each
// RequestCase against a server that answers kAnswer on every route. OnlyRequest also fails the
// test unless exactly one request was made. TxPrintTest varies only the answer body, and each
// PrintTo names a case instead of dumping its bytes.
const std::string kAnswer = R"({"total":2,"ids":["a","b"]})";
// kAnswer reindented: two-space steps, each array element on its own line, one trailing newline.
const std::string kPrinted = "{\n  \"total\": 2,\n  \"ids\": [\n    \"a\",\n    \"b\"\n  ]\n}\n";

struct RequestCase {
  std::string name;
  std::vector<std::string> args;
  std::string method;
  std::string target;
  std::string body;
};

// Names the case in failure reports instead of dumping its bytes.
void PrintTo(const RequestCase& c, std::ostream* os) {
  *os << c.name;
}

class TxRequestTest : public ServiceTest, public ::testing::WithParamInterface<RequestCase> {};

// The token is fresh, so no /refresh call comes before the single service request.
TEST_P(TxRequestTest, SendsExactRequestAndPrintsAnswer) {
  const RequestCase& c = GetParam();
  const std::string token = FreshToken();
  StoreTokens(token);
  server.On("*", "*", Answer(kAnswer));

  const auto r = Run(c.args);

  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, kPrinted);
  const auto req = OnlyRequest();
  EXPECT_EQ(req.method, c.method);
  EXPECT_EQ(req.target, c.target);
  EXPECT_EQ(req.body, c.body);
  EXPECT_EQ(req.Header("Authorization"), "Bearer " + token);
  EXPECT_EQ(req.Header("Content-Type"), "application/json");
}

// The body when only the project id is given: page 1 and page size 20 are filled in.
const std::string kDefaultBody = R"({"project_id":"P","page":1,"page_size":20})";

INSTANTIATE_TEST_SUITE_P(
    Leaves, TxRequestTest,
    ::testing::Values(
        RequestCase{"List",
                    {"tx", "list", "--project-id", "P"},
                    "POST",
                    "/internal/transactions",
                    kDefaultBody},
        RequestCase{"ListFullGroupName",
                    {"transactions", "list", "--project-id=P"},
                    "POST",
                    "/internal/transactions",
                    kDefaultBody},
        RequestCase{"ListIgnoresExtraWordAndFormat",
                    {"tx", "list", "--project-id", "P", "extra", "--format", "table"},
                    "POST",
                    "/internal/transactions",
                    kDefaultBody},
        RequestCase{"ListAllFilterFlags",
                    {"tx", "list", "--project-id", "P", "--session-id", "S", "--from", "2024-01-01",
                     "--to", "2024-02-01", "--page", "3", "--page-size", "50"},
                    "POST",
                    "/internal/transactions",
                    R"({"project_id":"P","session_id":"S","from_date":"2024-01-01",)"
                    R"("to_date":"2024-02-01","page":3,"page_size":50})"},
        RequestCase{"ZerosLeftOutNegativesKept",
                    {"tx", "list", "--project-id", "", "--page", "0", "--page-size", "-1"},
                    "POST",
                    "/internal/transactions",
                    R"({"project_id":"","page_size":-1})"},
        RequestCase{"IntegerWithBasePrefix",
                    {"tx", "list", "--project-id", "P", "--page", "0x10"},
                    "POST",
                    "/internal/transactions",
                    R"({"project_id":"P","page":16,"page_size":20})"},
        RequestCase{
            "SearchAllFlags",
            {"tx", "search", "--project-id", "P", "--status", "3", "--decision", "fail", "--user",
             "A<B>&C", "--location", "Oslo", "--device", "ios", "--flagged"},
            "POST",
            "/internal/transactions",
            R"({"project_id":"P","page":1,"page_size":20,"status_code":3,)"
            R"("decision":"fail","wanted_flag":true,"user_fullname":"A\u003cB\u003e\u0026C",)"
            R"("location":"Oslo","device":"ios"})"},
        RequestCase{"SearchWithoutFlagged",
                    {"tx", "search", "--project-id", "P", "--status", "0"},
                    "POST",
                    "/internal/transactions",
                    kDefaultBody},
        RequestCase{"SearchFlaggedEqualsFalseSendsNoFlag",
                    {"tx", "search", "--project-id", "P", "--flagged=false"},
                    "POST",
                    "/internal/transactions",
                    kDefaultBody},
        RequestCase{"SearchFlaggedThenWordFalseStillFlags",
                    {"tx", "search", "--project-id", "P", "--flagged", "false"},
                    "POST",
                    "/internal/transactions",
                    R"({"project_id":"P","page":1,"page_size":20,"wanted_flag":true})"},
        RequestCase{"Sessions",
                    {"tx", "sessions", "--project-id", "P", "--session-id", "S"},
                    "POST",
                    "/internal/transactions/sessions",
                    R"({"project_id":"P","session_id":"S","page":1,"page_size":20})"},
        RequestCase{"CountWithSearchFlags",
                    {"tx", "count", "--project-id", "P", "--decision", "refer", "--page", "1",
                     "--status", "-2"},
                    "POST",
                    "/internal/count",
                    R"({"project_id":"P","page":1,"page_size":20,"status_code":-2,)"
                    R"("decision":"refer"})"},
        RequestCase{"GetPlainId", {"tx", "get", "t-1"}, "GET", "/internal/transactions/t-1", ""},
        RequestCase{"GetIdStaysOneSegment",
                    {"tx", "get", "a/b c?d#e%f"},
                    "GET",
                    "/internal/transactions/a%2Fb%20c%3Fd%23e%25f",
                    ""},
        RequestCase{"GetNonAsciiId",
                    {"tx", "get", "\xC3\xA9t\xC3\xA9"},
                    "GET",
                    "/internal/transactions/%C3%A9t%C3%A9",
                    ""},
        RequestCase{"GetEmptyId", {"tx", "get", ""}, "GET", "/internal/transactions/", ""}),
    [](const ::testing::TestParamInfo<RequestCase>& info) { return info.param.name; });

TEST_F(TxTest, BaseURLWithTrailingSlashDoublesTheSlash) {
  StoreTokens(FreshToken());
  server.On("*", "*", Answer(kAnswer));

  const auto r = Run({"tx", "count", "--project-id", "P"}, server.url() + "/");

  EXPECT_EQ(r.exit_code, 0) << r.err;
  // The path is appended to the base URL as is, so a trailing slash gives a leading "//".
  EXPECT_EQ(OnlyRequest().target, "//internal/count");
}

struct BodyCase {
  std::string name;
  std::string body;
  std::string printed;
};

// Names the case in failure reports instead of dumping its bytes.
void PrintTo(const BodyCase& c, std::ostream* os) {
  *os << c.name;
}

class TxPrintTest : public ServiceTest, public ::testing::WithParamInterface<BodyCase> {};

// Only the body varies; the status is always 200.
TEST_P(TxPrintTest, PrintsAnswerOfStatus200) {
  StoreTokens(FreshToken());
  server.On("POST", "/internal/transactions", Answer(GetParam().body));

  const auto r = Run({"tx", "list", "--project-id", "P"});

  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, GetParam().printed);
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, TxPrintTest,
    ::testing::Values(BodyCase{"Json", kAnswer, kPrinted},
                      BodyCase{"EmptyObjectAndEscapesKept", " { \"a\" : { } , \"s\":\"\\u003c<\" }",
                               "{\n  \"a\": {},\n  \"s\": \"\\u003c<\"\n}\n"},
                      BodyCase{"Empty", "", "\n"},
                      BodyCase{"NotJson", "<html>busy</html>", "<html>busy</html>\n"},
                      BodyCase{"TwoValues", "{}{}", "{}{}\n"}),
    [](const ::testing::TestParamInfo<BodyCase>& info) { return info.param.name; });

}  // namespace
}  // namespace e2e
