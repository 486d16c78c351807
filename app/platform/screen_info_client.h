#pragma once

// The library's client of the program's screen-information plugin.

#include <optional>

#include "core/base/geometry.h"
#include "platform/channel.h"

namespace lumenar {

class ScreenInfoClient {
 public:
  explicit ScreenInfoClient(BinaryMessenger& messenger);

  // The visible area of the primary display (without panels and docks), in
  // logical pixels; none when the program knows no display. Fails with
  // PlatformException or MissingPluginException as the channel does.
  void getPrimaryDisplay(Reply<std::optional<Rect>> done);

 private:
  MethodChannel channel_;
};

}  // namespace lumenar
