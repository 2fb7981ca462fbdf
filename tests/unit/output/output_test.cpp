/*
 * Checks the command-line printers by capturing what reaches file descriptor 1. Maps print sorted
 * by key bytes with HTML-sensitive characters escaped, and records keep their source order. Raw
 * bodies are reindented only when they are one valid JSON value, and plain text passes through
 * unchanged. The table check sets and then restores the shared cli::OutputFormat global.
 */
#include "cli/output.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

#include "json/reindent.h"

namespace {

// Everything written to file descriptor 1 (directly or through stdio) while
// `print` runs.
std::string CaptureStdout(const std::function<void()>& print) {
  // Flushing first keeps earlier stdio output out of the capture. The flush after print moves
  // buffered stdio text into the temporary file before fd 1 is restored.
  std::fflush(stdout);
  std::FILE* file = std::tmpfile();
  const int saved = dup(STDOUT_FILENO);
  dup2(fileno(file), STDOUT_FILENO);
  print();
  std::fflush(stdout);
  dup2(saved, STDOUT_FILENO);
  close(saved);
  std::string captured;
  // Reading starts from the beginning because the writes left the position at the end.
  std::rewind(file);
  char buffer[65536];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
    captured.append(buffer, n);
  }
  std::fclose(file);
  return captured;
}

TEST(PrintJSONTest, SortsKeysByBytesAndEscapes) {
  cli::JSONMap value;
  value["status"] = std::string("ok");
  value["message"] = std::string("MFA required. Re-run with --mfa-code <code>");
  value["mfa_required"] = true;
  value["Zeta"] = false;
  value["\xc3\xa9t\xc3\xa9"] = std::string("a&b\n");
  EXPECT_EQ(CaptureStdout([&] { cli::PrintJSON(value); }),
            "{\n"
            "  \"Zeta\": false,\n"
            "  \"message\": \"MFA required. Re-run with --mfa-code \\u003ccode\\u003e\",\n"
            "  \"mfa_required\": true,\n"
            "  \"status\": \"ok\",\n"
            "  \"\xc3\xa9t\xc3\xa9\": \"a\\u0026b\\n\"\n"
            "}\n");
}

TEST(PrintJSONTest, SingleEntryAndEmptyMap) {
  EXPECT_EQ(CaptureStdout([] {
              cli::PrintJSON({{"status", std::string("ok")}});
            }),
            "{\n  \"status\": \"ok\"\n}\n");
  EXPECT_EQ(CaptureStdout([] { cli::PrintJSON({}); }), "{}\n");
}

TEST(PrintJSONRecordTest, KeepsFieldOrder) {
  EXPECT_EQ(CaptureStdout([] { cli::PrintJSONRecord(R"({"id":"1","email":"a@b","role":""})"); }),
            "{\n  \"id\": \"1\",\n  \"email\": \"a@b\",\n  \"role\": \"\"\n}\n");
}

// Escapes and number text are kept as written, and a trailing newline in the body survives.
// Anything that isn't one complete value, empty text included, prints unchanged plus a newline.
TEST(PrintRawJSONTest, ValidBodiesReindentedOthersUnchanged) {
  struct {
    std::string body;
    std::string printed;
  } cases[] = {
      {R"({"b": { }, "a": [1, 2]})", "{\n  \"b\": {},\n  \"a\": [\n    1,\n    2\n  ]\n}\n"},
      {"{\"a\":1}\n", "{\n  \"a\": 1\n}\n\n"},
      {"", "\n"},
      {"<html><body>502 Bad Gateway</body></html>", "<html><body>502 Bad Gateway</body></html>\n"},
      {"not json\n", "not json\n\n"},
      {"42", "42\n"},
      {R"("x")", "\"x\"\n"},
      {"{}{}", "{}{}\n"},
      {R"({"a":"\u003c","b":"<"})", "{\n  \"a\": \"\\u003c\",\n  \"b\": \"<\"\n}\n"},
      {"[123456789012345678901234567890123.4500e-7]",
       "[\n  123456789012345678901234567890123.4500e-7\n]\n"},
      {"{\"cut\":", "{\"cut\":\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CaptureStdout([&] { cli::PrintRawJSON(c.body); }), c.printed) << c.body;
  }
}

TEST(PrintRawJSONTest, LargeBodyMatchesIndent) {
  std::string body = "[";
  for (int i = 0; i < 50'000; ++i) {
    if (i > 0) body += ',';
    body += R"({"id":")" + std::to_string(i) + R"(","ok":true,"tags":["a","b"]})";
  }
  body += "]";
  EXPECT_EQ(CaptureStdout([&] { cli::PrintRawJSON(body); }), json::Indent(body) + "\n");
}

// Output from PrintText must appear after text still buffered in stdio, and no newline is added.
TEST(PrintTextTest, WritesUnchangedAndAfterEarlierStdioOutput) {
  EXPECT_EQ(CaptureStdout([] {
              std::fputs("first line\n", stdout);
              cli::PrintText("Logged in as a@b.c\n<raw>");
            }),
            "first line\nLogged in as a@b.c\n<raw>");
}

// The starting value must be json, and the saved value is restored so later tests see the default.
TEST(IsTableFormatTest, OnlyExactlyTable) {
  const std::string saved = cli::OutputFormat;
  EXPECT_EQ(saved, "json");
  const std::pair<std::string, bool> cases[] = {
      {"table", true},   {"TABLE", false}, {"Table", false}, {" table", false},
      {"table ", false}, {"", false},      {"json", false},  {"yaml", false},
  };
  for (const auto& [format, table] : cases) {
    cli::OutputFormat = format;
    EXPECT_EQ(cli::IsTableFormat(), table) << '"' << format << '"';
  }
  cli::OutputFormat = saved;
}

}  // namespace
