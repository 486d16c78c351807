/*
 * Loads libcurl at run time and fills a table of its functions. The first call of curlLibrary()
 * does the work through openOnce(), and later calls reuse its outcome, whether a table or a
 * failure.
 */
#include "core/modules/https/curl_library.h"

#include <dlfcn.h>

#include <exception>
#include <string>

#include "core/base/error.h"

namespace lumenar {

namespace {

// The name that the runtime package installs, which the development
// package's link name points at.
constexpr const char* kCurlFile = "libcurl.so.4";

// dlerror() clears the message it returns, so this works once per failure.
std::string loaderReason() {
  const char* why = dlerror();
  return why ? why : "unknown error";
}

// `Function` is deduced from the field, and dlsym knows no types: the name given must be that of
// the function the field was declared from.
template <class Function>
void bind(void* handle, const char* name, Function& into) {
  void* symbol = dlsym(handle, name);
  if (!symbol) throw RuntimeError(std::string("HTTPS is unavailable: ") + kCurlFile + " has no " + name);
  into = reinterpret_cast<Function>(symbol);
}

CurlLibrary openCurl() {
  // Drops any older loader message, so that loaderReason() reports this dlopen.
  dlerror();
  void* handle = dlopen(kCurlFile, RTLD_NOW | RTLD_LOCAL);
  if (!handle) throw RuntimeError(std::string("HTTPS is unavailable: cannot load ") + kCurlFile + ": " + loaderReason());
  CurlLibrary curl{};
  bind(handle, "curl_global_init", curl.globalInit);
  bind(handle, "curl_easy_init", curl.easyInit);
  bind(handle, "curl_easy_cleanup", curl.easyCleanup);
  bind(handle, "curl_easy_setopt", curl.easySetopt);
  bind(handle, "curl_easy_perform", curl.easyPerform);
  bind(handle, "curl_easy_getinfo", curl.easyGetinfo);
  bind(handle, "curl_easy_strerror", curl.easyStrerror);
  bind(handle, "curl_slist_append", curl.slistAppend);
  bind(handle, "curl_slist_free_all", curl.slistFreeAll);
  bind(handle, "curl_url", curl.url);
  bind(handle, "curl_url_cleanup", curl.urlCleanup);
  bind(handle, "curl_url_set", curl.urlSet);
  bind(handle, "curl_url_get", curl.urlGet);
  bind(handle, "curl_free", curl.free);
  // Once, before any handle exists, as libcurl asks of its first user.
  curl.globalInit(CURL_GLOBAL_DEFAULT);
  return curl;
}

struct Opened {
  CurlLibrary curl{};
  std::exception_ptr failure;
};

// An exception leaving a static's initializer would make the next call try again. Storing it
// instead lets the static finish, so each later call rethrows the same failure.
Opened openOnce() {
  Opened opened;
  try {
    opened.curl = openCurl();
  } catch (...) {
    opened.failure = std::current_exception();
  }
  return opened;
}

}  // namespace

const CurlLibrary& curlLibrary() {
  static const Opened opened = openOnce();
  if (opened.failure) std::rethrow_exception(opened.failure);
  return opened.curl;
}

}  // namespace lumenar
