#pragma once

// Absolute URLs as the download clients and the update dialogs handle them,
// parsed by libcurl's URL parser (RFC 3986, any scheme). Schemes and host
// names come back in lower case.

#include <optional>
#include <string>
#include <string_view>

namespace lumenar {

struct UrlParts {
  std::string scheme;
  // Empty for a URL without an authority.
  std::string host;
  std::string path;
  // Without the "?"; none when the URL has no query.
  std::optional<std::string> query;
  // The whole URL in normalised form.
  std::string text;
};

// None for a text that is not an absolute URL.
std::optional<UrlParts> parseAbsoluteUrl(std::string_view text);

// The scheme in lower case; empty when the text is not an absolute URL.
std::string urlScheme(std::string_view text);

// The URL with every query parameter called `name` removed and
// `name`=`value` appended. Throws InvalidArgumentError for a text that is not
// an absolute URL.
std::string urlWithQueryParameter(std::string_view url, std::string_view name, std::string_view value);

// The URL with `relative` appended to its path after a "/" (unless the path
// ends with one already); `relative` is percent-encoded where a path needs
// it, its "/" kept. Scheme, host, port and query stay. Throws
// InvalidArgumentError for a text that is not an absolute URL.
std::string urlWithPathAppended(std::string_view url, std::string_view relative);

}  // namespace lumenar
