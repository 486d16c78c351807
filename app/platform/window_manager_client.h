#pragma once

// The library's client of the program's window-manager plugin: everything the
// library does to the main window goes through here. Bounds are in logical
// pixels: the window's position and its size without decorations.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/geometry.h"
#include "core/base/listener_list.h"
#include "core/base/subscription.h"
#include "platform/channel.h"

namespace lumenar {

enum class TitleBarStyle { normal, hidden };

enum class WindowEdge { top, bottom, left, right, topLeft, topRight, bottomLeft, bottomRight };

enum class WindowEventKind {
  moved,       // a move has ended
  resize,      // during a resize
  resized,     // a resize has ended
  maximize,
  unmaximize,
  close,       // the window is about to close
};

struct WindowEvent {
  WindowEventKind kind = WindowEventKind::moved;
  // The window's bounds and maximized state when the event was raised.
  Rect bounds;
  bool maximized = false;

  bool operator==(const WindowEvent&) const = default;
};

// The names used on the wire ("moved", "topLeft", ...).
std::string_view windowEventKindName(WindowEventKind kind);
std::optional<WindowEventKind> windowEventKindFromName(std::string_view name);
std::string_view windowEdgeName(WindowEdge edge);

class WindowManagerClient {
 public:
  using Listener = std::function<void(const WindowEvent&)>;

  explicit WindowManagerClient(BinaryMessenger& messenger);
  ~WindowManagerClient();
  WindowManagerClient(const WindowManagerClient&) = delete;
  WindowManagerClient& operator=(const WindowManagerClient&) = delete;

  // Every call fails with PlatformException for an error reply and with
  // MissingPluginException when the program does not serve it.
  void setTitleBarStyle(TitleBarStyle style, Reply<Done> done = {});
  void getBounds(Reply<Rect> done);
  void setBounds(const Rect& bounds, Reply<Done> done = {});
  void isMaximized(Reply<bool> done);
  void isMinimized(Reply<bool> done);
  void maximize(Reply<Done> done = {});
  void unmaximize(Reply<Done> done = {});
  void minimize(Reply<Done> done = {});
  // Brings a minimized window back.
  void restore(Reply<Done> done = {});
  // Closes the window as the user would: listeners first get the close event.
  void close(Reply<Done> done = {});
  // Held by the program until the library has reported its first frame.
  void show(Reply<Done> done = {});
  void focus(Reply<Done> done = {});
  void setTitle(const std::string& title, Reply<Done> done = {});
  // Drag-to-move, drag-to-resize and the window menu act on the pointer press
  // that is still held; without one they do nothing. Call them from the
  // handler of that press.
  void startDragging(Reply<Done> done = {});
  void startResizing(WindowEdge edge, Reply<Done> done = {});
  void popUpWindowMenu(Reply<Done> done = {});

  // The window's events, for as long as the subscription lives. Listeners
  // run in the order they were added; one that throws does not keep the
  // others from running. The close event is handled synchronously: the
  // program closes the window only after every listener has returned, so a
  // listener can save what is pending.
  Subscription listen(Listener listener);

 private:
  void call(const char* method, CodecValue argument, Reply<Done> done);
  void onEvent(const MethodCall& call, MethodResultSink result);

  MethodChannel channel_;
  ListenerList<const WindowEvent&> listeners_;
};

}  // namespace lumenar
