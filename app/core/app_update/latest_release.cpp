/*
 * Reads the release manifest into a LatestRelease and then picks the values that apply on Linux.
 * Parsing keeps each platform's overrides apart from the top-level values; resolveForPlatform
 * merges them only when asked.
 */
#include "core/app_update/latest_release.h"

#include "core/ormax/ormax_text.h"

namespace lumenar {

namespace {

// A string that is not blank, trimmed; else none.
std::optional<std::string> optionalString(const nlohmann::json& object, const char* key) {
  // On a JSON value that is not an object, find returns end, so such a manifest ends in the
  // missing version error.
  auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return std::nullopt;
  const std::string_view trimmed = trimOrmaxText(it->get_ref<const std::string&>());
  if (trimmed.empty()) return std::nullopt;
  return std::string(trimmed);
}

}  // namespace

LatestRelease LatestRelease::fromJson(const nlohmann::json& object) {
  auto version = optionalString(object, "version");
  if (!version) throw FormatException("latest.json: missing or invalid \"version\"");
  LatestRelease release;
  release.version = *version;
  release.url = optionalString(object, "url");
  auto platforms = object.find("platforms");
  if (platforms != object.end() && platforms->is_object()) {
    for (const auto& [name, entry] : platforms->items()) {
      if (!entry.is_object()) continue;
      release.platforms[name] = PlatformReleaseOverride{optionalString(entry, "version"), optionalString(entry, "url")};
    }
  }
  return release;
}

ResolvedRelease LatestRelease::resolveForPlatform() const {
  ResolvedRelease resolved{version, url};
  auto forLinux = platforms.find("linux");
  if (forLinux == platforms.end()) return resolved;
  // An override with only a version keeps the top-level url, so the two can come from different
  // levels.
  if (forLinux->second.version) resolved.version = *forLinux->second.version;
  if (forLinux->second.url) resolved.url = forLinux->second.url;
  return resolved;
}

}  // namespace lumenar
