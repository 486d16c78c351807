#pragma once

// What the program hands the library at its entry, in C++ form: the
// messenger, the clients of the plugins and channels, the arguments and the
// bundle's paths. One per process, made by the entry point and kept until the
// process ends (the program keeps the messenger alive that long too).

#include <memory>
#include <string>
#include <vector>

#include "platform/app_lifecycle_client.h"
#include "platform/channel.h"
#include "platform/gtk_decoration_layout_client.h"
#include "platform/lumenar_embedding.h"
#include "platform/screen_info_client.h"
#include "platform/url_launcher_client.h"
#include "platform/window_icon_client.h"
#include "platform/window_manager_client.h"

namespace lumenar {

class PlatformServices {
 public:
  explicit PlatformServices(const LumenarEmbedding& embedding);
  PlatformServices(const PlatformServices&) = delete;
  PlatformServices& operator=(const PlatformServices&) = delete;

  BinaryMessenger& messenger() { return messenger_; }
  WindowManagerClient& windowManager() { return windowManager_; }
  ScreenInfoClient& screenInfo() { return screenInfo_; }
  UrlLauncherClient& urlLauncher() { return urlLauncher_; }
  GtkDecorationLayoutClient& decorationLayout() { return decorationLayout_; }
  WindowIconClient& windowIcon() { return windowIcon_; }
  AppLifecycleClient& appLifecycle() { return appLifecycle_; }

  // The command-line arguments after the program's name.
  const std::vector<std::string>& arguments() const { return arguments_; }
  const std::string& bundleDir() const { return bundleDir_; }
  const std::string& dataDir() const { return dataDir_; }

  // Tells the program that the first root widget is in the view, so that it
  // shows the window. Call it from the main loop after that widget is in
  // place; later calls do nothing.
  void reportFirstFrame();

 private:
  EmbeddingMessenger messenger_;
  WindowManagerClient windowManager_;
  ScreenInfoClient screenInfo_;
  UrlLauncherClient urlLauncher_;
  GtkDecorationLayoutClient decorationLayout_;
  WindowIconClient windowIcon_;
  AppLifecycleClient appLifecycle_;
  std::vector<std::string> arguments_;
  std::string bundleDir_;
  std::string dataDir_;
  void* host_;
  void (*reportFirstFrame_)(void* host);
  bool firstFrameReported_ = false;
};

}  // namespace lumenar
