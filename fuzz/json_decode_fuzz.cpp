// DecodeObject with text, integer and raw fields on arbitrary bytes: never
// crashes, and whatever raw value it keeps decodes again on its own.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "json/decode.h"
#include "json/reindent.h"

namespace {

struct Record {
  std::string name;
  std::int64_t exp = 0;
  json::RawValue data;
};

errors::Status Decode(std::string_view text, Record& r, json::Trailing trailing) {
  const json::Field fields[] = {{"name", &r.name}, {"exp", &r.exp}, {"data", &r.data}};
  return json::DecodeObject(text, fields, trailing);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const json::Trailing trailing : {json::Trailing::kRejected, json::Trailing::kIgnored}) {
    Record r;
    const errors::Status status = Decode(text, r, trailing);
    if (!status.ok()) {
      if (status.error().Message().empty()) std::abort();
      continue;
    }
    if (!r.data.present) continue;
    if (!json::Valid(r.data.text)) std::abort();
    // A raw value is one whole value: decoding it with trailing text rejected
    // fails only by type (it may be no object), never by syntax.
    Record again;
    const errors::Status nested = Decode(r.data.text, again, json::Trailing::kRejected);
    if (!nested.ok() && nested.error().Message().rfind("cannot unmarshal", 0) != 0) std::abort();
  }
  return 0;
}
