/*
 * Builds the overlay widget and the C struct that the application library's entry point receives,
 * runs that entry point, and passes the first-frame report on to the program. The struct holds raw
 * pointers into the view's own members, so the view must outlive the library's use of it. The
 * report goes through two flags, one for requested and one for delivered, with an idle callback of
 * the main loop between them.
 */
#include "embedding/embedding_view.h"

#include "embedding/app_library.h"

namespace lumenar {

HostMessenger& PluginRegistrar::messenger() const { return view_.messenger(); }

GtkWindow* PluginRegistrar::window() const {
  GtkWidget* widget = view_.widget();
  if (!widget) return nullptr;
  // Without a window this yields the topmost ancestor or the widget itself, hence the type check.
  GtkWidget* top = gtk_widget_get_toplevel(widget);
  return GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr;
}

void PluginRegistrar::addPlugin(std::unique_ptr<Plugin> plugin) const { view_.addPlugin(std::move(plugin)); }

EmbeddingView::EmbeddingView(EmbeddingProject project) : project_(std::move(project)), overlay_(gtk_overlay_new()) {
  // The background until the library's root widget draws over it.
  g_signal_connect(overlay_, "draw", G_CALLBACK(+[](GtkWidget*, cairo_t* cr, gpointer) -> gboolean {
                     cairo_set_source_rgb(cr, 0, 0, 0);
                     cairo_paint(cr);
                     // FALSE lets GTK go on and draw the overlay's children over the black.
                     return FALSE;
                   }),
                   nullptr);
  g_signal_connect(overlay_, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer self) {
                     static_cast<EmbeddingView*>(self)->onDestroyed();
                   }),
                   this);

  // These pointers refer to the strings in project_.arguments, which must not change afterwards.
  // The closing null is not counted: two arguments give argc 2 and three entries in argv_.
  for (const std::string& argument : project_.arguments) argv_.push_back(argument.c_str());
  argv_.push_back(nullptr);
  embedding_.structSize = sizeof(LumenarEmbedding);
  embedding_.view = overlay_;
  embedding_.messenger = messenger_.abi();
  embedding_.argc = static_cast<int>(project_.arguments.size());
  embedding_.argv = argv_.data();
  embedding_.bundleDir = project_.bundleDir.c_str();
  embedding_.libraryPath = project_.libraryPath.c_str();
  embedding_.dataDir = project_.dataDir.c_str();
  embedding_.host = this;
  embedding_.reportFirstFrame = &EmbeddingView::reportFirstFrame;
}

void EmbeddingView::onFirstFrame(std::function<void()> callback) {
  if (firstFrame_) {
    callback();
    return;
  }
  firstFrameCallbacks_.push_back(std::move(callback));
}

std::string EmbeddingView::run(const AppLibrary& library) {
  if (!library.entry) return library.error;
  int status = library.entry(&embedding_);
  if (status != 0) return "The application library could not start (status " + std::to_string(status) + ").";
  return {};
}

void EmbeddingView::reportFirstFrame(void* host) {
  auto* self = static_cast<EmbeddingView*>(host);
  // Set at the request, not at delivery, so that a second report cannot queue a second idle
  // callback.
  if (self->firstFrameRequested_) return;
  self->firstFrameRequested_ = true;
  // Deferred, so that a report made inside the entry point still shows the
  // window only after the program has finished setting it up.
  g_idle_add_full(
      G_PRIORITY_DEFAULT_IDLE,
      [](gpointer view) -> gboolean {
        static_cast<EmbeddingView*>(view)->deliverFirstFrame();
        return G_SOURCE_REMOVE;
      },
      self, nullptr);
}

void EmbeddingView::deliverFirstFrame() {
  if (!overlay_) return;
  firstFrame_ = true;
  // Moved out first, so that a callback that destroys the widget clears the member, not the list
  // being walked.
  auto callbacks = std::move(firstFrameCallbacks_);
  firstFrameCallbacks_.clear();
  for (auto& callback : callbacks) callback();
}

void EmbeddingView::onDestroyed() {
  // Cleared before the plugins go, so that their destructors get nullptr for the widget and the
  // window.
  overlay_ = nullptr;
  // Plugins act on the window that is going away; later calls of the
  // library find no handler.
  plugins_.clear();
  firstFrameCallbacks_.clear();
}

}  // namespace lumenar
