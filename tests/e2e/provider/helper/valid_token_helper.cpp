// A process that asks the valid-token provider for a token: the access token
// on standard output, or the error on standard error and exit status 1. Lets
// tests run several renewing processes side by side.
#include <cstdio>
#include <string>

#include "auth/provider.h"
#include "config/config.h"

int main() {
  auto token = auth::GetValidToken(config::Load());
  if (!token.ok()) {
    std::fprintf(stderr, "%s\n", token.error().Message().c_str());
    return 1;
  }
  std::printf("%s\n", token->c_str());
  return 0;
}
