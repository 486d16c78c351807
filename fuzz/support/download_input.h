#pragma once

// The input of the download-server harnesses as a response of the server:
// status 200, the first byte choosing the Content-Type (and with it the
// charset the body is read in), the rest the body.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/modules/https/https_client.h"

namespace lumenar {

// None for an empty input.
std::optional<HttpResponse> fuzzDownloadResponse(const std::uint8_t* data, std::size_t size);

}  // namespace lumenar
