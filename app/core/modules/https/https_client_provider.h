#pragma once

// The one HTTPS client of the run, shared by the module catalog, the module
// downloads and the update check. Tests fix it to a client that trusts their
// own certificate authority.

#include <memory>

#include "core/modules/https/https_client.h"
#include "core/state/container.h"

namespace lumenar {

inline constexpr auto httpsClientProvider = makeProvider<std::shared_ptr<HttpsClient>>(
    "httpsClientProvider",
    [](Ref& ref) -> std::shared_ptr<HttpsClient> { return std::make_shared<CurlHttpsClient>(ref.loop()); });

}  // namespace lumenar
