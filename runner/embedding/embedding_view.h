#pragma once

// The view in which the application library runs: a GtkOverlay that the
// library fills with its root widget, the messenger between program and
// library, the plugins registered for this view, and the first-frame
// notification after which the window may be shown.
//
// GTK 3 draws nothing before a window is mapped, so the first frame is the
// moment the library has put its first root widget into the view; it reports
// that moment itself.

#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "embedding/app_library.h"
#include "embedding/embedding_project.h"
#include "embedding/host_messenger.h"

namespace lumenar {

// A native plugin, owned by the view and dropped with the view's widget.
class Plugin {
 public:
  virtual ~Plugin() = default;
};

class EmbeddingView;

// What a plugin gets when it registers.
class PluginRegistrar {
 public:
  PluginRegistrar(std::string pluginName, EmbeddingView& view) : pluginName_(std::move(pluginName)), view_(view) {}

  const std::string& pluginName() const { return pluginName_; }
  EmbeddingView& view() const { return view_; }
  HostMessenger& messenger() const;
  // The top-level window that holds the view, or nullptr before it is added.
  GtkWindow* window() const;
  void addPlugin(std::unique_ptr<Plugin> plugin) const;

 private:
  std::string pluginName_;
  EmbeddingView& view_;
};

class EmbeddingView {
 public:
  explicit EmbeddingView(EmbeddingProject project);
  EmbeddingView(const EmbeddingView&) = delete;
  EmbeddingView& operator=(const EmbeddingView&) = delete;

  // The overlay; nullptr once it has been destroyed.
  GtkWidget* widget() const { return overlay_; }
  HostMessenger& messenger() { return messenger_; }
  const EmbeddingProject& project() const { return project_; }

  // Called once, from the main loop, after the library has reported its first
  // frame, in the order added; at once when that has happened already.
  void onFirstFrame(std::function<void()> callback);
  bool firstFrameReported() const { return firstFrame_; }

  PluginRegistrar registrarForPlugin(std::string pluginName) { return PluginRegistrar(std::move(pluginName), *this); }
  void addPlugin(std::unique_ptr<Plugin> plugin) { plugins_.push_back(std::move(plugin)); }

  // Calls the entry point of the library, loaded beforehand from the
  // project's library path. Empty on success; otherwise the reason, for the
  // user (why the library did not load, when it did not).
  std::string run(const AppLibrary& library);

 private:
  static void reportFirstFrame(void* host);
  void deliverFirstFrame();
  void onDestroyed();

  EmbeddingProject project_;
  GtkWidget* overlay_ = nullptr;
  HostMessenger messenger_;
  std::vector<std::unique_ptr<Plugin>> plugins_;
  std::vector<std::function<void()>> firstFrameCallbacks_;
  bool firstFrameRequested_ = false;
  bool firstFrame_ = false;
  std::vector<const char*> argv_;
  LumenarEmbedding embedding_{};
};

}  // namespace lumenar
