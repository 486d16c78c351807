#pragma once

// The library's client of the program's screen-information plugin.

#include <optional>

#include "platform/channel.h"

namespace lumenar {

// The visible area of the primary display (without panels and docks), in
// logical pixels.
struct PrimaryDisplay {
  double visibleX = 0;
  double visibleY = 0;
  double visibleWidth = 0;
  double visibleHeight = 0;

  bool operator==(const PrimaryDisplay&) const = default;
};

class ScreenInfoClient {
 public:
  explicit ScreenInfoClient(BinaryMessenger& messenger);

  // None when the program knows no display. Fails with PlatformException or
  // MissingPluginException as the channel does.
  void getPrimaryDisplay(Reply<std::optional<PrimaryDisplay>> done);

 private:
  MethodChannel channel_;
};

}  // namespace lumenar
