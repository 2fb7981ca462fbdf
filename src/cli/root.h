// The command tree of orvanta-cli.
#pragma once

#include <memory>
#include <string>

#include "command/command.h"

namespace cli {

// The root command with the global --format flag and the groups auth,
// transactions (alias tx) and consent, in that order.
std::unique_ptr<command::Command> NewRootCmd(std::string version);

}  // namespace cli
