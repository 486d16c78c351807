/*
 * Drives the clients for screen info, addresses, title bar layout and window icon against a
 * FakeMessenger that stands in for the program. A call leaves an entry in the messenger's sent
 * list, where the test checks channel, method and argument; the test then plays an answer, which
 * removes the entry and runs the client's callback. The callback stores its outcome in an optional
 * that outlives the call, so an empty optional means no answer has arrived. Events take the other
 * direction, through deliver to the handler registered for the channel.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/channel_names.h"
#include "platform/fake_messenger.h"
#include "platform/gtk_decoration_layout_client.h"
#include "platform/screen_info_client.h"
#include "platform/url_launcher_client.h"
#include "platform/window_icon_client.h"

namespace lumenar {
namespace {

using testing::FakeMessenger;
using testing::failureMessage;

TEST(ScreenInfoClient, GivesTheVisibleAreaOfThePrimaryDisplay) {
  FakeMessenger messenger;
  ScreenInfoClient client(messenger);
  // Three layers are kept apart here: the outer optional is empty until the callback runs,
  // CallOutcome holds a value or a failure, and the inner optional is empty when the program knows
  // no display.
  std::optional<CallOutcome<std::optional<Rect>>> result;
  auto ask = [&] {
    client.getPrimaryDisplay([&](CallOutcome<std::optional<Rect>> o) { result = std::move(o); });
  };

  ask();
  EXPECT_EQ(messenger.sent.front().channel, kScreenInfoChannel);
  EXPECT_EQ(messenger.sent.front().call(), (MethodCall{"getPrimaryDisplay", {}}));
  messenger.reply(MethodResponse::success(CodecMap{
      {"visibleX", 0.0}, {"visibleY", 32.0}, {"visibleWidth", 1920.0}, {"visibleHeight", 1048.0}}));
  EXPECT_EQ(result->value(), (Rect{0, 32, 1920, 1048}));

  ask();
  // A success without a value is a valid answer meaning no display, so it must come out as an
  // empty value and not as a failure.
  messenger.reply(MethodResponse::success());
  EXPECT_EQ(result->value(), std::nullopt);

  ask();
  // With only one of the four fields present the map is refused as a whole; the missing numbers
  // are not filled in with zeros.
  messenger.reply(MethodResponse::success(CodecMap{{"visibleX", 0.0}}));
  EXPECT_EQ(failureMessage(*result), "unexpected_reply: getPrimaryDisplay answered something other than a display");

  ask();
  messenger.replyNoHandler();
  EXPECT_EQ(failureMessage(*result),
            "No implementation found for method getPrimaryDisplay on channel com.lumenar/screen_info");
}

TEST(UrlLauncherClient, ReportsWhetherAHandlerStartedOrWhyTheAddressWasRefused) {
  FakeMessenger messenger;
  UrlLauncherClient client(messenger);
  std::optional<CallOutcome<bool>> result;
  auto launch = [&](const std::string& url) {
    client.launch(url, [&](CallOutcome<bool> o) { result = std::move(o); });
  };

  launch("https://example.org/en/docs");
  EXPECT_EQ(messenger.sent.front().channel, kUrlLauncherChannel);
  EXPECT_EQ(messenger.sent.front().call(), (MethodCall{"launch", "https://example.org/en/docs"}));
  messenger.reply(MethodResponse::success(true));
  EXPECT_TRUE(result->value());

  launch("file:///nowhere");
  // False is still a successful call: the address was accepted but no handler started. Only a
  // refusal, as in the next step, becomes a failure.
  messenger.reply(MethodResponse::success(false));
  EXPECT_FALSE(result->value());

  launch("javascript:alert(1)");
  messenger.reply(
      MethodResponse::error("unsupported_url", "Only http, https, mailto and file addresses can be opened."));
  // Reading the value of a failed outcome throws the stored exception, so FAIL is reached only if
  // the refusal was taken for a result.
  try {
    result->value();
    FAIL() << "no failure";
  } catch (const PlatformException& e) {
    EXPECT_EQ(e.code(), "unsupported_url");
  }
}

TEST(GtkDecorationLayoutClient, GetLayoutPassesTheStringAndNoneForNoAnswer) {
  // An empty failure text says that the call must succeed, and only then is the layout compared,
  // because reading the value of a failure would throw.
  struct Case {
    const char* name;
    std::function<void(FakeMessenger&)> answer;
    std::optional<std::string> layout;
    std::string failure;
  };
  // Not implemented, no handler and an error reply all count as "no layout" and give nullopt
  // without a failure. An empty string is a real layout and must stay distinct from nullopt. A
  // value of the wrong type or bytes that cannot be decoded are failures, so that a broken reply
  // is not mistaken for a missing setting.
  const std::vector<Case> cases = {
      {"layout", [](auto& m) { m.reply(MethodResponse::success("close,minimize:")); }, "close,minimize:", ""},
      {"empty layout", [](auto& m) { m.reply(MethodResponse::success("")); }, "", ""},
      {"not implemented", [](auto& m) { m.reply(MethodResponse::notImplemented()); }, std::nullopt, ""},
      {"no handler", [](auto& m) { m.replyNoHandler(); }, std::nullopt, ""},
      {"error", [](auto& m) { m.reply(MethodResponse::error("x")); }, std::nullopt, ""},
      {"not a string", [](auto& m) { m.reply(MethodResponse::success(std::int32_t{1})); }, std::nullopt,
       "unexpected_reply: getLayout answered something other than a string"},
      {"garbage", [](auto& m) { m.replyBytes({7}); }, std::nullopt, "Reply corrupted: unknown envelope 7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeMessenger messenger;
    GtkDecorationLayoutClient client(messenger);
    std::optional<CallOutcome<std::optional<std::string>>> result;
    client.getLayout([&](CallOutcome<std::optional<std::string>> o) { result = std::move(o); });
    EXPECT_EQ(messenger.sent.front().channel, kGtkDecorationLayoutChannel);
    EXPECT_EQ(messenger.sent.front().call(), (MethodCall{"getLayout", {}}));
    c.answer(messenger);
    // The outcome is dereferenced below, so the test has to stop here if the callback never ran.
    ASSERT_TRUE(result);
    EXPECT_EQ(failureMessage(*result), c.failure);
    if (c.failure.empty()) {
      EXPECT_EQ(result->value(), c.layout);
    }
  }
}

TEST(GtkDecorationLayoutClient, LayoutChangesAreBroadcastWhileSubscribed) {
  FakeMessenger messenger;
  GtkDecorationLayoutClient client(messenger);
  std::vector<std::string> a, b;
  int errors = 0;
  // Only the first subscriber passes an error callback. The second shows that leaving it out is
  // allowed, even when an error event arrives.
  Subscription first = client.layoutChanges([&](const std::string& s) { a.push_back(s); }, [&](std::exception_ptr) { ++errors; });
  Subscription second = client.layoutChanges([&](const std::string& s) { b.push_back(s); });
  // One listen for both subscribers.
  ASSERT_EQ(messenger.sent.size(), 1u);
  EXPECT_EQ(messenger.sent.front().channel, kGtkDecorationLayoutEventsChannel);
  EXPECT_EQ(messenger.sent.front().call().method, "listen");
  messenger.reply(MethodResponse::success());

  // Three events are sent: a string is passed on, a null becomes an empty string, and the number 5
  // goes to the error callback. Each subscriber therefore holds two layouts, and the one error
  // callback has counted 1.
  messenger.deliver(kGtkDecorationLayoutEventsChannel, encodeSuccessEnvelope("close,minimize,maximize:"));
  messenger.deliver(kGtkDecorationLayoutEventsChannel, encodeSuccessEnvelope(CodecValue()));
  messenger.deliver(kGtkDecorationLayoutEventsChannel, encodeSuccessEnvelope(std::int32_t{5}));
  EXPECT_EQ(a, (std::vector<std::string>{"close,minimize,maximize:", ""}));
  EXPECT_EQ(b, a);
  EXPECT_EQ(errors, 1) << "a payload that is not a string arrives as an error";

  // The subscribers share one listen, so the program must not be told to stop while the first
  // still needs events. The next event reaches only that one, and b stays at two entries.
  second.cancel();
  EXPECT_TRUE(messenger.sent.empty()) << "still one subscriber";
  messenger.deliver(kGtkDecorationLayoutEventsChannel, encodeSuccessEnvelope(":close"));
  EXPECT_EQ(b.size(), 2u);
  EXPECT_EQ(a.back(), ":close");

  // The last cancellation sends "cancel" and also takes the channel's handler away, which is why
  // delivering the late event returns false.
  first.cancel();
  ASSERT_EQ(messenger.sent.size(), 1u);
  EXPECT_EQ(messenger.sent.front().call().method, "cancel");
  EXPECT_FALSE(messenger.deliver(kGtkDecorationLayoutEventsChannel, encodeSuccessEnvelope("late")));
}

TEST(GtkDecorationLayoutClient, ASubscriptionMayOutliveTheClient) {
  FakeMessenger messenger;
  Subscription subscription;
  {
    GtkDecorationLayoutClient client(messenger);
    subscription = client.layoutChanges([](const std::string&) {});
  }
  // Destroying the client ended the subscription. Cancelling it afterwards must do nothing, since
  // the client it was made by no longer exists.
  EXPECT_FALSE(subscription.active());
  subscription.cancel();
}

TEST(WindowIconClient, SetIconSucceedsWhateverTheProgramAnswers) {
  struct Case {
    const char* name;
    std::function<void(FakeMessenger&)> answer;
    std::string failure;
  };
  // The icon is optional to the caller, so a missing handler, an unimplemented method and even an
  // error reply are reported as done. Only the last case fails: its two bytes end before a
  // complete reply can be read.
  const std::vector<Case> cases = {
      {"success", [](auto& m) { m.reply(MethodResponse::success()); }, ""},
      {"not implemented", [](auto& m) { m.reply(MethodResponse::notImplemented()); }, ""},
      {"no handler", [](auto& m) { m.replyNoHandler(); }, ""},
      {"error", [](auto& m) { m.reply(MethodResponse::error("denied")); }, ""},
      {"garbage", [](auto& m) { m.replyBytes({1, 3}); }, "Message corrupted: unexpected end of data"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeMessenger messenger;
    WindowIconClient client(messenger);
    std::optional<CallOutcome<Done>> result;
    client.setIcon("/data/cache/app-icon-h150.png", [&](CallOutcome<Done> o) { result = std::move(o); });
    EXPECT_EQ(messenger.sent.front().channel, kWindowIconChannel);
    EXPECT_EQ(messenger.sent.front().call(), (MethodCall{"setIcon", "/data/cache/app-icon-h150.png"}));
    c.answer(messenger);
    ASSERT_TRUE(result);
    EXPECT_EQ(failureMessage(*result), c.failure);
  }
}

}  // namespace
}  // namespace lumenar
