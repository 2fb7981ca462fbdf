// config.json content of any kind: Load never crashes and, whatever the file
// holds, every value is non-empty (an environment value, the file's, or the
// default).
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "config/config.h"

namespace {

std::string home_dir;

void RemoveHome() {
  std::string dir = home_dir + "/.orvanta-cli";
  ::unlink((dir + "/config.json").c_str());
  ::rmdir(dir.c_str());
  ::rmdir(home_dir.c_str());
}

std::string SetUpHome() {
  char pattern[] = "/tmp/orvanta-config-fuzz-XXXXXX";
  const char* home = ::mkdtemp(pattern);
  if (home == nullptr) std::abort();
  home_dir = home;
  std::atexit(RemoveHome);
  ::setenv("HOME", home, 1);
  ::unsetenv("ORVANTA_AUTH_URL");
  ::unsetenv("ORVANTA_TRANSACTIONS_URL");
  ::unsetenv("ORVANTA_CONSENT_URL");
  std::string dir = std::string(home) + "/.orvanta-cli";
  ::mkdir(dir.c_str(), 0700);
  return dir + "/config.json";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = SetUpHome();
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) std::abort();
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  config::Config cfg = config::Load();
  if (cfg.AuthURL.empty() || cfg.TransactionsURL.empty() || cfg.ConsentURL.empty()) std::abort();
  return 0;
}
