#include "download_input.h"

#include <array>

namespace lumenar {

namespace {

// What servers send: JSON with and without a charset, and types that read as
// Latin-1 or strict US-ASCII.
constexpr std::array<const char*, 6> kContentTypes = {
    "application/json", "application/json; charset=utf-8", "text/plain", "application/json; charset=us-ascii",
    "application/json; charset=iso-8859-1", ""};

}  // namespace

std::optional<HttpResponse> fuzzDownloadResponse(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return std::nullopt;
  HttpResponse response;
  response.status = 200;
  response.contentType = kContentTypes[data[0] % kContentTypes.size()];
  response.body.assign(reinterpret_cast<const char*>(data + 1), size - 1);
  response.bodyBytes = static_cast<std::int64_t>(response.body.size());
  return response;
}

}  // namespace lumenar
