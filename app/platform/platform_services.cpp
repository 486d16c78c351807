/*
 * Builds the channel clients on one shared messenger, copies the embedding's strings, and passes
 * the first-frame report on to the program once.
 */
#include "platform/platform_services.h"

namespace lumenar {

namespace {

std::string text(const char* s) { return s ? std::string(s) : std::string(); }

}  // namespace

PlatformServices::PlatformServices(const LumenarEmbedding& embedding)
    : messenger_(*embedding.messenger),
      windowManager_(messenger_),
      screenInfo_(messenger_),
      urlLauncher_(messenger_),
      decorationLayout_(messenger_),
      windowIcon_(messenger_),
      appLifecycle_(messenger_),
      bundleDir_(text(embedding.bundleDir)),
      dataDir_(text(embedding.dataDir)),
      host_(embedding.host),
      reportFirstFrame_(embedding.reportFirstFrame) {
  // Stops at argc or at the first null entry, whichever comes first.
  for (int i = 0; i < embedding.argc && embedding.argv && embedding.argv[i]; ++i) arguments_.emplace_back(embedding.argv[i]);
}

void PlatformServices::reportFirstFrame() {
  if (firstFrameReported_) return;
  // Set before the call, so a nested call from the callback returns at once.
  firstFrameReported_ = true;
  if (reportFirstFrame_) reportFirstFrame_(host_);
}

}  // namespace lumenar
