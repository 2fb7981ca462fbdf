// The per-user state folder and the base URLs of the platform's services.
#pragma once

#include <string>

namespace config {

struct Config {
  std::string AuthURL;
  std::string TransactionsURL;
  std::string ConsentURL;
};

// Path of the state folder: $HOME/.orvanta-cli, cleaned lexically; the
// relative ".orvanta-cli" when HOME is unset or empty. Never fails.
std::string Dir();

// Resolves the three base URLs afresh: a non-empty environment variable, else
// a non-empty value from a readable, decodable config.json, else the default.
// Never fails.
Config Load();

}  // namespace config
