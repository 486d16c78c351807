/*
 * Tests WindowManagerClient in both directions against a FakeMessenger. Commands and queries go
 * out as method calls, wait in the sent list and end in a callback once a reply is played. Window
 * events come in as "onEvent" calls on the same channel, are handed to the listeners and are
 * answered with an envelope. The client's lifetime bounds both: it holds the channel handler from
 * construction to destruction, and its subscriptions turn inactive with it.
 */
#include "platform/window_manager_client.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/channel_names.h"
#include "platform/fake_messenger.h"

namespace lumenar {
namespace {

using testing::FakeMessenger;
using testing::failureMessage;

TEST(WindowManagerClient, EachCallSendsItsMethodAndArgument) {
  struct Case {
    const char* name;
    std::function<void(WindowManagerClient&)> act;
    MethodCall expected;
  };
  // Enumerators travel as their names, bounds as a map of four doubles, and calls without an
  // argument carry an empty value. The three queries get an empty callback because no reply is
  // played and only the outgoing message matters.
  const std::vector<Case> cases = {
      {"normal title bar", [](auto& c) { c.setTitleBarStyle(TitleBarStyle::normal); }, {"setTitleBarStyle", "normal"}},
      {"hidden title bar", [](auto& c) { c.setTitleBarStyle(TitleBarStyle::hidden); }, {"setTitleBarStyle", "hidden"}},
      {"set bounds", [](auto& c) { c.setBounds({10, 20, 800, 600}); },
       {"setBounds", CodecMap{{"x", 10.0}, {"y", 20.0}, {"width", 800.0}, {"height", 600.0}}}},
      {"maximize", [](auto& c) { c.maximize(); }, {"maximize", {}}},
      {"unmaximize", [](auto& c) { c.unmaximize(); }, {"unmaximize", {}}},
      {"minimize", [](auto& c) { c.minimize(); }, {"minimize", {}}},
      {"restore", [](auto& c) { c.restore(); }, {"restore", {}}},
      {"close", [](auto& c) { c.close(); }, {"close", {}}},
      {"show", [](auto& c) { c.show(); }, {"show", {}}},
      {"focus", [](auto& c) { c.focus(); }, {"focus", {}}},
      {"title", [](auto& c) { c.setTitle("John 3 \xe2\x80\x94 Lumenar"); }, {"setTitle", "John 3 \xe2\x80\x94 Lumenar"}},
      {"drag", [](auto& c) { c.startDragging(); }, {"startDragging", {}}},
      {"resize bottom right", [](auto& c) { c.startResizing(WindowEdge::bottomRight); }, {"startResizing", "bottomRight"}},
      {"resize top", [](auto& c) { c.startResizing(WindowEdge::top); }, {"startResizing", "top"}},
      {"window menu", [](auto& c) { c.popUpWindowMenu(); }, {"popUpWindowMenu", {}}},
      {"get bounds", [](auto& c) { c.getBounds({}); }, {"getBounds", {}}},
      {"is maximized", [](auto& c) { c.isMaximized({}); }, {"isMaximized", {}}},
      {"is minimized", [](auto& c) { c.isMinimized({}); }, {"isMinimized", {}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh messenger and client for each case keep the sent list to the single call under test,
    // which the size check relies on.
    FakeMessenger messenger;
    WindowManagerClient client(messenger);
    c.act(client);
    ASSERT_EQ(messenger.sent.size(), 1u);
    EXPECT_EQ(messenger.sent.front().channel, kWindowManagerChannel);
    EXPECT_EQ(messenger.sent.front().call(), c.expected);
  }
}

TEST(WindowManagerClient, DecodesBoundsAndFlags) {
  FakeMessenger messenger;
  WindowManagerClient client(messenger);
  std::optional<CallOutcome<Rect>> bounds;
  client.getBounds([&](CallOutcome<Rect> o) { bounds = std::move(o); });
  // Integers are numbers too.
  messenger.reply(MethodResponse::success(
      CodecMap{{"x", 5.5}, {"y", std::int32_t{-4}}, {"width", 1280.0}, {"height", 720.0}, {"maximized", false}}));
  EXPECT_EQ(bounds->value(), (Rect{5.5, -4, 1280, 720}));

  client.getBounds([&](CallOutcome<Rect> o) { bounds = std::move(o); });
  // A map with x alone is not enough for bounds. The extra "maximized" entry above did no harm, so
  // missing fields are refused while additional ones are ignored.
  messenger.reply(MethodResponse::success(CodecMap{{"x", 1.0}}));
  EXPECT_EQ(failureMessage(*bounds), "unexpected_reply: getBounds answered something other than bounds");

  std::optional<CallOutcome<bool>> maximized;
  client.isMaximized([&](CallOutcome<bool> o) { maximized = std::move(o); });
  messenger.reply(MethodResponse::success(true));
  EXPECT_TRUE(maximized->value());
  // The variable still holds the true from isMaximized, so the failure read below also proves that
  // this callback ran. The string "yes" is not converted to a bool.
  client.isMinimized([&](CallOutcome<bool> o) { maximized = std::move(o); });
  messenger.reply(MethodResponse::success("yes"));
  EXPECT_EQ(failureMessage(*maximized), "unexpected_reply: isMinimized answered something other than a bool");
}

TEST(WindowManagerClient, CommandsReportDoneOrTheFailure) {
  FakeMessenger messenger;
  WindowManagerClient client(messenger);
  std::vector<std::string> outcomes;
  // Flattens each outcome to one text, so that the order of the callbacks and their results can be
  // compared in a single list.
  auto record = [&](CallOutcome<Done> o) { outcomes.push_back(o.ok() ? "done" : failureMessage(o)); };
  client.maximize(record);
  client.setBounds({0, 0, 0, 0}, record);
  client.show(record);
  // All three calls are waiting by now, and each reply goes to the oldest one: success to
  // maximize, the error to setBounds, and the missing handler to show. Unlike the window icon
  // client, this one passes errors and missing handlers on as failures.
  messenger.reply(MethodResponse::success());
  messenger.reply(MethodResponse::error("bad_arguments", "too small"));
  messenger.replyNoHandler();
  EXPECT_EQ(outcomes, (std::vector<std::string>{
                          "done", "bad_arguments: too small",
                          "No implementation found for method show on channel com.lumenar/window_manager"}));
}

// Only the name varies. The fixed bounds 1, 2, 3, 4 are all different, so a listener that checks
// them would notice two swapped fields.
CodecMap eventPayload(const char* name) {
  return CodecMap{{"eventName", name}, {"x", 1.0},         {"y", 2.0},
                  {"width", 3.0},      {"height", 4.0},    {"maximized", true}};
}

TEST(WindowManagerClient, WindowEventsReachListenersInOrder) {
  FakeMessenger messenger;
  WindowManagerClient client(messenger);
  std::vector<std::string> seen;
  Subscription first =
      client.listen([&](const WindowEvent& e) { seen.push_back("a:" + std::string(windowEventKindName(e.kind))); });
  Subscription second = client.listen([&](const WindowEvent& e) {
    seen.push_back("b:" + std::string(windowEventKindName(e.kind)));
    EXPECT_EQ(e.bounds, (Rect{1, 2, 3, 4}));
    EXPECT_TRUE(e.maximized);
  });

  // The program gets a success for each event, and both listeners have run by then, in the order
  // in which they subscribed.
  for (const char* name : {"moved", "resize", "resized", "maximize", "unmaximize", "close"}) {
    EXPECT_EQ(messenger.deliverCall(kWindowManagerChannel, {"onEvent", eventPayload(name)}), MethodResponse::success());
  }
  // From here only the second listener is left. Six events for two listeners give 12 entries, and
  // the last "moved" adds one more, "b:moved".
  first.cancel();
  messenger.deliverCall(kWindowManagerChannel, {"onEvent", eventPayload("moved")});
  EXPECT_EQ(seen, (std::vector<std::string>{"a:moved", "b:moved", "a:resize", "b:resize", "a:resized", "b:resized",
                                            "a:maximize", "b:maximize", "a:unmaximize", "b:unmaximize", "a:close",
                                            "b:close", "b:moved"}));
}

TEST(WindowManagerClient, CloseIsAnsweredOnlyAfterEveryListenerRan) {
  FakeMessenger messenger;
  WindowManagerClient client(messenger);
  std::vector<std::string> steps;
  // The throwing listener subscribes first on purpose: its exception must neither keep the saving
  // listener from running nor turn the answer to the program into an error.
  Subscription failing = client.listen([&](const WindowEvent&) { throw std::runtime_error("first listener failed"); });
  Subscription saving = client.listen([&](const WindowEvent& e) {
    if (e.kind == WindowEventKind::close) steps.push_back("saved");
  });
  std::optional<ByteBuffer> answer = messenger.deliver(
      kWindowManagerChannel, encodeMethodCall({"onEvent", eventPayload("close")}));
  // Added only after deliver has returned with the answer, so "saved" standing before it shows
  // that the listener finished its work before the program could go on to close the window.
  steps.push_back("answered");
  ASSERT_TRUE(answer);
  EXPECT_EQ(decodeMethodResponse(*answer), MethodResponse::success());
  EXPECT_EQ(steps, (std::vector<std::string>{"saved", "answered"}));
}

TEST(WindowManagerClient, ListenerRemovedDuringAnEventIsNotCalled) {
  FakeMessenger messenger;
  WindowManagerClient client(messenger);
  // These are declared ahead of the first listener because its callback captures them by
  // reference. They are empty until assigned, and second gets its subscription before the event is
  // delivered.
  Subscription second;
  bool secondCalled = false;
  bool addedCalled = false;
  Subscription added;
  // Changes the set of listeners while an event is being handed out. The cancelled one must be
  // skipped although its turn had not come yet, and the added one must not receive the event
  // already under way.
  Subscription first = client.listen([&](const WindowEvent&) {
    second.cancel();
    added = client.listen([&](const WindowEvent&) { addedCalled = true; });
  });
  second = client.listen([&](const WindowEvent&) { secondCalled = true; });
  messenger.deliverCall(kWindowManagerChannel, {"onEvent", eventPayload("moved")});
  EXPECT_FALSE(secondCalled);
  EXPECT_FALSE(addedCalled) << "a listener added during an event waits for the next one";
  EXPECT_FALSE(second.active());
  EXPECT_TRUE(added.active());
}

TEST(WindowManagerClient, UnknownEventsAndMethodsFromTheProgram) {
  FakeMessenger messenger;
  WindowManagerClient client(messenger);
  int calls = 0;
  Subscription counting = client.listen([&](const WindowEvent&) { ++calls; });
  // An event name the client does not know and an argument that is not a map are both answered
  // with success and dropped, so the program sees no error. An unknown method, in contrast, is
  // answered as not implemented. No listener runs in any of the three cases.
  EXPECT_EQ(messenger.deliverCall(kWindowManagerChannel, {"onEvent", eventPayload("docked")}), MethodResponse::success());
  EXPECT_EQ(messenger.deliverCall(kWindowManagerChannel, {"onEvent", "moved"}), MethodResponse::success());
  EXPECT_EQ(messenger.deliverCall(kWindowManagerChannel, {"onSomething", {}}), MethodResponse::notImplemented());
  EXPECT_EQ(calls, 0);
}

TEST(WindowManagerClient, RemovesItsHandlerWhenDestroyed) {
  FakeMessenger messenger;
  Subscription outliving;
  {
    WindowManagerClient client(messenger);
    // The handler is there as soon as the client is constructed, before anyone listens, so it does
    // not depend on the number of subscriptions.
    EXPECT_EQ(messenger.handlers.count(kWindowManagerChannel), 1u);
    outliving = client.listen([](const WindowEvent&) {});
    EXPECT_TRUE(outliving.active());
  }
  // The messenger outlives the client here. A handler left behind would be called for a client
  // that no longer exists.
  EXPECT_EQ(messenger.handlers.count(kWindowManagerChannel), 0u);
  EXPECT_FALSE(outliving.active()) << "a subscription may outlive its client";
}

}  // namespace
}  // namespace lumenar
