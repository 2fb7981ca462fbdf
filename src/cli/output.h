// Rendering of results on standard output.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace cli {

// Value of the global --format flag: "json" until the flags are read.
extern std::string OutputFormat;

// The session commands write their plain-text form only when the format is
// exactly "table"; every other value means JSON.
bool IsTableFormat();

// A result the program composes itself: members come out sorted by key.
using JSONMap = std::map<std::string, std::variant<std::string, bool>>;

// Writes the value as indented JSON (two blanks per level) and a newline.
void PrintJSON(const JSONMap& value);
// Same for a record already encoded as compact JSON by its own encoder, whose
// members keep their field order.
void PrintJSONRecord(std::string_view compact_json);

// Writes a service's answer re-indented, or unchanged when it is not valid
// JSON, then a newline.
void PrintRawJSON(std::string_view body);
// The same for a body whose validity is already known (it was checked while
// it downloaded), so a large answer is not scanned a second time.
void PrintValidatedJSON(std::string_view body, bool valid);

// Writes plain text (the table forms) unchanged.
void PrintText(std::string_view text);

}  // namespace cli
