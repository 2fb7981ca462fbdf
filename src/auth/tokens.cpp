/*
 * Stores the access and refresh token pair as indented JSON in tokens.json under the state folder.
 * SaveTokens creates the folder and then replaces the file atomically. LoadTokens reports an
 * unreadable file, or one with an empty access token, as not logged in, and a file that does not
 * decode as corrupt. ClearTokens deletes the file and returns the system error when unlink fails,
 * including when the file is already absent.
 */
#include "auth/tokens.h"

#include <unistd.h>

#include <array>
#include <cerrno>

#include "config/config.h"
#include "config/fs.h"
#include "config/path.h"
#include "json/decode.h"
#include "json/encode.h"
#include "json/reindent.h"

namespace auth {
namespace {

constexpr char kNotLoggedIn[] = "not logged in \u2014 run `orvanta-cli auth login`";

std::string tokensPath() {
  return config::JoinPath(config::Dir(), "tokens.json");
}

std::string Encode(const StoredTokens& tokens) {
  std::string compact = json::ObjectBuilder()
                            .AddString("access_token", tokens.AccessToken)
                            .AddString("refresh_token", tokens.RefreshToken)
                            .Finish();
  return json::Indent(compact);
}

}  // namespace

errors::Status SaveTokens(const StoredTokens& tokens) {
  if (auto status = config::MakeDirs(config::Dir(), 0700); !status) {
    return errors::Error::Wrap("creating config dir", status.error());
  }
  // The pair is credentials: always exactly 0600, and replaced atomically so
  // that a failed save never loses the session already stored.
  return config::WriteFileAtomic(tokensPath(), Encode(tokens), 0600);
}

errors::Result<StoredTokens> LoadTokens() {
  auto content = config::ReadWholeFile(tokensPath());
  // Any read failure, not only a missing file, becomes "not logged in", and its cause is dropped.
  if (!content.ok()) return errors::Error(kNotLoggedIn);
  StoredTokens tokens;
  const std::array<json::Field, 2> fields{{
      {"access_token", &tokens.AccessToken},
      {"refresh_token", &tokens.RefreshToken},
  }};
  if (auto status = json::DecodeObject(*content, fields); !status) {
    return errors::Error::Wrap("corrupt token file", status.error());
  }
  // A file that decodes but holds an empty access_token still counts as not logged in; an empty
  // refresh token is accepted.
  if (tokens.AccessToken.empty()) return errors::Error(kNotLoggedIn);
  return tokens;
}

errors::Status ClearTokens() {
  std::string path = tokensPath();
  if (::unlink(path.c_str()) != 0) return config::SystemError("remove", path, errno);
  return {};
}

}  // namespace auth
