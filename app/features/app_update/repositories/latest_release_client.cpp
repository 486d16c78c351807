/*
 * Downloads the release manifest and turns the response into a LatestRelease. The request and the
 * parsing are separate, so a response from elsewhere passes the same checks. Failures found here
 * are thrown as LatestReleaseClientException.
 */
#include "features/app_update/repositories/latest_release_client.h"

#include <nlohmann/json.hpp>

#include "core/modules/https/download_server.h"
#include "core/modules/https/url_text.h"

namespace lumenar {

namespace {

// The first text ends in an open bracket because the status and the closing bracket follow it.
constexpr JsonResponseMessages kManifestMessages{"Update check failed (", "Invalid update manifest JSON",
                                                  "Update manifest must be a JSON object"};

// The parameters are taken by value, so the suspended coroutine owns its client and address and
// does not depend on the object that started it.
Task<LatestRelease> fetch(std::shared_ptr<HttpsClient> client, std::string url, std::chrono::milliseconds timeout) {
  if (urlScheme(url) != "https") throw LatestReleaseClientException("Update manifest URL must use HTTPS: " + url);
  HttpRequest request;
  request.url = url;
  request.timeout = timeout;
  request.maxBodyBytes = HttpLatestReleaseClient::kMaxBodyBytes;
  const HttpResponse response = co_await client->get(std::move(request));
  co_return parseLatestReleaseResponse(response);
}

}  // namespace

std::string HttpLatestReleaseClient::defaultManifestUrl() { return downloadServerUrl("/latest.json"); }

HttpLatestReleaseClient::HttpLatestReleaseClient(std::shared_ptr<HttpsClient> httpClient, std::string manifestUrl,
                                                 std::chrono::milliseconds timeout)
    : httpClient_(std::move(httpClient)), manifestUrl_(std::move(manifestUrl)), timeout_(timeout) {}

Task<LatestRelease> HttpLatestReleaseClient::fetchLatestRelease() { return fetch(httpClient_, manifestUrl_, timeout_); }

LatestRelease parseLatestReleaseResponse(const HttpResponse& response) {
  const nlohmann::json decoded = jsonObjectOfResponse<LatestReleaseClientException>(response, kManifestMessages);
  try {
    return LatestRelease::fromJson(decoded);
  } catch (const FormatException& error) {
    // The format error travels along as the cause; exceptions of other types pass through
    // unchanged.
    throw LatestReleaseClientException(error.message(), std::current_exception());
  }
}

}  // namespace lumenar
