#pragma once

// The application's HTTPS client: GET requests to the download server, with
// the peer's certificate and host name always verified. Only "https" is
// spoken, also after a redirect. Transfers run on threads of their own and
// complete on the loop; several may run at once.
//
//   HttpRequest request;
//   request.url = "https://download.lumenar.org/modules/index.json";
//   request.timeout = std::chrono::seconds(12);
//   HttpResponse response = co_await client.get(std::move(request));
//
// A response with any status is a response; only a transfer that could not be
// completed fails, with HttpException (or, for a body file that cannot be
// written, the file system's error).

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/base/error.h"
#include "core/modules/https/worker_threads.h"
#include "core/state/task.h"

namespace lumenar {

struct HttpHeader {
  std::string name;
  std::string value;

  bool operator==(const HttpHeader&) const = default;
};

// A connection is stalled when fewer than `bytesPerSecond` bytes per second
// arrive over `window`.
struct HttpStallLimit {
  std::int64_t bytesPerSecond = 1;
  std::chrono::seconds window{60};

  bool operator==(const HttpStallLimit&) const = default;
};

struct HttpRequest {
  std::string url;
  std::vector<HttpHeader> headers;
  // For the whole request, until the last byte of the body; none waits as
  // long as the connection moves.
  std::optional<std::chrono::milliseconds> timeout;
  std::optional<HttpStallLimit> stall;
  // The most body bytes accepted; a longer body ends the transfer.
  std::optional<std::int64_t> maxBodyBytes;
  // When set, the body streams into this existing file (truncated first and
  // flushed to disk at the end) instead of into memory.
  std::optional<std::string> bodyFile;

  bool operator==(const HttpRequest&) const = default;
};

struct HttpResponse {
  long status = 0;
  // The Content-Type header as sent; empty without one.
  std::string contentType;
  // The body, unless it went to the request's body file.
  std::string body;
  std::int64_t bodyBytes = 0;
};

class HttpException : public RuntimeError {
 public:
  enum class Kind { network, certificate, timeout, stalled, tooLarge, cancelled };

  HttpException(Kind kind, const std::string& message) : RuntimeError(message), kind_(kind) {}
  Kind kind() const noexcept { return kind_; }

 private:
  Kind kind_;
};

class HttpsClient {
 public:
  virtual ~HttpsClient() = default;
  virtual Task<HttpResponse> get(HttpRequest request) = 0;
};

struct HttpsClientOptions {
  // The certificate authorities to trust, as a PEM file; none trusts the
  // system's store.
  std::optional<std::string> caFile;
};

// The libcurl client. Destroying it cancels the transfers in flight; their
// waiters are abandoned.
class CurlHttpsClient final : public HttpsClient {
 public:
  explicit CurlHttpsClient(EventLoop& loop, HttpsClientOptions options = {});
  Task<HttpResponse> get(HttpRequest request) override;

 private:
  HttpsClientOptions options_;
  WorkerThreads workers_;
};

// One transfer, run on the calling thread. `stop` ends it with
// HttpException::Kind::cancelled. CurlHttpsClient runs it off the loop.
HttpResponse performHttpsGet(const HttpRequest& request, const HttpsClientOptions& options,
                             const std::atomic<bool>& stop);

}  // namespace lumenar
