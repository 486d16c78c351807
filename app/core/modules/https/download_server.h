#pragma once

// The download server of modules and release manifests. Its host is a build
// setting (the CMake cache variable LUMENAR_DOWNLOAD_HOST); the clients take
// their URLs from here unless a caller gives others (tests give a local
// server's).

#include <string>
#include <string_view>

namespace lumenar {

std::string_view downloadServerHost();

// "https://", the host, then `path` (which starts with "/").
std::string downloadServerUrl(std::string_view path);

}  // namespace lumenar
