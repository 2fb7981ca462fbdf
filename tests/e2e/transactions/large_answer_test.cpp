// Answers that arrive in many pieces: the program judges the body while it
// downloads, so the verdict must not depend on where the pieces break, and
// only the final answer's bytes may count.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "../service_fixture.h"
#include "json/reindent.h"

namespace e2e {
namespace {

using TxTest = ServiceTest;
using Transfer = support::Reply::Transfer;

// About 60 KB of records with strings, escapes, numbers and nesting.
std::string LargeAnswer() {
  std::string body = "{\"data\":[";
  for (int i = 0; i < 600; ++i) {
    if (i) body += ',';
    body += R"({"id":"txn_)" + std::to_string(i) + R"(","score":-)" + std::to_string(i) +
            R"(.25e+1,"flagged":false,"user":{"name":"Zoë \"J\" \u003c","tags":[null,true,[]]}})";
  }
  return body + "]}";
}

// Sent chunked in odd-sized pieces with a pause between them, so the body
// reaches the program in many separate reads.
support::Reply Chunked(std::string body) {
  return Answer(std::move(body)).Send(Transfer::kChunked, 997, std::chrono::milliseconds(1));
}

TEST_F(TxTest, LargeValidAnswerInPiecesIsReindented) {
  StoreTokens(FreshToken());
  const std::string body = LargeAnswer();
  server.On("POST", "/internal/transactions", Chunked(body));

  const auto r = Run({"tx", "list", "--project-id", "P"});

  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, json::Indent(body) + "\n");
}

TEST_F(TxTest, LargeAnswerSpoiledAtItsLastByteIsPrintedUnchanged) {
  StoreTokens(FreshToken());
  const std::string body = LargeAnswer() + "]";
  server.On("POST", "/internal/transactions", Chunked(body));

  const auto r = Run({"tx", "list", "--project-id", "P"});

  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, body + "\n");
}

// The followed redirect's own body is not part of the answer: a JSON prefix
// there must not make the final answer's text look valid, nor the reverse.
TEST_F(TxTest, RedirectBodyDoesNotCountTowardsTheAnswer) {
  StoreTokens(FreshToken());
  const std::string body = LargeAnswer();
  server.On("POST", "/internal/transactions",
            Answer("not json", 307).Send(Transfer::kChunked, 3).Header("Location", "/moved"));
  server.On("POST", "/moved", Chunked(body));
  server.On("POST", "/internal/transactions/sessions",
            Answer("[1,", 307).Header("Location", "/moved-tail"));
  server.On("POST", "/moved-tail", Answer("2]"));

  auto r = Run({"tx", "list", "--project-id", "P"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, json::Indent(body) + "\n");

  r = Run({"tx", "sessions", "--project-id", "P"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "2]\n");
}

}  // namespace
}  // namespace e2e
