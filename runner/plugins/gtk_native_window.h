#pragma once

// The main window as the window-manager plugin sees it, on GTK 3, and the
// registration of that plugin with the view.

#include <gtk/gtk.h>

#include <functional>

#include "embedding/embedding_view.h"
#include "plugins/native_window.h"

namespace lumenar {

// How long after the last configure event a move or resize counts as ended.
inline constexpr unsigned kMotionSettleMs = 200;

struct NativeWindowSignals {
  std::function<void()> configured;
  std::function<void()> settled;
  std::function<void()> stateChanged;
  // True: the close is taken over.
  std::function<bool()> closeRequested;
};

class GtkNativeWindow final : public NativeWindow {
 public:
  explicit GtkNativeWindow(GtkWindow* window);
  ~GtkNativeWindow() override;
  GtkNativeWindow(const GtkNativeWindow&) = delete;
  GtkNativeWindow& operator=(const GtkNativeWindow&) = delete;

  void connect(NativeWindowSignals signals) { signals_ = std::move(signals); }

  Rect bounds() const override;
  void setBounds(const Rect& bounds) override;
  bool isMaximized() const override;
  bool isMinimized() const override;
  void maximize() override;
  void unmaximize() override;
  void minimize() override;
  void restore() override;
  void show() override;
  void focus() override;
  void destroy() override;
  void setTitle(const std::string& title) override;
  void setTitleBarVisible(bool visible) override;
  bool beginMoveDrag() override;
  bool beginResizeDrag(ResizeEdge edge) override;
  bool showWindowMenu() override;

 private:
  static gboolean onConfigure(GtkWidget*, GdkEvent*, gpointer self);
  static gboolean onWindowState(GtkWidget*, GdkEventWindowState* event, gpointer self);
  static gboolean onDelete(GtkWidget*, GdkEvent*, gpointer self);
  static void onGdkEvent(GdkEvent* event, gpointer self);
  void forgetPress();
  void restartSettleTimer();

  GtkWindow* window_;
  NativeWindowSignals signals_;
  std::vector<gulong> handlers_;
  GdkEvent* press_ = nullptr;  // the pointer press still held
  GdkWindowState state_ = GdkWindowState(0);
  unsigned settleTimer_ = 0;
};

void window_manager_plugin_register_with_registrar(const PluginRegistrar& registrar);

}  // namespace lumenar
