/*
 * Sends the relaunch request over a method channel and reduces the reply to done or failed.
 */
#include "platform/app_lifecycle_client.h"

#include "platform/channel_names.h"

namespace lumenar {

AppLifecycleClient::AppLifecycleClient(BinaryMessenger& messenger) : channel_(messenger, kAppLifecycleChannel) {}

void AppLifecycleClient::relaunch(Reply<Done> done) {
  channel_.invoke("relaunch", CodecValue(), [done = std::move(done)](CallOutcome<CodecValue> outcome) {
    // Without a callback the request is still sent; its outcome is dropped.
    if (!done) return;
    if (!outcome.ok()) {
      done(CallOutcome<Done>::failure(outcome.failure()));
      return;
    }
    done(Done{});
  });
}

}  // namespace lumenar
