// libcurl, opened at run time on the first request. Linking it would cost
// every start of the program, including the many commands that send nothing.
#pragma once

#include <curl/curl.h>

#include "errors/error.h"

namespace http {

// The few libcurl entry points the client uses.
struct CurlApi {
  CURLcode (*global_init)(long flags) = nullptr;
  CURL* (*easy_init)() = nullptr;
  CURLcode (*easy_setopt)(CURL*, CURLoption, ...) = nullptr;
  CURLcode (*easy_perform)(CURL*) = nullptr;
  CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...) = nullptr;
  void (*easy_cleanup)(CURL*) = nullptr;
  void (*easy_reset)(CURL*) = nullptr;
  const char* (*easy_strerror)(CURLcode) = nullptr;
  curl_slist* (*slist_append)(curl_slist*, const char*) = nullptr;
  void (*slist_free_all)(curl_slist*) = nullptr;
  CURLU* (*url)() = nullptr;
  CURLUcode (*url_set)(CURLU*, CURLUPart, const char*, unsigned int) = nullptr;
  CURLUcode (*url_get)(const CURLU*, CURLUPart, char**, unsigned int) = nullptr;
  void (*url_cleanup)(CURLU*) = nullptr;
  const char* (*url_strerror)(CURLUcode) = nullptr;
  void (*free)(void*) = nullptr;
};

// Opens the library named `soname` and resolves every entry point. The
// error reads "cannot load libcurl: <reason>".
errors::Result<CurlApi> OpenCurl(const char* soname);

// The process-wide libcurl ("libcurl.so.4"), opened and globally initialised
// once, on the first call. Safe to call from several threads.
errors::Result<const CurlApi*> Curl();

}  // namespace http
