/*
 * Sends a file path over a method channel and reports whether a response came back.
 */
#include "platform/window_icon_client.h"

#include "platform/channel_names.h"

namespace lumenar {

WindowIconClient::WindowIconClient(BinaryMessenger& messenger) : channel_(messenger, kWindowIconChannel) {}

void WindowIconClient::setIcon(const std::string& path, Reply<Done> done) {
  // The outcome holds the whole MethodResponse, so ok() is true for an error response too.
  channel_.invokeMethod("setIcon", CodecValue(path), [done = std::move(done)](CallOutcome<MethodResponse> outcome) {
    if (!done) return;
    if (outcome.ok()) {
      done(Done{});
    } else {
      done(CallOutcome<Done>::failure(outcome.failure()));
    }
  });
}

}  // namespace lumenar
