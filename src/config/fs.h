// File-system operations for the state folder. Failures read like
// "open /home/u/.orvanta-cli/tokens.json: permission denied": the operation,
// the path, then the system's reason.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

#include "errors/error.h"

namespace config {

// "op path: reason" for the errno value `err`.
errors::Error SystemError(std::string_view op, std::string_view path, int err);

// The whole content of the file at `path`.
errors::Result<std::string> ReadWholeFile(const std::string& path);

// Creates `path` and any missing parents with `mode` (before the umask). An
// existing folder is left as it is; an existing non-folder is an error.
errors::Status MakeDirs(const std::string& path, mode_t mode);

// Replaces the file at `path` so that it holds exactly `data` with exactly
// `mode`: the bytes go to a new temporary file beside it, are flushed to disk,
// and the temporary file is renamed over `path`. Readers and a crash at any
// moment see the old content or the new, never a mix; on failure the
// temporary file is removed and `path` is untouched.
errors::Status WriteFileAtomic(const std::string& path, std::string_view data, mode_t mode);

}  // namespace config
