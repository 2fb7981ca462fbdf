// Runs a program (by default the built orvanta-cli) as a child process with a
// controlled environment and captures everything it writes.
#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace support {

struct Launch {
  std::vector<std::string> args;  // arguments after the program name
  std::string program = ORVANTA_CLI_PATH;
  // Variables for the child. It starts from PATH alone (copied from this
  // process); an entry set to nullopt removes the variable, PATH included.
  std::map<std::string, std::optional<std::string>> env;
  std::string stdin_data;  // written to the child's standard input, then closed
  std::string cwd;         // working folder; empty keeps the current one
  // The child is killed with SIGKILL when it runs longer than this.
  std::chrono::milliseconds timeout{30000};
};

struct ProcessResult {
  int exit_code = -1;   // exit status, or -1 when ended by a signal
  int term_signal = 0;  // the signal that ended the child, or 0
  bool timed_out = false;
  bool started = false;  // false when the program could not be started
  std::string out;
  std::string err;
};

// Runs one child to completion.
ProcessResult Run(const Launch& launch);

// Starts every child before waiting for any, so that they run at the same
// time, then waits for all. Results are in the order of `launches`.
std::vector<ProcessResult> RunAll(const std::vector<Launch>& launches);

}  // namespace support
