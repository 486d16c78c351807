/*
 * Performs blocking HTTPS GET requests with libcurl and offers them as tasks run by workers.
 * performHttpsGet() sets up one handle per request, and libcurl then calls writeBody() and
 * checkStop(), which share a BodySink. A callback can only make libcurl stop, so it leaves the
 * reason in the sink, and the code after the transfer turns that reason or libcurl's code into an
 * exception. A body goes either to memory or to a file, never to both.
 */
#include "core/modules/https/https_client.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "core/modules/https/curl_library.h"

namespace lumenar {

namespace {

// A libcurl that cannot be opened fails the request like a network fault, so
// that callers show its reason where they show any failed transfer.
const CurlLibrary& curlForRequest() {
  try {
    return curlLibrary();
  } catch (const RuntimeError& e) {
    throw HttpException(HttpException::Kind::network, e.what());
  }
}

// curlLibrary() does not throw here: a handle or list exists only after the library has opened.
struct CurlDeleter {
  void operator()(CURL* curl) const { curlLibrary().easyCleanup(curl); }
};
struct HeaderListDeleter {
  void operator()(curl_slist* list) const { curlLibrary().slistFreeAll(list); }
};

// Where the body goes while the transfer runs.
struct BodySink {
  // Used only while `fd` is negative; otherwise the body goes to the file and this stays empty.
  std::string memory;
  int fd = -1;
  std::int64_t written = 0;
  std::optional<std::int64_t> cap;
  bool overCap = false;
  int writeErrno = 0;
  const std::atomic<bool>* stop = nullptr;
};

// Returning less than `length` makes libcurl fail the transfer, with the same code for a passed
// cap as for a failed write; `overCap` and `writeErrno` tell the two apart.
std::size_t writeBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto& sink = *static_cast<BodySink*>(user);
  const std::size_t length = size * count;
  // The chunk that would pass the cap is dropped whole. With a cap of 100 and 90 bytes written, 10
  // more are accepted and 11 are not.
  if (sink.cap && sink.written + static_cast<std::int64_t>(length) > *sink.cap) {
    sink.overCap = true;
    return 0;
  }
  if (sink.fd < 0) {
    sink.memory.append(data, length);
  } else {
    std::size_t done = 0;
    // write() may take only part of the data or be interrupted by a signal, so it is repeated
    // until the whole chunk is out.
    while (done < length) {
      const ssize_t n = ::write(sink.fd, data + done, length - done);
      if (n < 0) {
        if (errno == EINTR) continue;
        sink.writeErrno = errno;
        return 0;
      }
      done += static_cast<std::size_t>(n);
    }
  }
  sink.written += static_cast<std::int64_t>(length);
  return length;
}

// A nonzero result aborts the transfer with CURLE_ABORTED_BY_CALLBACK, which kindOfFailure()
// reports as cancelled.
int checkStop(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<BodySink*>(user)->stop->load() ? 1 : 0;
}

// Whole seconds are shown as such: 30000 ms gives "30 seconds", 1500 ms gives "1500 ms".
std::string secondsText(std::chrono::milliseconds duration) {
  if (duration.count() % 1000 == 0) return std::to_string(duration.count() / 1000) + " seconds";
  return std::to_string(duration.count()) + " ms";
}

[[noreturn]] void throwFileError(const std::string& what, const std::string& path, int error) {
  throw std::filesystem::filesystem_error(what, path, std::error_code(error, std::generic_category()));
}

int openBodyFile(const std::string& path) {
  // Without O_CREAT the file must exist already; whatever it held is discarded.
  const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) throwFileError("cannot open the download file", path, errno);
  return fd;
}

// Flushes and closes the body file; the first failure is reported unless the
// transfer failed already.
int closeBodyFile(int fd) {
  int error = 0;
  if (::fsync(fd) != 0) error = errno;
  // Runs even when fsync failed, so the descriptor is released either way.
  if (::close(fd) != 0 && error == 0) error = errno;
  return error;
}

HttpException::Kind kindOfFailure(CURLcode code, const HttpRequest& request, CURL* curl) {
  switch (code) {
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_CRL_BADFILE:
      return HttpException::Kind::certificate;
    case CURLE_ABORTED_BY_CALLBACK:
      return HttpException::Kind::cancelled;
    case CURLE_OPERATION_TIMEDOUT: {
      // libcurl reports the whole-request limit and the stall limit alike.
      if (!request.stall) return HttpException::Kind::timeout;
      if (!request.timeout) return HttpException::Kind::stalled;
      curl_off_t elapsedUs = 0;
      curlLibrary().easyGetinfo(curl, CURLINFO_TOTAL_TIME_T, &elapsedUs);
      // With both limits set, the elapsed time decides. Given a limit of 30000 ms, a transfer that
      // ended after 12000000 µs counts as 12000 ms and so as stalled.
      return elapsedUs / 1000 >= request.timeout->count() ? HttpException::Kind::timeout
                                                          : HttpException::Kind::stalled;
    }
    default:
      return HttpException::Kind::network;
  }
}

std::string failureMessage(HttpException::Kind kind, CURLcode code, const char* detail, const HttpRequest& request,
                           const BodySink& sink) {
  switch (kind) {
    case HttpException::Kind::timeout:
      return "The request timed out after " + secondsText(*request.timeout) + ": " + request.url;
    case HttpException::Kind::stalled:
      return "The connection stalled: fewer than " + std::to_string(request.stall->bytesPerSecond) +
             " bytes per second for " + std::to_string(request.stall->window.count()) + " seconds: " + request.url;
    case HttpException::Kind::tooLarge:
      return "The response is larger than " + std::to_string(*sink.cap) + " bytes: " + request.url;
    case HttpException::Kind::cancelled:
      return "The request was cancelled: " + request.url;
    case HttpException::Kind::certificate:
    case HttpException::Kind::network:
      break;
  }
  // The error buffer holds the more exact text but may be empty; then the general text for the
  // code is used.
  const std::string reason = detail[0] != '\0' ? detail : curlLibrary().easyStrerror(code);
  return "HTTPS request failed: " + reason;
}

