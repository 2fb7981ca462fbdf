// JSON encoding: HTML-safe string escaping and a compact object builder.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace json {

// Appends `s` as a JSON string, quotes included. `"` and `\` get a backslash;
// \n \r \t \b \f their short escapes; other bytes below 0x20 "\u00xx" (lower-case
// hex); `<` `>` `&` "\u003c" "\u003e" "\u0026"; U+2028 and U+2029 "\u2028" and
// "\u2029"; every byte that is not part of valid UTF-8 "\ufffd". Everything
// else is copied unchanged.
void AppendString(std::string& out, std::string_view s);

// Builds one compact JSON object (no white space), members in the order added.
class ObjectBuilder {
 public:
  ObjectBuilder& AddString(std::string_view key, std::string_view value);
  ObjectBuilder& AddBool(std::string_view key, bool value);
  ObjectBuilder& AddInt(std::string_view key, std::int64_t value);
  // The finished object, "{}" when nothing was added.
  std::string Finish();

 private:
  void AppendKey(std::string_view key);
  std::string out_ = "{";
};

}  // namespace json
