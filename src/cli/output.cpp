#include "cli/output.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "json/encode.h"
#include "json/reindent.h"

namespace cli {

std::string OutputFormat = "json";

namespace {

// Writes all of `bytes` to standard output, resuming after short writes and
// interrupted calls. Anything already queued in stdio goes first so the order
// of output is kept. A failure is dropped: printing never fails a command.
void WriteOut(std::string_view bytes) {
  std::fflush(stdout);
  while (!bytes.empty()) {
    const ssize_t written = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

// Valid JSON is re-indented straight to standard output in chunks, so a large
// body never exists twice in memory; anything else is written unchanged.
void PrintIndentedOrRaw(std::string_view text, bool valid) {
  if (valid) {
    json::Reindent(text, WriteOut);
  } else {
    WriteOut(text);
  }
  WriteOut("\n");
}

}  // namespace

bool IsTableFormat() {
  return OutputFormat == "table";
}

void PrintJSON(const JSONMap& value) {
  // std::map orders its std::string keys by unsigned byte comparison.
  std::string compact = "{";
  for (const auto& [key, member] : value) {
    if (compact.size() > 1) compact.push_back(',');
    json::AppendString(compact, key);
    compact.push_back(':');
    if (const auto* text = std::get_if<std::string>(&member)) {
      json::AppendString(compact, *text);
    } else {
      compact += std::get<bool>(member) ? "true" : "false";
    }
  }
  compact.push_back('}');
  PrintIndentedOrRaw(compact, json::Valid(compact));
}

void PrintJSONRecord(std::string_view compact_json) {
  PrintIndentedOrRaw(compact_json, json::Valid(compact_json));
}

void PrintRawJSON(std::string_view body) {
  PrintIndentedOrRaw(body, json::Valid(body));
}

void PrintValidatedJSON(std::string_view body, bool valid) {
  PrintIndentedOrRaw(body, valid);
}

void PrintText(std::string_view text) {
  WriteOut(text);
}

}  // namespace cli
