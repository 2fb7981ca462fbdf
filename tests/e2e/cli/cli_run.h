// Runs the built orvanta-cli with a fresh, empty home folder.
#pragma once

#include <string>
#include <vector>

#include "support/process.h"
#include "support/temp_dir.h"

namespace cli_test {

inline support::ProcessResult RunCli(const std::vector<std::string>& args) {
  support::TempDir home;
  support::ProcessSpec spec;
  spec.args = args;
  spec.env["HOME"] = home.path();
  return support::Run(spec);
}

}  // namespace cli_test
