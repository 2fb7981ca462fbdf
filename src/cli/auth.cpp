// The `auth` group: sign-in, sign-out and the state of the session.
#include <memory>
#include <string>

#include "cli/commands.h"

namespace cli {
namespace {

using command::Args;
using command::Command;

std::unique_ptr<Command> newLoginCmd() {
  auto cmd = std::make_unique<Command>("login");
  cmd->short_description = "Login with email and password";
  struct Options {
    std::string email;
    std::string password;
    std::string mfa_code;
  };
  auto options = std::make_shared<Options>();
  cmd->Flags().StringVar(&options->email, "email", "", "", "Account email");
  cmd->Flags().StringVar(&options->password, "password", "", "", "Account password");
  cmd->Flags().StringVar(&options->mfa_code, "mfa-code", "", "", "TOTP code for MFA verification");
  cmd->MarkFlagRequired("email");
  cmd->MarkFlagRequired("password");
  cmd->handler = [options](Command&, const Args&) -> errors::Status {
    // TODO(handler): sign in with options->email / options->password / options->mfa_code.
    return errors::Error("not implemented");
  };
  return cmd;
}

std::unique_ptr<Command> newMFAVerifyCmd() {
  auto cmd = std::make_unique<Command>("mfa-verify");
  cmd->short_description = "Complete MFA verification with a previously received MFA token";
  struct Options {
    std::string mfa_token;
    std::string code;
  };
  auto options = std::make_shared<Options>();
  cmd->Flags().StringVar(&options->mfa_token, "mfa-token", "", "", "MFA token from login response");
  cmd->Flags().StringVar(&options->code, "code", "", "", "TOTP code from authenticator app");
  cmd->MarkFlagRequired("mfa-token");
  cmd->MarkFlagRequired("code");
  cmd->handler = [options](Command&, const Args&) -> errors::Status {
    // TODO(handler): verify options->mfa_token with options->code.
    return errors::Error("not implemented");
  };
  return cmd;
}

std::unique_ptr<Command> newLogoutCmd() {
  auto cmd = std::make_unique<Command>("logout");
  cmd->short_description = "Logout and clear stored tokens";
  cmd->handler = [](Command&, const Args&) -> errors::Status {
    // TODO(handler)
    return errors::Error("not implemented");
  };
  return cmd;
}

std::unique_ptr<Command> newRefreshCmd() {
  auto cmd = std::make_unique<Command>("refresh");
  cmd->short_description = "Manually refresh the access token";
  cmd->handler = [](Command&, const Args&) -> errors::Status {
    // TODO(handler)
    return errors::Error("not implemented");
  };
  return cmd;
}

std::unique_ptr<Command> newStatusCmd() {
  auto cmd = std::make_unique<Command>("status");
  cmd->short_description = "Show current authentication status";
  cmd->handler = [](Command&, const Args&) -> errors::Status {
    // TODO(handler)
    return errors::Error("not implemented");
  };
  return cmd;
}

std::unique_ptr<Command> newMeCmd() {
  auto cmd = std::make_unique<Command>("me");
  cmd->short_description = "Get current user profile";
  cmd->handler = [](Command&, const Args&) -> errors::Status {
    // TODO(handler)
    return errors::Error("not implemented");
  };
  return cmd;
}

}  // namespace

std::unique_ptr<Command> NewAuthCmd() {
  auto group = std::make_unique<Command>("auth");
  group->short_description = "Authentication commands";
  group->AddCommand(newLoginCmd());
  group->AddCommand(newMFAVerifyCmd());
  group->AddCommand(newLogoutCmd());
  group->AddCommand(newRefreshCmd());
  group->AddCommand(newStatusCmd());
  group->AddCommand(newMeCmd());
  return group;
}

}  // namespace cli
