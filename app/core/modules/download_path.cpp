/*
 * Checks a module's relative path and joins it to an HTTPS base URL. Both functions trim the path
 * the same way, so the text that was checked is the text that gets appended.
 */
#include "core/modules/download_path.h"

#include "core/base/error.h"
#include "core/modules/https/url_text.h"
#include "core/ormax/ormax_text.h"

namespace lumenar {

bool isSafeModuleDownloadPath(std::string_view path) {
  const std::string_view trimmed = trimOrmaxText(path);
  if (trimmed.empty() || trimmed.find("://") != std::string_view::npos || trimmed.starts_with('/') ||
      trimmed.find('\\') != std::string_view::npos || trimmed.find('\0') != std::string_view::npos) {
    return false;
  }
  // Walks the segments between slashes. For "a/../b" the second one is ".." and the path is
  // refused; "a/" is refused too, as the text after its last slash is an empty segment.
  std::size_t from = 0;
  while (true) {
    const std::size_t slash = trimmed.find('/', from);
    const std::string_view segment =
        trimmed.substr(from, slash == std::string_view::npos ? std::string_view::npos : slash - from);
    if (segment.empty() || segment == "..") return false;
    if (slash == std::string_view::npos) return true;
    from = slash + 1;
  }
}

std::string moduleDownloadUri(std::string_view baseUri, std::string_view file) {
  auto base = parseAbsoluteUrl(baseUri);
  if (!base || base->scheme != "https") {
    throw InvalidArgumentError("Module base URL must use HTTPS: " + std::string(baseUri));
  }
  if (!isSafeModuleDownloadPath(file)) throw InvalidArgumentError("Unsafe module download path: " + std::string(file));
  return urlWithPathAppended(baseUri, trimOrmaxText(file));
}

}  // namespace lumenar
