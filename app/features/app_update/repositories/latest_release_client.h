#pragma once

// Fetches the release manifest from the download server.

#include <chrono>
#include <memory>
#include <string>

#include "core/app_update/latest_release.h"
#include "core/modules/https/https_client.h"

namespace lumenar {

class HttpLatestReleaseClient final : public LatestReleaseClient {
 public:
  // The HTTPS URL of "/latest.json" on the download server.
  static std::string defaultManifestUrl();
  static constexpr std::chrono::seconds kTimeout{8};
  // A manifest names a version and a page or two: a body past this ends the
  // transfer with the client's "The response is larger than 1048576 bytes:
  // <url>".
  static constexpr std::int64_t kMaxBodyBytes = std::int64_t{1} << 20;

  explicit HttpLatestReleaseClient(std::shared_ptr<HttpsClient> httpClient,
                                   std::string manifestUrl = defaultManifestUrl(),
                                   std::chrono::milliseconds timeout = kTimeout);

  // "Update manifest URL must use HTTPS: <url>" (nothing is sent), "Update
  // check failed (<status>)", "Invalid update manifest JSON", "Update
  // manifest must be a JSON object", or the manifest check's message.
  Task<LatestRelease> fetchLatestRelease() override;

  const std::string& manifestUrl() const { return manifestUrl_; }

 private:
  std::shared_ptr<HttpsClient> httpClient_;
  std::string manifestUrl_;
  std::chrono::milliseconds timeout_;
};

// The manifest in a response, checked as fetchLatestRelease checks it.
LatestRelease parseLatestReleaseResponse(const HttpResponse& response);

}  // namespace lumenar
