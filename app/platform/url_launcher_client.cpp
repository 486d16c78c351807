/*
 * Sends an address over a method channel and gives the caller the bool that comes back, or the
 * failure.
 */
#include "platform/url_launcher_client.h"

#include "platform/channel_names.h"

namespace lumenar {

UrlLauncherClient::UrlLauncherClient(BinaryMessenger& messenger) : channel_(messenger, kUrlLauncherChannel) {}

void UrlLauncherClient::launch(const std::string& url, Reply<bool> done) {
  channel_.invoke("launch", CodecValue(url), [done = std::move(done)](CallOutcome<CodecValue> outcome) {
    if (!done) return;
    if (!outcome.ok()) {
      done(CallOutcome<bool>::failure(outcome.failure()));
      return;
    }
    auto launched = outcome.value().boolValue();
    // This tests whether a bool came back, not what it says: a reply of false gets past it and is
    // delivered as a successful false.
    if (!launched) {
      done(CallOutcome<bool>::failure(std::make_exception_ptr(
          PlatformException("unexpected_reply", "launch answered something other than a bool"))));
      return;
    }
    done(*launched);
  });
}

}  // namespace lumenar
