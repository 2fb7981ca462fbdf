// A temporary folder (for instance a HOME for the program under test) and
// small file helpers.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace support {

// Creates a fresh folder under $TMPDIR (or /tmp); removes it with everything
// inside when destroyed.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // path() joined with a relative path.
  std::string Join(const std::string& relative) const { return path_ + "/" + relative; }

 private:
  std::string path_;
};

// The whole file, or nullopt when it cannot be read.
std::optional<std::string> ReadFile(const std::string& path);
// Writes the whole file (creating missing parent folders with mode 0700) and
// sets its mode. Returns false on failure.
bool WriteFile(const std::string& path, const std::string& content, mode_t mode = 0600);
// Permission bits (e.g. 0600) of a file or folder, or nullopt when absent.
std::optional<mode_t> FileMode(const std::string& path);
bool PathExists(const std::string& path);

}  // namespace support
