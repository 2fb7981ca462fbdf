// Runs the built orvanta-cli with a fresh, empty home folder.
#pragma once

#include <string>
#include <vector>

#include "support/process.h"
#include "support/temp_dir.h"

namespace cli_test {

inline support::ProcessResult RunCli(const std::vector<std::string>& args) {
  support::TempDir home;
  support::Launch launch;
  launch.args = args;
  launch.env["HOME"] = home.path();
  return support::Run(launch);
}

}  // namespace cli_test
