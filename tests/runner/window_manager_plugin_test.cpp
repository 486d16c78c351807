/*
 * Drives WindowManagerPlugin from both sides without a real window. Commands go in as method calls
 * on the window manager channel and end as entries in FakeWindow's log; changes of the window go
 * in through the plugin's on... methods and come out as events to the library. Events and replies
 * pass through the messenger's queue, so a test pumps the loop before it reads them. State is set
 * by hand: a test changes the fake's fields first, then tells the plugin.
 */
#include "plugins/window_manager_plugin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/channel_names.h"
#include "runner/library_end.h"

namespace lumenar {
namespace {

using testing::LibraryEnd;
using testing::pumpLoop;

// Records the order of the actions in log. maximize, unmaximize, minimize and restore leave the
// state fields alone, so a test must set maximized itself before onStateChanged; setBounds is the
// one action that also changes what the window reports.
class FakeWindow final : public NativeWindow {
 public:
  Rect bounds() const override { return rect; }
  void setBounds(const Rect& r) override {
    rect = r;
    log.push_back("setBounds");
  }
  bool isMaximized() const override { return maximized; }
  bool isMinimized() const override { return minimized; }
  void maximize() override { log.push_back("maximize"); }
  void unmaximize() override { log.push_back("unmaximize"); }
  void minimize() override { log.push_back("minimize"); }
  void restore() override { log.push_back("restore"); }
  void show() override { log.push_back("show"); }
  void focus() override { log.push_back("focus"); }
  void destroy() override { log.push_back("destroy"); }
  void setTitle(const std::string& title) override { log.push_back("title:" + title); }
  void setTitleBarVisible(bool visible) override { log.push_back(visible ? "titlebar:on" : "titlebar:off"); }
  bool beginMoveDrag() override {
    log.push_back("drag");
    return true;
  }
  bool beginResizeDrag(ResizeEdge edge) override {
    log.push_back("resize:" + std::to_string(static_cast<int>(edge)));
    return true;
  }
  bool showWindowMenu() override {
    log.push_back("menu");
    return true;
  }

  Rect rect{0, 0, 1280, 720};
  bool maximized = false;
  bool minimized = false;
  std::vector<std::string> log;
};

// The order of the members matters: the plugin takes the messenger and the window, so it is
// declared after both and destroyed before them. The library's handler uses events and holdClose,
// which are declared last; it is set in the constructor's body, when they exist.
class WindowManagerPluginTest : public ::testing::Test {
 protected:
  WindowManagerPluginTest() : library(messenger), plugin(messenger, window) {
    library.handle(kWindowManagerChannel, [this](const ByteBuffer& m) -> std::optional<ByteBuffer> {
      MethodCall call = decodeMethodCall(m);
      const CodecMap* payload = call.argument.mapValue();
      events.push_back(*payload->find("eventName")->stringValue());
      // Returning no answer leaves the response handle in library.kept, which lets a test look at
      // the time between the close event and the window's end.
      if (holdClose && events.back() == "close") return std::nullopt;
      return encodeSuccessEnvelope({});
    });
  }

  MethodResponse call(const MethodCall& c) {
    library.call(kWindowManagerChannel, c);
    // The answer is queued too, so the loop must run before lastResponse, which decodes the newest
    // reply and needs one to be there.
    pumpLoop();
    return library.lastResponse();
  }

