/*
 * Resolves each service base URL from three layers, in order of precedence: its environment
 * variable, then config.json in the state folder, then a default built from one host. kSettings
 * ties each Config field to its variable and its JSON key through a pointer to member, so the
 * lookups share one loop per layer. The file is decoded into a separate Config, so its values can
 * be merged only where no variable is set.
 */
#include "config/config.h"

#include <array>
#include <cstdlib>

#include "config/fs.h"
#include "config/path.h"
#include "json/decode.h"

namespace config {
namespace {

constexpr std::string_view kDefaultHost = "https://api.orvanta.io";

struct Setting {
  std::string Config::*field;
  const char* env;
  std::string_view key;
};

constexpr std::array<Setting, 3> kSettings{{
    {&Config::AuthURL, "ORVANTA_AUTH_URL", "auth_url"},
    {&Config::TransactionsURL, "ORVANTA_TRANSACTIONS_URL", "transactions_url"},
    {&Config::ConsentURL, "ORVANTA_CONSENT_URL", "consent_url"},
}};

std::string_view EnvOrEmpty(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string_view(value) : std::string_view();
}

}  // namespace

std::string Dir() {
  return JoinPath(EnvOrEmpty("HOME"), ".orvanta-cli");
}

Config Load() {
  Config cfg{
      .AuthURL = std::string(kDefaultHost) + "/api-auth",
      .TransactionsURL = std::string(kDefaultHost) + "/api-transactions",
      .ConsentURL = std::string(kDefaultHost) + "/api-consent",
  };
  for (const Setting& s : kSettings) {
    if (std::string_view env = EnvOrEmpty(s.env); !env.empty()) cfg.*s.field = env;
  }

  // The file is optional and ignored as a whole when unreadable or malformed.
  auto content = ReadWholeFile(JoinPath(Dir(), "config.json"));
  if (!content.ok()) return cfg;
  Config file;
  std::array<json::Field, kSettings.size()> fields;
  for (std::size_t i = 0; i < kSettings.size(); ++i) {
    // Fields point into `file`, not `cfg`, so a file that fails halfway through decoding leaves
    // cfg as the environment and defaults made it.
    fields[i] = json::Field{kSettings[i].key, &(file.*kSettings[i].field)};
  }
  if (!json::DecodeObject(*content, fields).ok()) return cfg;

  for (const Setting& s : kSettings) {
    const std::string& value = file.*s.field;
    // An empty variable counts as unset here, as in the first loop, so only then does a non-empty
    // file value replace the default.
    if (!value.empty() && EnvOrEmpty(s.env).empty()) cfg.*s.field = value;
  }
  return cfg;
}

}  // namespace config
