/*
 * Loads libcurl with dlopen and fills a table of function pointers with dlsym, so the program
 * compiles against curl.h but binds to the library only when a request is made. Curl keeps the
 * outcome, success or error, in a function-local static. Loading and global initialisation
 * therefore happen once, and a failed load is reported again on every later call without being
 * retried.
 */
#include "http/curl_library.h"

#include <dlfcn.h>

#include <string>

namespace http {
namespace {

template <class Fn>
bool Resolve(void* lib, const char* name, Fn& fn, std::string& missing) {
  fn = reinterpret_cast<Fn>(::dlsym(lib, name));
  // Only the first missing name is kept for the message, but every lookup is still tried.
  if (fn == nullptr && missing.empty()) missing = name;
  return fn != nullptr;
}

}  // namespace

errors::Result<CurlApi> OpenCurl(const char* soname) {
  // Never closed: the library stays for the life of the process.
  void* lib = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (lib == nullptr) {
    const char* reason = ::dlerror();
    // dlerror can return null; the soname then stands as the reason.
    return errors::Error(std::string("cannot load libcurl: ") + (reason ? reason : soname));
  }
  CurlApi api;
  std::string missing;
  Resolve(lib, "curl_global_init", api.global_init, missing);
  Resolve(lib, "curl_easy_init", api.easy_init, missing);
  Resolve(lib, "curl_easy_setopt", api.easy_setopt, missing);
  Resolve(lib, "curl_easy_perform", api.easy_perform, missing);
  Resolve(lib, "curl_easy_getinfo", api.easy_getinfo, missing);
  Resolve(lib, "curl_easy_cleanup", api.easy_cleanup, missing);
  Resolve(lib, "curl_easy_reset", api.easy_reset, missing);
  Resolve(lib, "curl_easy_strerror", api.easy_strerror, missing);
  Resolve(lib, "curl_slist_append", api.slist_append, missing);
  Resolve(lib, "curl_slist_free_all", api.slist_free_all, missing);
  Resolve(lib, "curl_url", api.url, missing);
  Resolve(lib, "curl_url_set", api.url_set, missing);
  Resolve(lib, "curl_url_get", api.url_get, missing);
  Resolve(lib, "curl_url_cleanup", api.url_cleanup, missing);
  Resolve(lib, "curl_url_strerror", api.url_strerror, missing);
  Resolve(lib, "curl_free", api.free, missing);
  if (!missing.empty()) {
    return errors::Error("cannot load libcurl: " + std::string(soname) + " lacks " + missing);
  }
  return api;
}

errors::Result<const CurlApi*> Curl() {
  // C++ runs this initialiser once, even when several threads reach the first call together.
  static const errors::Result<CurlApi> loaded = [] {
    errors::Result<CurlApi> api = OpenCurl("libcurl.so.4");
    if (api.ok()) {
      // global_init runs only after every symbol resolved, because reading the pointer from an
      // error result would throw.
      CURLcode rc = api->global_init(CURL_GLOBAL_DEFAULT);
      if (rc != CURLE_OK) {
        return errors::Result<CurlApi>(errors::Error(
            std::string("cannot load libcurl: initialisation failed: ") + api->easy_strerror(rc)));
      }
    }
    return api;
  }();
  // The error is copied out, while success returns the address of the static table, which lives
  // until the process exits.
  if (!loaded.ok()) return loaded.error();
  return &loaded.value();
}

}  // namespace http
