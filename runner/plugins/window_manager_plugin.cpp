/*
 * Turns method calls on one channel into actions on the native window, and the window's own
 * reports into "onEvent" messages going back. The constructor installs handleCall as the channel's
 * handler and takes a first snapshot of bounds and maximized state; onConfigure and onStateChanged
 * compare the window with that snapshot to decide what to send. Events pass through sendEvent,
 * which adds the current bounds. Early show and focus requests are kept as flags until
 * onFirstFrame, and a close request destroys the window only when the reply callback of its event
 * runs.
 */
#include "plugins/window_manager_plugin.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/channel_names.h"

namespace lumenar {

namespace {

constexpr std::array<std::pair<std::string_view, ResizeEdge>, 8> kEdges{{
    {"top", ResizeEdge::top},
    {"bottom", ResizeEdge::bottom},
    {"left", ResizeEdge::left},
    {"right", ResizeEdge::right},
    {"topLeft", ResizeEdge::topLeft},
    {"topRight", ResizeEdge::topRight},
    {"bottomLeft", ResizeEdge::bottomLeft},
    {"bottomRight", ResizeEdge::bottomRight},
}};

MethodResponse badArguments(const std::string& message) { return MethodResponse::error("bad_arguments", message); }

// Gives nothing unless the value is a map with four finite numbers and a size of at least 1 x 1.
// The position may be negative: x -50 passes, while a width of 0.5 fails.
std::optional<Rect> rectFromValue(const CodecValue& value) {
  const CodecMap* map = value.mapValue();
  if (!map) return std::nullopt;
  auto number = [map](std::string_view key) -> std::optional<double> {
    const CodecValue* v = map->find(key);
    std::optional<double> d = v ? v->numberValue() : std::nullopt;
    // NaN has to be stopped here: NaN < 1 is false, so the size test below would let it through.
    if (d && !std::isfinite(*d)) return std::nullopt;
    return d;
  };
  auto x = number("x");
  auto y = number("y");
  auto width = number("width");
  auto height = number("height");
  if (!x || !y || !width || !height || *width < 1 || *height < 1) return std::nullopt;
  return Rect{*x, *y, *width, *height};
}

}  // namespace

WindowManagerPlugin::WindowManagerPlugin(HostMessenger& messenger, NativeWindow& window)
    : messenger_(messenger), window_(window), lastBounds_(window.bounds()), lastMaximized_(window.isMaximized()) {
  setMethodHandler(messenger_, kWindowManagerChannel, [this](const MethodCall& call) { return handleCall(call); });
}

WindowManagerPlugin::~WindowManagerPlugin() {
  // The installed handler captured this, so it is replaced by an empty one before the plugin's
  // members go.
  messenger_.setHandler(kWindowManagerChannel, {});
}

MethodResponse WindowManagerPlugin::handleCall(const MethodCall& call) {
  const std::string& m = call.method;
  if (m == "setTitleBarStyle") {
    const std::string* style = call.argument.stringValue();
    if (!style || (*style != "normal" && *style != "hidden")) {
      return badArguments("setTitleBarStyle takes \"normal\" or \"hidden\"");
    }
    window_.setTitleBarVisible(*style == "normal");
    return MethodResponse::success();
  }
  // The reply is the map that events are built from, so it holds "maximized" besides the four
  // numbers.
  if (m == "getBounds") return MethodResponse::success(boundsValue());
  if (m == "setBounds") {
    std::optional<Rect> rect = rectFromValue(call.argument);
    if (!rect) return badArguments("setBounds takes a map of x, y, width and height, with a size of at least 1 x 1");
    window_.setBounds(*rect);
    return MethodResponse::success();
  }
  if (m == "isMaximized") return MethodResponse::success(window_.isMaximized());
  if (m == "isMinimized") return MethodResponse::success(window_.isMinimized());
  if (m == "maximize") {
    window_.maximize();
  } else if (m == "unmaximize") {
    window_.unmaximize();
  } else if (m == "minimize") {
    window_.minimize();
  } else if (m == "restore") {
    window_.restore();
  } else if (m == "close") {
    // Takes the same path as a close by the user, so the library still gets its "close" event
    // before the window goes.
    onCloseRequest();
  } else if (m == "show") {
    // Before the first frame the request is only noted, yet the call is answered with success at
    // once.
    if (firstFrame_) {
      window_.show();
    } else {
      pendingShow_ = true;
    }
  } else if (m == "focus") {
    if (firstFrame_) {
      window_.focus();
    } else {
      pendingFocus_ = true;
    }
  } else if (m == "setTitle") {
    const std::string* title = call.argument.stringValue();
    if (!title) return badArguments("setTitle takes a string");
    window_.setTitle(*title);
  } else if (m == "startDragging") {
    window_.beginMoveDrag();
  } else if (m == "startResizing") {
    const std::string* name = call.argument.stringValue();
    // A missing or non-string argument ends up at kEdges.end() just like an unknown name, so one
    // test below covers both. The match is exact: "topleft" is refused.
    const auto* edge = name ? std::find_if(kEdges.begin(), kEdges.end(), [name](const auto& e) { return e.first == *name; })
                            : kEdges.end();
    if (edge == kEdges.end()) return badArguments("startResizing takes an edge such as \"bottomRight\"");
    window_.beginResizeDrag(edge->second);
  } else if (m == "popUpWindowMenu") {
    window_.showWindowMenu();
  } else {
    return MethodResponse::notImplemented();
  }
  return MethodResponse::success();
}

// Size takes precedence over position. Going from 0, 0, 800 x 600 to 10, 0, 790 x 600 is a drag of
// the left edge: it sends "resize" and sets only resizing_. A pure move sends nothing until it
// settles, and a report without a change does nothing.
void WindowManagerPlugin::onConfigure() {
  Rect bounds = window_.bounds();
  bool sizeChanged = bounds.width != lastBounds_.width || bounds.height != lastBounds_.height;
  bool positionChanged = bounds.x != lastBounds_.x || bounds.y != lastBounds_.y;
  lastBounds_ = bounds;
  if (sizeChanged) {
    resizing_ = true;
    sendEvent("resize");
  } else if (positionChanged) {
    moving_ = true;
  }
}

void WindowManagerPlugin::onMotionSettled() {
  // A resize from the left or top edge moves the window too; its end is one
  // resized event.
  if (resizing_) {
    sendEvent("resized");
  } else if (moving_) {
    sendEvent("moved");
  }
  // Both flags may have been set since the last pause, so both are cleared; a leftover moving_
  // would send a false "moved" after a later pause.
  resizing_ = false;
  moving_ = false;
}

void WindowManagerPlugin::onStateChanged() {
  bool maximized = window_.isMaximized();
  // A change of the minimized state alone ends here without an event.
  if (maximized == lastMaximized_) return;
  lastMaximized_ = maximized;
  sendEvent(maximized ? "maximize" : "unmaximize");
}

bool WindowManagerPlugin::onCloseRequest() {
  // closing_ is not reset, so repeated requests while the answer is pending send no second "close"
  // event.
  if (closing_) return true;
  closing_ = true;
  // Whatever the answer, even none (no listener), the window then goes.
  sendEvent("close", [alive = std::weak_ptr<bool>(alive_), this](std::optional<MethodResponse>) {
    // lock() fails once the plugin and its alive_ are destroyed, and window_ is then not reached
    // through a dangling this.
    if (alive.lock()) window_.destroy();
  });
  return true;
}

void WindowManagerPlugin::onFirstFrame() {
  firstFrame_ = true;
  // The exchange clears each flag as it is read, so another call does not repeat the request.
  // Showing comes before focusing.
  if (std::exchange(pendingShow_, false)) window_.show();
  if (std::exchange(pendingFocus_, false)) window_.focus();
}

CodecValue WindowManagerPlugin::boundsValue() const {
  Rect b = window_.bounds();
  return CodecMap{{"x", b.x}, {"y", b.y}, {"width", b.width}, {"height", b.height}, {"maximized", window_.isMaximized()}};
}

void WindowManagerPlugin::sendEvent(const char* name, std::function<void(std::optional<MethodResponse>)> onReply) {
  // boundsValue() builds a map, so the pointer is not null here. The map is copied while the
  // temporary that owns it still lives.
  CodecMap payload = *boundsValue().mapValue();
  payload.set("eventName", CodecValue(name));
  invokeLibraryMethod(messenger_, kWindowManagerChannel, MethodCall{"onEvent", std::move(payload)}, std::move(onReply));
}

}  // namespace lumenar
