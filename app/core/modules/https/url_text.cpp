/*
 * Reads and rewrites absolute URLs through libcurl's URL handle. A text is parsed into a handle,
 * its parts are copied out as strings, and a changed part is set on the same handle before the
 * whole URL is written out again, so splitting and joining stay with libcurl. The reading
 * functions answer an unparsable text with an empty result, while the two rewriting ones throw.
 */
#include "core/modules/https/url_text.h"

#include <memory>
#include <vector>

#include "core/base/error.h"
#include "core/modules/https/curl_library.h"

namespace lumenar {

namespace {

struct UrlDeleter {
  void operator()(CURLU* url) const { curlLibrary().urlCleanup(url); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlDeleter>;

// A null handle means that the text was refused; running out of memory throws, so the two are not
// confused. No flag for a default or guessed scheme is passed, so "example.org/a" is refused,
// while CURLU_NON_SUPPORT_SCHEME lets through schemes that libcurl cannot transfer.
UrlHandle parse(std::string_view text) {
  // The parser takes a C string: a text with a NUL byte is no URL.
  if (text.find('\0') != std::string_view::npos) return nullptr;
  UrlHandle url(curlLibrary().url());
  if (!url) throw std::bad_alloc();
  // A string_view need not end in a NUL, which the C interface relies on.
  const std::string copy(text);
  if (curlLibrary().urlSet(url.get(), CURLUPART_URL, copy.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) return nullptr;
  return url;
}

UrlHandle parseOrThrow(std::string_view text) {
  UrlHandle url = parse(text);
  if (!url) throw InvalidArgumentError("Not an absolute URL: " + std::string(text));
  return url;
}

// A missing part and a failed read both give none. The buffer from urlGet belongs to the caller
// and goes back through curl's own free once it is copied.
std::optional<std::string> part(CURLU* url, CURLUPart which) {
  char* value = nullptr;
  if (curlLibrary().urlGet(url, which, &value, 0) != CURLUE_OK || value == nullptr) return std::nullopt;
  std::string text(value);
  curlLibrary().free(value);
  return text;
}

std::string wholeUrl(CURLU* url) {
  auto text = part(url, CURLUPART_URL);
  if (!text) throw InvalidArgumentError("The URL cannot be written");
  return *text;
}

// Empty pieces are dropped: "a=1&&b=2&" gives "a=1" and "b=2". The pieces are views into `query`,
// which must outlive them.
std::vector<std::string_view> splitQuery(std::string_view query) {
  std::vector<std::string_view> pieces;
  std::size_t from = 0;
  while (from <= query.size()) {
    const std::size_t at = query.find('&', from);
    const std::size_t end = at == std::string_view::npos ? query.size() : at;
    if (end > from) pieces.push_back(query.substr(from, end - from));
    if (at == std::string_view::npos) break;
    from = at + 1;
  }
  return pieces;
}

// A piece without "=" is all key, since substr then runs to the end: "lang" and "lang=en" both
// match "lang". The comparison is case-sensitive and decodes nothing.
bool namesParameter(std::string_view piece, std::string_view name) {
  const std::string_view key = piece.substr(0, piece.find('='));
  return key == name;
}

std::string lowerAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// Every byte that a path may not hold as it is, as "%XX"; "/" stays.
std::string percentEncodePath(std::string_view path) {
  constexpr std::string_view kKept = "-._~!$&'()*+,;=:@/";
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : path) {
    // Unsigned, because a negative char would give a negative index after the shift below.
    const auto byte = static_cast<unsigned char>(c);
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
        kKept.find(c) != std::string_view::npos) {
      out += c;
    } else {
      // "%" is not among the kept characters, so it becomes "%25", and input that is encoded
      // already would be encoded twice. A byte 0xC3 becomes "%C3".
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    }
  }
  return out;
}

}  // namespace

std::optional<UrlParts> parseAbsoluteUrl(std::string_view text) {
  UrlHandle url = parse(text);
  if (!url) return std::nullopt;
  UrlParts parts;
  parts.scheme = part(url.get(), CURLUPART_SCHEME).value_or("");
  parts.host = lowerAscii(part(url.get(), CURLUPART_HOST).value_or(""));
  // Host names are case-insensitive; the normalised form writes them in lower case.
  if (!parts.host.empty() && curlLibrary().urlSet(url.get(), CURLUPART_HOST, parts.host.c_str(), 0) != CURLUE_OK) {
    return std::nullopt;
  }
  parts.path = part(url.get(), CURLUPART_PATH).value_or("");
  parts.query = part(url.get(), CURLUPART_QUERY);
  // Read only after the host was set in lower case, so that the text agrees with `host`.
  parts.text = wholeUrl(url.get());
  return parts;
}

std::string urlScheme(std::string_view text) {
  auto parts = parseAbsoluteUrl(text);
  return parts ? parts->scheme : std::string();
}

std::string urlWithQueryParameter(std::string_view text, std::string_view name, std::string_view value) {
  UrlHandle url = parseOrThrow(text);
  std::string query;
  if (auto existing = part(url.get(), CURLUPART_QUERY)) {
    for (std::string_view piece : splitQuery(*existing)) {
      if (namesParameter(piece, name)) continue;
      query.append(piece).append("&");
    }
  }
  query.append(name).append("=").append(value);
  if (curlLibrary().urlSet(url.get(), CURLUPART_QUERY, query.c_str(), 0) != CURLUE_OK) {
    throw InvalidArgumentError("Invalid query parameter for " + std::string(text));
  }
  return wholeUrl(url.get());
}

std::string urlWithPathAppended(std::string_view text, std::string_view relative) {
  UrlHandle url = parseOrThrow(text);
  std::string path = part(url.get(), CURLUPART_PATH).value_or("/");
  if (!path.ends_with('/')) path += '/';
  // Encoding turns a "?" or "#" in `relative` into path text, so it cannot start a query or
  // fragment. "/mods" and "a b.ormax" give "/mods/a%20b.ormax".
  path += percentEncodePath(relative);
  if (curlLibrary().urlSet(url.get(), CURLUPART_PATH, path.c_str(), 0) != CURLUE_OK) {
    throw InvalidArgumentError("Invalid URL path: " + std::string(relative));
  }
  return wholeUrl(url.get());
}

}  // namespace lumenar
