#pragma once

// The library's side of the window-icon channel: asks the program to use a
// PNG file as the icon of the main window and of every window.

#include <string>

#include "platform/channel.h"

namespace lumenar {

class WindowIconClient {
 public:
  explicit WindowIconClient(BinaryMessenger& messenger);

  // Succeeds as well when nothing serves the channel, when it does not
  // implement the call and for an error reply: the icon then stays as it was.
  // Only a reply that does not decode is a failure.
  void setIcon(const std::string& path, Reply<Done> done = {});

 private:
  MethodChannel channel_;
};

}  // namespace lumenar
