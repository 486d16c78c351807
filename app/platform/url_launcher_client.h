#pragma once

// The library's client of the program's URL launcher: opens http, https,
// mailto and file addresses (a file address of a folder opens the file
// manager) with the desktop's default handler.

#include <string>

#include "platform/channel.h"

namespace lumenar {

class UrlLauncherClient {
 public:
  explicit UrlLauncherClient(BinaryMessenger& messenger);

  // True when a handler was started, false when none could be. An address of
  // another scheme, or a malformed one, fails with PlatformException code
  // "unsupported_url" and nothing is started.
  void launch(const std::string& url, Reply<bool> done);

 private:
  MethodChannel channel_;
};

}  // namespace lumenar
