/*
 * Renders the session commands' outcomes in two forms: labelled plain-text lines when the format
 * is table, and key-sorted JSON records otherwise. saveAndPrintLogin is the only function here
 * that does more than format or print, because it stores the token pair before showing anything.
 * The status and profile formatters build their text from the line helper, which joins a label, a
 * value and a newline.
 */
#include "cli/auth_output.h"

#include <string>

#include "auth/tokens.h"

namespace cli {

namespace {

std::string line(std::string_view label, std::string_view value) {
  std::string out(label);
  out += value;
  out += '\n';
  return out;
}

}  // namespace

errors::Status saveAndPrintLogin(const auth::LoginResponse& resp) {
  errors::Status saved = auth::SaveTokens({resp.AccessToken, resp.RefreshToken});
  if (!saved) return saved;

  // An empty project id hides both project fields in both forms, so the project role never appears
  // alone.
  const bool has_project = !resp.ProjectID.empty();
  if (IsTableFormat()) {
    std::string text = "Login successful!\n";
    text += line("Email: ", resp.Email);
    text += line("Role: ", resp.Role);
    // Example: ProjectID "p1" with ProjectRole "owner" gives the line "Project: p1 (owner)".
    if (has_project) text += "Project: " + resp.ProjectID + " (" + resp.ProjectRole + ")\n";
    PrintText(text);
    return errors::Status::Ok();
  }
  // JSONMap sorts its keys, so with a project the record prints as email, project_id,
  // project_role, role, status.
  JSONMap record{{"email", resp.Email}, {"role", resp.Role}, {"status", std::string("ok")}};
  if (has_project) {
    record["project_id"] = resp.ProjectID;
    record["project_role"] = resp.ProjectRole;
  }
  PrintJSON(record);
  return errors::Status::Ok();
}

void PrintMFAChallenge(const std::string& mfa_token) {
  PrintJSON({
      {"message", std::string("MFA required. Re-run with --mfa-code <code>")},
      {"mfa_token", mfa_token},
      {"status", std::string("mfa_required")},
  });
}

void PrintOK(std::string_view table_line) {
  if (IsTableFormat()) {
    PrintText(std::string(table_line) + "\n");
    return;
  }
  PrintJSON({{"status", std::string("ok")}});
}

JSONMap StatusRecord(const auth::JWTClaims& claims, bool expired) {
  JSONMap record{
      {"email", claims.Email}, {"expired", expired},       {"expires_at", LocalRFC3339(claims.Exp)},
      {"role", claims.Role},   {"user_id", claims.UserID},
  };
  // As at sign-in, the project role is shown only when the claims carry a project id.
  if (!claims.ProjectID.empty()) {
    record["project_id"] = claims.ProjectID;
    record["project_role"] = claims.ProjectRole;
  }
  return record;
}

std::string StatusLines(const auth::JWTClaims& claims, bool expired) {
  std::string text;
  text += line("Email:        ", claims.Email);
  text += line("Role:         ", claims.Role);
  text += line("User ID:      ", claims.UserID);
  if (!claims.ProjectID.empty()) {
    text += line("Project ID:   ", claims.ProjectID);
    text += line("Project Role: ", claims.ProjectRole);
  }
  text += line("Expires:      ", LocalRFC3339(claims.Exp));
  text += line("Status:       ", expired ? "EXPIRED (will auto-refresh)" : "VALID");
  return text;
}

// The id, business number and address fields are left out here; they appear only in the JSON form.
std::string ProfileLines(const auth::UserProfile& profile) {
  std::string text;
  text += line("Email:    ", profile.Email);
  text += line("Name:     ", profile.FullName);
  text += line("Company:  ", profile.Company);
  text += line("Country:  ", profile.Country);
  text += line("Phone:    ", profile.PhoneNumber);
  text += line("Role:     ", profile.Role);
  return text;
}

}  // namespace cli
