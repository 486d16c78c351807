/*
 * Builds download URLs from the host fixed at build time, with https as the scheme.
 */
#include "core/modules/https/download_server.h"

#ifndef LUMENAR_DOWNLOAD_HOST
#error "LUMENAR_DOWNLOAD_HOST names the download server's host; the build defines it."
#endif

namespace lumenar {

std::string_view downloadServerHost() { return LUMENAR_DOWNLOAD_HOST; }

std::string downloadServerUrl(std::string_view path) {
  // Joined as given: without its leading "/", a path would run into the host name.
  return "https://" + std::string(downloadServerHost()) + std::string(path);
}

}  // namespace lumenar