  HostMessenger messenger;
  LibraryEnd library;
  FakeWindow window;
  WindowManagerPlugin plugin;
  std::vector<std::string> events;
  bool holdClose = false;
};

TEST_F(WindowManagerPluginTest, CommandsActOnTheWindow) {
  struct Case {
    MethodCall call;
    std::string action;
  };
  const std::vector<Case> cases = {
      {{"maximize", {}}, "maximize"},
      {{"unmaximize", {}}, "unmaximize"},
      {{"minimize", {}}, "minimize"},
      {{"restore", {}}, "restore"},
      {{"setTitle", "John 3 \xe2\x80\x94 Lumenar"}, "title:John 3 \xe2\x80\x94 Lumenar"},
      {{"setTitleBarStyle", "hidden"}, "titlebar:off"},
      {{"setTitleBarStyle", "normal"}, "titlebar:on"},
      {{"startDragging", {}}, "drag"},
      {{"startResizing", "top"}, "resize:0"},
      {{"startResizing", "bottomRight"}, "resize:7"},
      {{"startResizing", "topLeft"}, "resize:4"},
      {{"popUpWindowMenu", {}}, "menu"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call.method);
    // Emptied for each command, so that the comparison also shows the command did nothing besides
    // its one action.
    window.log.clear();
    EXPECT_EQ(call(c.call), MethodResponse::success());
    EXPECT_EQ(window.log, std::vector<std::string>{c.action});
  }
}

TEST_F(WindowManagerPluginTest, BoundsAndState) {
  window.rect = {10, 20, 900, 600};
  window.maximized = true;
  EXPECT_EQ(call({"getBounds", {}}), MethodResponse::success(CodecMap{
                                         {"x", 10.0}, {"y", 20.0}, {"width", 900.0}, {"height", 600.0},
                                         {"maximized", true}}));
  EXPECT_EQ(call({"isMaximized", {}}), MethodResponse::success(true));
  EXPECT_EQ(call({"isMinimized", {}}), MethodResponse::success(false));

  // One map may mix doubles and integers: y is an int32 here and still becomes 7. A negative
  // position is accepted.
  EXPECT_EQ(call({"setBounds", CodecMap{{"x", -5.0}, {"y", std::int32_t{7}}, {"width", 400.0}, {"height", 300.0}}}),
            MethodResponse::success());
  EXPECT_EQ(window.rect, (Rect{-5, 7, 400, 300}));
}

TEST_F(WindowManagerPluginTest, BadArgumentsChangeNothing) {
  // The calls fail for different reasons: a missing height, a width of 0, a NaN from 0.0 / 0.0, a
  // wrong type, a style in the wrong case, an unknown edge. NaN compares false with every number,
  // so a check of the form x < limit does not catch it.
  const std::vector<MethodCall> calls = {
      {"setBounds", CodecMap{{"x", 1.0}, {"y", 1.0}, {"width", 100.0}}},
      {"setBounds", CodecMap{{"x", 1.0}, {"y", 1.0}, {"width", 0.0}, {"height", 100.0}}},
      {"setBounds", CodecMap{{"x", 0.0 / 0.0}, {"y", 1.0}, {"width", 100.0}, {"height", 100.0}}},
      {"setBounds", "800x600"},
      {"setTitleBarStyle", "Hidden"},
      {"setTitleBarStyle", true},
      {"setTitle", std::int32_t{3}},
      {"startResizing", "middle"},
      {"startResizing", {}},
  };
  for (const MethodCall& c : calls) {
    SCOPED_TRACE(c.method);
    MethodResponse r = call(c);
    EXPECT_TRUE(r.isError());
    EXPECT_EQ(r.errorCode(), "bad_arguments");
  }
  EXPECT_TRUE(window.log.empty());
  EXPECT_EQ(call({"setBounds", {}}).errorMessage(),
            "setBounds takes a map of x, y, width and height, with a size of at least 1 x 1");
  EXPECT_EQ(call({"fullscreen", {}}), MethodResponse::notImplemented());
}

TEST_F(WindowManagerPluginTest, ShowAndFocusWaitForTheFirstFrame) {
  // The calls succeed at once, but their effect is put off. The second show adds nothing: the
  // first frame brings one show and one focus, and after it focus acts straight away.
  EXPECT_EQ(call({"show", {}}), MethodResponse::success());
  EXPECT_EQ(call({"focus", {}}), MethodResponse::success());
  EXPECT_EQ(call({"show", {}}), MethodResponse::success());
  EXPECT_TRUE(window.log.empty()) << "no empty window before the first frame";
  plugin.onFirstFrame();
  EXPECT_EQ(window.log, (std::vector<std::string>{"show", "focus"}));
  window.log.clear();
  call({"focus", {}});
  EXPECT_EQ(window.log, std::vector<std::string>{"focus"});
}

TEST_F(WindowManagerPluginTest, MovesAndResizesEndAfterTheyPause) {
  // A move: no event while it lasts, "moved" once it has paused.
  window.rect.x = 50;
  plugin.onConfigure();
  window.rect.x = 60;
  plugin.onConfigure();
  // An event sent too early would still sit in the queue and leave events empty, so the loop runs
  // before the check.
  pumpLoop();
  EXPECT_TRUE(events.empty());
  plugin.onMotionSettled();
  pumpLoop();
  EXPECT_EQ(events, std::vector<std::string>{"moved"});

  // A resize: "resize" with every change of size, "resized" at the end, even
  // when the position changed too.
  events.clear();
  window.rect.width = 1000;
  plugin.onConfigure();
  window.rect.width = 1010;
  // Now width and x both change, x from 60 to 40, and the size decides: the motion ends in
  // "resized" without a "moved".
  window.rect.x = 40;
  plugin.onConfigure();
  plugin.onMotionSettled();
  pumpLoop();
  EXPECT_EQ(events, (std::vector<std::string>{"resize", "resize", "resized"}));

  // A configure that changes nothing, and a pause without motion, say nothing.
  events.clear();
  plugin.onConfigure();
  plugin.onMotionSettled();
  plugin.onMotionSettled();
  pumpLoop();
  EXPECT_TRUE(events.empty());
}

TEST_F(WindowManagerPluginTest, MaximizeAndUnmaximizeAreReportedOncePerChange) {
  window.maximized = true;
  plugin.onStateChanged();
  plugin.onStateChanged();
  window.maximized = false;
  plugin.onStateChanged();
  // Becoming minimized is not reported, and the second call above repeats a known state, so four
  // calls give two events.
  window.minimized = true;
  plugin.onStateChanged();
  pumpLoop();
  EXPECT_EQ(events, (std::vector<std::string>{"maximize", "unmaximize"}));
}

TEST_F(WindowManagerPluginTest, EventsCarryTheBoundsAndState) {
  std::optional<CodecValue> payload;
  // Takes the place of the fixture's handler, so events stays empty here. No onConfigure tells the
  // plugin of the bounds set below, so the payload has to read them from the window.
  library.handle(kWindowManagerChannel, [&](const ByteBuffer& m) -> std::optional<ByteBuffer> {
    payload = decodeMethodCall(m).argument;
    return ByteBuffer{};
  });
  window.maximized = true;
  window.rect = {1, 2, 3, 4};
  plugin.onStateChanged();
  pumpLoop();
  ASSERT_TRUE(payload);
  EXPECT_EQ(*payload, CodecValue(CodecMap{{"x", 1.0},
                                          {"y", 2.0},
                                          {"width", 3.0},
                                          {"height", 4.0},
                                          {"maximized", true},
                                          {"eventName", "maximize"}}));
}

TEST_F(WindowManagerPluginTest, TheWindowClosesOnlyAfterTheLibraryHandledClose) {
  holdClose = true;
  EXPECT_TRUE(plugin.onCloseRequest());
  EXPECT_TRUE(plugin.onCloseRequest()) << "a second request while the first waits";
  pumpLoop();
  EXPECT_EQ(events, std::vector<std::string>{"close"});
  EXPECT_TRUE(window.log.empty());

  // This queues the answer and no more; the loop must run again before the window is destroyed.
  library.respondLater(0, encodeSuccessEnvelope({}));
  pumpLoop();
  EXPECT_EQ(window.log, std::vector<std::string>{"destroy"});
}

TEST_F(WindowManagerPluginTest, CloseFromTheLibraryAndWithoutAListener) {
  // With no handler the close event comes back unanswered, and that too ends in destroy; otherwise
  // a library that does not listen could keep the window open for ever.
  library.unhandle(kWindowManagerChannel);
  EXPECT_EQ(call({"close", {}}), MethodResponse::success());
  pumpLoop();
  EXPECT_EQ(window.log, std::vector<std::string>{"destroy"});
}

// The plugin must go before the window and the messenger while a reply is open, which a member of
// the fixture cannot do. The suite has a name of its own because GoogleTest does not allow TEST
// and TEST_F in one suite.
TEST(WindowManagerPlugin, AReplyAfterThePluginIsGoneTouchesNothing) {
  HostMessenger messenger;
  LibraryEnd library(messenger);
  library.handle(kWindowManagerChannel, [](const ByteBuffer&) -> std::optional<ByteBuffer> { return std::nullopt; });
  FakeWindow window;
  {
    WindowManagerPlugin plugin(messenger, window);
    plugin.onCloseRequest();
    // Delivers the close event, so that its handle is in kept[0] for respondLater.
    pumpLoop();
  }
  library.respondLater(0, encodeSuccessEnvelope({}));
  pumpLoop();
  EXPECT_TRUE(window.log.empty());
}

}  // namespace
}  // namespace lumenar
