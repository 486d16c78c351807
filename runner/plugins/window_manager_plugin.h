#pragma once

// The window-manager plugin: the library's only way to act on the main window
// and to hear what happens to it, on the channel "com.lumenar/window_manager".
//
// Calls from the library (argument, reply):
//   setTitleBarStyle  "normal" | "hidden"                      null
//   getBounds         null        {x, y, width, height}
//   setBounds         {x, y, width, height}                    null
//   isMaximized, isMinimized                                   bool
//   maximize, unmaximize, minimize, restore, close, show, focus null
//   setTitle          string                                   null
//   startDragging, popUpWindowMenu                             null
//   startResizing     "top" | "bottom" | "left" | "right" | "topLeft" |
//                     "topRight" | "bottomLeft" | "bottomRight" null
// Bad arguments get the error "bad_arguments"; other methods are not
// implemented.
//
// Events to the library: the method "onEvent" with {eventName, x, y, width,
// height, maximized}; eventName is "resize" (during a resize), "resized" and
// "moved" (a short pause after the last change of size or position), "maximize",
// "unmaximize", or "close". The window closes once the library has answered the
// close event, so that the library can finish what is pending first.
//
// show and focus wait for the library's first frame, so that no empty window
// ever appears.

#include <memory>

#include "embedding/host_messenger.h"
#include "plugins/native_window.h"

namespace lumenar {

class WindowManagerPlugin {
 public:
  WindowManagerPlugin(HostMessenger& messenger, NativeWindow& window);
  ~WindowManagerPlugin();
  WindowManagerPlugin(const WindowManagerPlugin&) = delete;
  WindowManagerPlugin& operator=(const WindowManagerPlugin&) = delete;

  MethodResponse handleCall(const MethodCall& call);

  // What the window reports.
  // Its position or size may have changed.
  void onConfigure();
  // No configure for a short while: a move or resize has ended.
  void onMotionSettled();
  // Its maximized or minimized state may have changed.
  void onStateChanged();
  // The user (or the library) asks to close it. True: the plugin closes the
  // window itself once the library has handled the close event.
  bool onCloseRequest();
  void onFirstFrame();

 private:
  void sendEvent(const char* name, std::function<void(std::optional<MethodResponse>)> onReply = {});
  CodecValue boundsValue() const;

  HostMessenger& messenger_;
  NativeWindow& window_;
  Rect lastBounds_;
  bool lastMaximized_ = false;
  bool moving_ = false;
  bool resizing_ = false;
  bool firstFrame_ = false;
  bool pendingShow_ = false;
  bool pendingFocus_ = false;
  bool closing_ = false;
  // Replies may come after the plugin is gone; they hold this weakly.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace lumenar
