// Output buffer of the re-indenter: collects bytes in 64 KiB chunks and hands
// each full chunk to the sink, so output of any size needs constant memory.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "json/reindent.h"

namespace json::internal {

class ChunkWriter {
 public:
  static constexpr std::size_t kSize = 64 * 1024;

  explicit ChunkWriter(const Sink& sink) : sink_(sink) {}
  ChunkWriter(const ChunkWriter&) = delete;
  ChunkWriter& operator=(const ChunkWriter&) = delete;

  void Put(const char* p, std::size_t n) {
    if (n <= Free()) {
      std::memcpy(cur_, p, n);
      cur_ += n;
      return;
    }
    PutLarge(p, n);
  }

  void Put(char c) {
    if (cur_ == end_) Flush();
    *cur_++ = c;
  }

  // A line break followed by two blanks per level.
  void NewLine(std::size_t depth) {
    const std::size_t blanks = 2 * depth;
    if (depth < kSize / 4 && blanks + 1 <= Free()) {
      *cur_ = '\n';
      std::memset(cur_ + 1, ' ', blanks);
      cur_ += blanks + 1;
      return;
    }
    Put('\n');
    for (std::size_t left = blanks; left > 0;) {
      if (cur_ == end_) Flush();
      const std::size_t n = std::min(left, Free());
      std::memset(cur_, ' ', n);
      cur_ += n;
      left -= n;
    }
  }

  void Flush() {
    if (cur_ != buffer_) sink_(std::string_view(buffer_, static_cast<std::size_t>(cur_ - buffer_)));
    cur_ = buffer_;
  }

 private:
  std::size_t Free() const { return static_cast<std::size_t>(end_ - cur_); }

  void PutLarge(const char* p, std::size_t n) {
    const std::size_t head = Free();
    std::memcpy(cur_, p, head);
    cur_ += head;
    p += head;
    n -= head;
    Flush();
    // Whole chunks go to the sink straight from the input, without a copy.
    while (n >= kSize) {
      sink_(std::string_view(p, kSize));
      p += kSize;
      n -= kSize;
    }
    std::memcpy(cur_, p, n);
    cur_ += n;
  }

  const Sink& sink_;
  char buffer_[kSize];
  char* cur_ = buffer_;
  char* const end_ = buffer_ + kSize;
};

}  // namespace json::internal
