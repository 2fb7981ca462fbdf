// The streaming validator on arbitrary bytes cut at arbitrary points must give
// json::Valid's verdict. The first two bytes choose the cuts; the rest is the
// text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "json/reindent.h"
#include "json/stream_validator.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t first_cut = data[0];
  const std::size_t step = data[1] % 32;  // 0: only the first cut
  const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);

  json::StreamValidator validator;
  std::size_t from = 0;
  std::size_t cut = first_cut;
  while (cut < text.size()) {
    validator.Feed(text.substr(from, cut - from));
    from = cut;
    if (step == 0) break;
    cut += step;
  }
  validator.Feed(text.substr(from));
  if (validator.Finish() != json::Valid(text)) std::abort();
  return 0;
}
