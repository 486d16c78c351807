#pragma once

// Fetches the online module catalog from the download server.

#include <chrono>
#include <memory>
#include <string>

#include "core/base/event_loop.h"
#include "core/modules/https/client_exception.h"
#include "core/modules/https/https_client.h"
#include "core/modules/module_catalog.h"
#include "core/state/task.h"

namespace lumenar {

// A catalog that could not be fetched or read.
class ModuleCatalogClientException : public ClientException {
 public:
  using ClientException::ClientException;
};

class ModuleCatalogClient {
 public:
  virtual ~ModuleCatalogClient() = default;
  // Fails with ModuleCatalogClientException, or with the HTTP client's own
  // error (a time-out, a network failure, a refused certificate) unchanged.
  virtual Task<ModuleCatalogIndex> fetchIndex() = 0;
};

class HttpModuleCatalogClient final : public ModuleCatalogClient {
 public:
  // The HTTPS URLs of "/modules/index.json" and "/modules/" on the download server.
  static std::string defaultModuleIndexUrl();
  static std::string defaultModuleBaseUrl();
  static constexpr std::chrono::seconds kTimeout{12};
  // A real catalog takes some hundred bytes a module: this is room for tens
  // of thousands of them. A longer body ends the transfer with the client's
  // "The response is larger than 16777216 bytes: <url>".
  static constexpr std::int64_t kMaxBodyBytes = std::int64_t{16} << 20;

  // The catalog is read off the loop of `loop`.
  HttpModuleCatalogClient(EventLoop& loop, std::shared_ptr<HttpsClient> httpClient,
                          std::string indexUrl = defaultModuleIndexUrl(), std::chrono::milliseconds timeout = kTimeout);

  // A GET of the index URL with the parameter "_" set to the current time in
  // milliseconds and caching turned off. "Module index URL must use HTTPS:
  // <url>" (nothing is sent), "Module catalog fetch failed (<status>)",
  // "Invalid module index JSON" (cause: the format error), "Module index must
  // be a JSON object", or the catalog check's message (cause: its error).
  // The body is decoded and checked away from the loop.
  Task<ModuleCatalogIndex> fetchIndex() override;

  const std::string& indexUrl() const { return indexUrl_; }

 private:
  EventLoop& loop_;
  std::shared_ptr<HttpsClient> httpClient_;
  std::string indexUrl_;
  std::chrono::milliseconds timeout_;
};

// The catalog in a response, checked as fetchIndex checks it.
ModuleCatalogIndex parseModuleCatalogResponse(const HttpResponse& response);

}  // namespace lumenar
