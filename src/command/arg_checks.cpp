/*
 * Builds argument checks as lambdas that compare the number of positional arguments with what the
 * command allows and return an error message when they differ.
 */
#include "command/arg_checks.h"

#include "command/quote.h"

namespace command {

ArgCheck ExactArgs(int n) {
  return [n](const Command&, const Args& args) -> errors::Status {
    if (args.size() == static_cast<std::size_t>(n)) return errors::Status::Ok();
    return errors::Error("accepts " + std::to_string(n) + " arg(s), received " +
                         std::to_string(args.size()));
  };
}

ArgCheck NoArgs() {
  return [](const Command& cmd, const Args& args) -> errors::Status {
    if (args.empty()) return errors::Status::Ok();
    // Only the first extra word is quoted, and it is reported as an unknown sub-command of the
    // command's full path.
    return errors::Error("unknown command " + Quote(args[0]) + " for " + Quote(cmd.CommandPath()));
  };
}

}  // namespace command
