#pragma once

// The release manifest, "/latest.json" on the download server:
//   { "version": "1.2.0", "url": "https://...",
//     "platforms": { "linux": { "version": "1.2.1", "url": "https://..." } } }
// Only the "linux" entry is ever looked up; its fields fall back to the
// top-level ones independently.

#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/modules/https/client_exception.h"
#include "core/state/task.h"

namespace lumenar {

struct PlatformReleaseOverride {
  std::optional<std::string> version;
  std::optional<std::string> url;

  bool operator==(const PlatformReleaseOverride&) const = default;
};

struct ResolvedRelease {
  std::string version;
  std::optional<std::string> url;

  bool operator==(const ResolvedRelease&) const = default;
};

struct LatestRelease {
  std::string version;
  std::optional<std::string> url;
  std::map<std::string, PlatformReleaseOverride> platforms;

  bool operator==(const LatestRelease&) const = default;

  // Throws FormatException "latest.json: missing or invalid \"version\""
  // unless "version" is a string that is not blank. Texts are trimmed; a
  // blank or non-string "url" counts as absent; "platforms" entries whose
  // value is not an object are passed over.
  static LatestRelease fromJson(const nlohmann::json& object);

  // The "linux" override's fields where set, else the top-level ones.
  ResolvedRelease resolveForPlatform() const;
};

// A manifest that could not be fetched or read.
class LatestReleaseClientException : public ClientException {
 public:
  using ClientException::ClientException;
};

class LatestReleaseClient {
 public:
  virtual ~LatestReleaseClient() = default;
  // Fails with LatestReleaseClientException, or with the HTTP client's own
  // error for a time-out or a network failure.
  virtual Task<LatestRelease> fetchLatestRelease() = 0;
};

}  // namespace lumenar
