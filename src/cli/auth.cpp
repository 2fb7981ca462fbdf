// The `auth` group: sign-in, sign-out and the state of the session.
#include <memory>
#include <string>

#include "auth/claims.h"
#include "auth/client.h"
#include "auth/provider.h"
#include "auth/tokens.h"
#include "auth/wire.h"
#include "cli/auth_output.h"
#include "cli/commands.h"
#include "cli/output.h"
#include "config/config.h"

namespace cli {
namespace {

using command::Args;
using command::Command;

// Builds `login`. It signs in with the required email and password. When the service demands a
// second factor, it either prints the challenge (when no --mfa-code was given) or completes the
// verification in the same run. Either success stores the pair and prints the result through
// saveAndPrintLogin.
std::unique_ptr<Command> newLoginCmd() {
  auto cmd = std::make_unique<Command>("login");
  cmd->short_description = "Login with email and password";
  struct Options {
    std::string email;
    std::string password;
    std::string mfa_code;
  };
  // Options lives in a shared_ptr so the flag bindings and the handler, which copies the pointer,
  // refer to the same strings after this factory returns.
  auto options = std::make_shared<Options>();
  cmd->Flags().StringVar(&options->email, "email", "", "", "Account email");
  cmd->Flags().StringVar(&options->password, "password", "", "", "Account password");
  cmd->Flags().StringVar(&options->mfa_code, "mfa-code", "", "", "TOTP code for MFA verification");
  cmd->MarkFlagRequired("email");
  cmd->MarkFlagRequired("password");
  cmd->handler = [options](Command&, const Args&) -> errors::Status {
    // This leaf builds a plain auth::Client from the configured auth URL, whereas the other leaves
    // build theirs with auth::NewClient(cfg).
    const auth::Client client(config::Load().AuthURL);
    auto login = client.Login(options->email, options->password);
    if (login) return saveAndPrintLogin(*login);
    // Only the unwrapped demand for a second factor is recognised.
    const auto* mfa = login.error().As<auth::ErrMFARequired>();
    if (mfa == nullptr) return login.error();
    // Without a code, the run ends successfully after printing the MFA token, so the user can
    // finish with `mfa-verify` or run `login` again with --mfa-code.
    if (options->mfa_code.empty()) {
      PrintMFAChallenge(mfa->MFAToken);
      return errors::Status::Ok();
    }
    auto verified = client.MFAVerify(mfa->MFAToken, options->mfa_code);
    if (!verified) return verified.error();
    return saveAndPrintLogin(*verified);
  };
  return cmd;
}

// Builds `mfa-verify`: the second half of a sign-in whose challenge was printed earlier. It takes
// the token and the code as required flags and stores the pair just as `login` does.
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
    const auth::Client client(config::Load().AuthURL);
    auto verified = client.MFAVerify(options->mfa_token, options->code);
    if (!verified) return verified.error();
    return saveAndPrintLogin(*verified);
  };
  return cmd;
}

// Builds `logout`. It tells the service about the stored access token when one loads, deletes the
// token file, and reports success whatever either step returned.
std::unique_ptr<Command> newLogoutCmd() {
  auto cmd = std::make_unique<Command>("logout");
  cmd->short_description = "Logout and clear stored tokens";
  cmd->handler = [](Command&, const Args&) -> errors::Status {
    // Best effort: neither the service's answer nor a missing file matters.
    const config::Config cfg = config::Load();
    // When no tokens load, no request is sent, and the load error is not reported.
    if (auto tokens = auth::LoadTokens()) {
      (void)auth::NewClient(cfg).Logout(tokens->AccessToken);
    }
    (void)auth::ClearTokens();
    PrintOK("Logged out successfully.");
    return errors::Status::Ok();
  };
  return cmd;
}

// Builds `refresh`: trades the stored refresh token for a new pair and stores both tokens. Any
// failure (no tokens, a refused refresh, a failed save) is returned before anything is printed.
std::unique_ptr<Command> newRefreshCmd() {
  auto cmd = std::make_unique<Command>("refresh");
  cmd->short_description = "Manually refresh the access token";
  cmd->handler = [](Command&, const Args&) -> errors::Status {
    const config::Config cfg = config::Load();
    auto tokens = auth::LoadTokens();
    if (!tokens) return tokens.error();
    auto renewed = auth::NewClient(cfg).Refresh(tokens->RefreshToken);
    if (!renewed) return renewed.error();
    // When this save fails, the previous token file stays in place because SaveTokens replaces it
    // atomically.
    errors::Status saved = auth::SaveTokens({renewed->AccessToken, renewed->RefreshToken});
    if (!saved) return saved;
    PrintOK("Token refreshed successfully.");
    return errors::Status::Ok();
  };
  return cmd;
}

// Builds `status`: decodes the stored access token's claims locally and reports them with an
// expiry flag. A missing or unusable token file is a successful not-logged-in result, but claims
// that fail to parse make the command fail.
std::unique_ptr<Command> newStatusCmd() {
  auto cmd = std::make_unique<Command>("status");
  cmd->short_description = "Show current authentication status";
  cmd->handler = [](Command&, const Args&) -> errors::Status {
    // Works on the token file alone: no configuration, no request.
    auto tokens = auth::LoadTokens();
    if (!tokens) {
      if (IsTableFormat()) {
        PrintText("Not logged in.\n");
      } else {
        PrintJSON({{"status", std::string("not_logged_in")}});
      }
      return errors::Status::Ok();
    }
    auto claims = auth::ParseClaims(tokens->AccessToken);
    if (!claims) return errors::Error::Wrap("invalid token", claims.error());
    const bool expired = auth::IsTokenExpired(tokens->AccessToken);
    if (IsTableFormat()) {
      PrintText(StatusLines(*claims, expired));
    } else {
      PrintJSON(StatusRecord(*claims, expired));
    }
    return errors::Status::Ok();
  };
  return cmd;
}

// Builds `me`: fetches the profile with a token from GetValidToken, then prints either six
// labelled lines or the full nine-key JSON record in field order.
std::unique_ptr<Command> newMeCmd() {
  auto cmd = std::make_unique<Command>("me");
  cmd->short_description = "Get current user profile";
  cmd->handler = [](Command&, const Args&) -> errors::Status {
    const config::Config cfg = config::Load();
    auto token = auth::GetValidToken(cfg);
    if (!token) return token.error();
    auto profile = auth::NewClient(cfg).GetProfile(*token);
    if (!profile) return profile.error();
    if (IsTableFormat()) {
      PrintText(ProfileLines(*profile));
    } else {
      PrintJSONRecord(auth::wire::EncodeUserProfile(*profile));
    }
    return errors::Status::Ok();
  };
  return cmd;
}

}  // namespace

// Each call builds a fresh tree with its own flag storage, because every leaf factory allocates
// new Options or requests.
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
