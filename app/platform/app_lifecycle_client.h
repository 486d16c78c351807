#pragma once

// The library's client of the program's lifecycle channel.

#include "platform/channel.h"

namespace lumenar {

class AppLifecycleClient {
 public:
  explicit AppLifecycleClient(BinaryMessenger& messenger);
  virtual ~AppLifecycleClient() = default;

  // Asks the program to start its own executable again, detached, and to
  // end with status 0 once it has released the single instance, so that the
  // new process becomes the running program. Completes when the new process
  // has started (this one then ends soon after); fails with
  // PlatformException when it could not be started, and this process goes
  // on.
  virtual void relaunch(Reply<Done> done);

 private:
  MethodChannel channel_;
};

}  // namespace lumenar
