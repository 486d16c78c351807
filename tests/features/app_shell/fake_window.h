#pragma once

// The program's side of the window-manager, screen-information and
// decoration-layout channels, played by the test: a window with bounds and a
// maximized flag that answers the library's calls when told to, and raises
// window events.

#include <string>
#include <vector>

#include "platform/channel_names.h"
#include "platform/fake_messenger.h"
#include "platform/gtk_decoration_layout_client.h"
#include "platform/screen_info_client.h"
#include "platform/window_manager_client.h"

namespace lumenar::testing {

class FakeWindow {
 public:
  FakeWindow() : windowManager(messenger), screenInfo(messenger), decorationLayout(messenger) {}

  FakeMessenger messenger;
  WindowManagerClient windowManager;
  ScreenInfoClient screenInfo;
  GtkDecorationLayoutClient decorationLayout;

  Rect bounds{100, 80, 1280, 720};
  bool maximized = false;
  bool minimized = false;
  // The desktop's decoration layout; none answers "getLayout" as not
  // implemented.
  std::optional<std::string> layout;
  // None: the display is unknown; answered as null.
  std::optional<Rect> display = Rect{0, 0, 1920, 1040};
  bool screenInfoFails = false;
  // Every call answered, "method" or "method(argument)" (the decoration
  // layout's calls and its events channel's too).
  std::vector<std::string> log;

  // Answers every call sent so far, and those that the answers send in turn.
  void answerAll() {
    while (!messenger.sent.empty()) answerOne();
  }

  void answerOne() {
    const FakeMessenger::Sent& next = messenger.sent.front();
    const MethodCall call = next.call();
    std::string entry = call.method;
    if (const std::string* text = call.argument.stringValue()) entry += "(" + *text + ")";
    if (call.method == "setBounds") {
      const CodecMap& m = *call.argument.mapValue();
      bounds = Rect{*m.find("x")->numberValue(), *m.find("y")->numberValue(), *m.find("width")->numberValue(),
                    *m.find("height")->numberValue()};
      entry += "(" + describe(bounds) + ")";
    }
    log.push_back(entry);
    if (call.method == "getBounds") {
      messenger.reply(MethodResponse::success(boundsValue()));
    } else if (call.method == "isMaximized") {
      messenger.reply(MethodResponse::success(maximized));
    } else if (call.method == "isMinimized") {
      messenger.reply(MethodResponse::success(minimized));
    } else if (call.method == "maximize" || call.method == "unmaximize") {
      maximized = call.method == "maximize";
      messenger.reply(MethodResponse::success());
    } else if (call.method == "minimize" || call.method == "restore") {
      minimized = call.method == "minimize";
      messenger.reply(MethodResponse::success());
    } else if (call.method == "getLayout") {
      messenger.reply(layout ? MethodResponse::success(*layout) : MethodResponse::notImplemented());
    } else if (call.method == "getPrimaryDisplay") {
      if (screenInfoFails) {
        messenger.reply(MethodResponse::error("no_display", "gone"));
      } else if (!display) {
        messenger.reply(MethodResponse::success());
      } else {
        messenger.reply(MethodResponse::success(CodecMap{{"visibleX", display->x},
                                                         {"visibleY", display->y},
                                                         {"visibleWidth", display->width},
                                                         {"visibleHeight", display->height}}));
      }
    } else {
      messenger.reply(MethodResponse::success());
    }
  }

  // The window raises an event with its current bounds and state.
  void raise(const std::string& name) {
    CodecMap payload = *boundsValue().mapValue();
    payload.set("eventName", CodecValue(name));
    messenger.deliverCall(kWindowManagerChannel, MethodCall{"onEvent", std::move(payload)});
  }

  static std::string describe(const Rect& b) {
    auto n = [](double v) { return std::to_string(static_cast<long long>(v)); };
    return n(b.x) + "," + n(b.y) + "," + n(b.width) + "x" + n(b.height);
  }

 private:
  CodecValue boundsValue() const {
    return CodecMap{{"x", bounds.x}, {"y", bounds.y}, {"width", bounds.width}, {"height", bounds.height},
                    {"maximized", maximized}};
  }
};

}  // namespace lumenar::testing
