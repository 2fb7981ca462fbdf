// Entry point: builds the command tree once, runs the command line, and turns
// a failure into the message on standard error and exit status 1.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/root.h"
#include "command/execute.h"
#include "version.h"

int main(int argc, char** argv) {
  auto root = cli::NewRootCmd(kBuildVersion);
  const std::vector<std::string> args(argv + 1, argv + argc);
  const errors::Status status = command::Execute(*root, args);
  if (!status.ok()) {
    const std::string line = status.error().Message() + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    return 1;
  }
  return 0;
}
