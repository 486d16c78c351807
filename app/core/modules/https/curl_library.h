#pragma once

// libcurl, opened the first time a URL is parsed or a request is made rather
// than with the application library: libcurl and the libraries it brings
// (TLS, Kerberos, LDAP, SSH and more) were a third of the library's load
// time, while nothing needs HTTPS before the first window is up.
//
//   const CurlLibrary& curl = curlLibrary();
//   CURLU* url = curl.url();
//
// Opening is thread-safe and happens once; the library then stays open until
// the process ends. When it cannot be opened, every call of curlLibrary()
// throws RuntimeError naming the file and the loader's reason.

#include <curl/curl.h>

namespace lumenar {

struct CurlLibrary {
  decltype(&::curl_global_init) globalInit;
  decltype(&::curl_easy_init) easyInit;
  decltype(&::curl_easy_cleanup) easyCleanup;
  decltype(&::curl_easy_setopt) easySetopt;
  decltype(&::curl_easy_perform) easyPerform;
  decltype(&::curl_easy_getinfo) easyGetinfo;
  decltype(&::curl_easy_strerror) easyStrerror;
  decltype(&::curl_slist_append) slistAppend;
  decltype(&::curl_slist_free_all) slistFreeAll;
  decltype(&::curl_url) url;
  decltype(&::curl_url_cleanup) urlCleanup;
  decltype(&::curl_url_set) urlSet;
  decltype(&::curl_url_get) urlGet;
  decltype(&::curl_free) free;
};

const CurlLibrary& curlLibrary();

}  // namespace lumenar