// libcurl keeps the pointers to `sink`, `headers` and `errorBuffer` without copying what they
// point at, so all three must live until the transfer has ended.
void setRequestOptions(CURL* curl, const HttpRequest& request, const HttpsClientOptions& options, BodySink& sink,
                       curl_slist* headers, char* errorBuffer) {
  // The function is variadic and converts nothing: numbers must be passed as long, hence the L
  // suffixes and the casts.
  const auto setopt = curlLibrary().easySetopt;
  setopt(curl, CURLOPT_URL, request.url.c_str());
  setopt(curl, CURLOPT_HTTPGET, 1L);
  setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
  // Redirects are followed, so they need their own limit to https; otherwise one could lead to
  // another protocol.
  setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  setopt(curl, CURLOPT_MAXREDIRS, 5L);
  setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  if (options.caFile) setopt(curl, CURLOPT_CAINFO, options.caFile->c_str());
  // Keeps libcurl from using signals, which act on the whole process and do not suit requests on
  // several threads.
  setopt(curl, CURLOPT_NOSIGNAL, 1L);
  setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
  if (headers) setopt(curl, CURLOPT_HTTPHEADER, headers);
  if (request.timeout) setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout->count()));
  if (request.stall) {
    setopt(curl, CURLOPT_LOW_SPEED_LIMIT, static_cast<long>(request.stall->bytesPerSecond));
    setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(request.stall->window.count()));
  }
  setopt(curl, CURLOPT_WRITEFUNCTION, &writeBody);
  setopt(curl, CURLOPT_WRITEDATA, &sink);
  // libcurl calls the progress function only when this is 0; without it checkStop() would never
  // run.
  setopt(curl, CURLOPT_NOPROGRESS, 0L);
  setopt(curl, CURLOPT_XFERINFOFUNCTION, &checkStop);
  setopt(curl, CURLOPT_XFERINFODATA, &sink);
}

}  // namespace

HttpResponse performHttpsGet(const HttpRequest& request, const HttpsClientOptions& options,
                             const std::atomic<bool>& stop) {
  std::unique_ptr<CURL, CurlDeleter> curl(curlForRequest().easyInit());
  if (!curl) throw HttpException(HttpException::Kind::network, "HTTPS request failed: libcurl did not start");
  std::unique_ptr<curl_slist, HeaderListDeleter> headers;
  for (const HttpHeader& header : request.headers) {
    const std::string line = header.name + ": " + header.value;
    curl_slist* extended = curlLibrary().slistAppend(headers.get(), line.c_str());
    // A failed append leaves the old list as it was, still owned by `headers`, which frees it.
    if (extended == nullptr) throw std::bad_alloc();
    // The returned head is the old list extended. Without the release, reset() would free the list
    // it has just taken over.
    headers.release();
    headers.reset(extended);
  }

  BodySink sink;
  sink.cap = request.maxBodyBytes;
  sink.stop = &stop;
  if (request.bodyFile) sink.fd = openBodyFile(*request.bodyFile);
  char errorBuffer[CURL_ERROR_SIZE] = {};
  setRequestOptions(curl.get(), request, options, sink, headers.get(), errorBuffer);

  const CURLcode code = curlLibrary().easyPerform(curl.get());
  // Closed before any check below can throw, so no outcome of the transfer leaves the descriptor
  // open.
  const int closeError = sink.fd >= 0 ? closeBodyFile(sink.fd) : 0;
  // Comes before the check of `code`, as a failed write also fails the transfer and would
  // otherwise be reported as a network error.
  if (sink.writeErrno != 0) throwFileError("cannot write the download file", *request.bodyFile, sink.writeErrno);
  if (code != CURLE_OK) {
    const auto kind = sink.overCap ? HttpException::Kind::tooLarge : kindOfFailure(code, request, curl.get());
    throw HttpException(kind, failureMessage(kind, code, errorBuffer, request, sink));
  }
  // Matters only after a successful transfer: data that could not be flushed means the file may be
  // incomplete.
  if (closeError != 0) throwFileError("cannot write the download file", *request.bodyFile, closeError);

  // An HTTP error status such as 404 also arrives here, as a normal response; callers must check
  // `status`.
  HttpResponse response;
  curlLibrary().easyGetinfo(curl.get(), CURLINFO_RESPONSE_CODE, &response.status);
  const char* contentType = nullptr;
  curlLibrary().easyGetinfo(curl.get(), CURLINFO_CONTENT_TYPE, &contentType);
  // The pointer belongs to the curl handle and is null without a Content-Type header, so the text
  // is copied while the handle lives.
  if (contentType != nullptr) response.contentType = contentType;
  response.body = std::move(sink.memory);
  response.bodyBytes = sink.written;
  return response;
}

CurlHttpsClient::CurlHttpsClient(EventLoop& loop, HttpsClientOptions options)
    : options_(std::move(options)), workers_(loop) {}

Task<HttpResponse> CurlHttpsClient::get(HttpRequest request) {
  const std::atomic<bool>* stop = &workers_.stopRequested();
  // The job owns the request and a copy of the options, but only borrows the stop flag, which must
  // outlive it.
  return workers_.run([request = std::move(request), options = options_, stop] {
    return performHttpsGet(request, options, *stop);
  });
}

}  // namespace lumenar
