// Constructors of the command groups, each complete with its leaves.
#pragma once

#include <memory>

#include "command/command.h"

namespace cli {

std::unique_ptr<command::Command> NewAuthCmd();
std::unique_ptr<command::Command> NewTransactionsCmd();
std::unique_ptr<command::Command> NewConsentCmd();

}  // namespace cli
