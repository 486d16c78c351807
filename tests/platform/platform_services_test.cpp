/*
 * Builds an embedding by hand, constructs PlatformServices from it and checks the arguments and
 * folders it gives back, the first-frame report and the channel handler it holds. FakeHost is the
 * shared state: the messenger's context and the embedding's host both point at it, so callbacks
 * that capture nothing can still count into it. The services live in an inner scope, which lets
 * the test read the host after they are destroyed.
 */
#include "platform/platform_services.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace lumenar {
namespace {

struct FakeHost {
  int firstFrames = 0;
  std::map<std::string, int> handlers;
};

LumenarMessenger recordingMessenger(FakeHost& host) {
  LumenarMessenger m{};
  m.context = &host;
  m.send = [](void*, const char*, const std::uint8_t*, std::size_t, LumenarReplyCallback, void*) {};
  m.respond = [](void*, LumenarResponseHandle*, const std::uint8_t*, std::size_t) {};
  m.setHandler = [](void* c, const char* channel, LumenarMessageCallback handler, void*) {
    // A handler adds one and a null handler takes one away, so 1 means set and still in place, and
    // 0 after the services are gone means the set was matched by a clear.
    static_cast<FakeHost*>(c)->handlers[channel] += handler ? 1 : -1;
  };
  return m;
}

TEST(PlatformServices, TakesTheEmbeddingAndReportsTheFirstFrameOnce) {
  FakeHost host;
  LumenarMessenger messenger = recordingMessenger(host);
  const char* argv[] = {"--flag", "file.txt", nullptr};
  LumenarEmbedding embedding{};
  embedding.structSize = sizeof embedding;
  embedding.messenger = &messenger;
  embedding.argc = 2;
  embedding.argv = argv;
  embedding.bundleDir = "/opt/lumenar";
  embedding.dataDir = "/opt/lumenar/data";
  embedding.host = &host;
  embedding.reportFirstFrame = [](void* h) { ++static_cast<FakeHost*>(h)->firstFrames; };

  {
    PlatformServices services(embedding);
    EXPECT_EQ(services.arguments(), (std::vector<std::string>{"--flag", "file.txt"}));
    EXPECT_EQ(services.bundleDir(), "/opt/lumenar");
    EXPECT_EQ(services.dataDir(), "/opt/lumenar/data");
    // The window manager listens for window events from the start.
    EXPECT_EQ(host.handlers["com.lumenar/window_manager"], 1);
    services.reportFirstFrame();
    services.reportFirstFrame();
    EXPECT_EQ(host.firstFrames, 1);
  }
  EXPECT_EQ(host.handlers["com.lumenar/window_manager"], 0);
}

}  // namespace
}  // namespace lumenar
