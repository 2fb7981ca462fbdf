// Valid and Reindent on arbitrary bytes: never crash; valid input re-indents
// exactly as the byte-at-a-time reference does, the output is itself valid,
// and re-indenting it again changes nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "../tests/unit/json/reference_reindent.h"
#include "json/reindent.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!json::Valid(text)) {
    // Invalid input must still be read within bounds.
    json::Reindent(text, [](std::string_view) {});
    return 0;
  }
  const std::string once = json::Indent(text);
  if (once != json_reference::Indent(text)) std::abort();
  if (!json::Valid(once)) std::abort();
  if (json::Indent(once) != once) std::abort();
  return 0;
}
