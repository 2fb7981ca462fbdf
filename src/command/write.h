// Writing texts to the tree's output streams.
#pragma once

#include <cstdio>
#include <string_view>

namespace command {

inline void Write(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
}

}  // namespace command
