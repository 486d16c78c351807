/*
 * Fetches the module index over HTTPS and turns it into a ModuleCatalogIndex. fetchIndex hands its
 * settings to a coroutine that checks the URL, sends the request and has
 * parseModuleCatalogResponse decode the answer off the event loop. An index of the wrong format
 * reaches the caller as a ModuleCatalogClientException.
 */
#include "features/modules/repositories/module_catalog_client.h"

#include "core/modules/https/download_server.h"
#include "core/modules/https/url_text.h"
#include "core/state/loop_task.h"

namespace lumenar {

namespace {

std::int64_t nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

constexpr JsonResponseMessages kCatalogMessages{"Module catalog fetch failed (", "Invalid module index JSON",
                                                 "Module index must be a JSON object"};

// Client and URL are taken by value, so a fetch under way does not depend on the object that
// started it; the loop is a reference and must outlive the fetch.
Task<ModuleCatalogIndex> fetch(EventLoop& loop, std::shared_ptr<HttpsClient> client, std::string indexUrl,
                               std::chrono::milliseconds timeout) {
  if (urlScheme(indexUrl) != "https") throw ModuleCatalogClientException("Module index URL must use HTTPS: " + indexUrl);
  HttpRequest request;
  // The time in milliseconds makes the URL differ from one fetch to a later one, so that a cache
  // that ignores the headers below has no stored answer to give.
  request.url = urlWithQueryParameter(indexUrl, "_", std::to_string(nowMs()));
  request.headers = {{"Cache-Control", "no-cache"}, {"Pragma", "no-cache"}};
  request.timeout = timeout;
  request.maxBodyBytes = HttpModuleCatalogClient::kMaxBodyBytes;
  HttpResponse response = co_await client->get(std::move(request));
  // A big catalog takes a good part of a second to decode and check.
  auto parse = [response = std::move(response)] { return parseModuleCatalogResponse(response); };
  // parse owns the response, which keeps the body alive while it is read off the loop.
  co_return co_await runOffLoop(loop, std::move(parse));
}

}  // namespace

std::string HttpModuleCatalogClient::defaultModuleIndexUrl() { return downloadServerUrl("/modules/index.json"); }
std::string HttpModuleCatalogClient::defaultModuleBaseUrl() { return downloadServerUrl("/modules/"); }

HttpModuleCatalogClient::HttpModuleCatalogClient(EventLoop& loop, std::shared_ptr<HttpsClient> httpClient,
                                                 std::string indexUrl, std::chrono::milliseconds timeout)
    : loop_(loop), httpClient_(std::move(httpClient)), indexUrl_(std::move(indexUrl)), timeout_(timeout) {}

Task<ModuleCatalogIndex> HttpModuleCatalogClient::fetchIndex() {
  return fetch(loop_, httpClient_, indexUrl_, timeout_);
}

ModuleCatalogIndex parseModuleCatalogResponse(const HttpResponse& response) {
  const nlohmann::json decoded = jsonObjectOfResponse<ModuleCatalogClientException>(response, kCatalogMessages);
  try {
    return ModuleCatalogIndex::fromJson(decoded);
  } catch (const FormatException& error) {
    // The format error is kept as the cause, while callers meet the client's own exception type.
    throw ModuleCatalogClientException(error.message(), std::current_exception());
  }
}

}  // namespace lumenar
