/*
 * Checks how calls, replies and events travel between the library and the program that hosts it.
 * The channel tests put a MethodChannel or EventChannel over FakeMessenger: a call lands in its
 * sent queue, the test answers the oldest entry, and the outcome reaches the callback; deliver
 * goes the opposite way, into the handlers the channel installed. The last two tests replace that
 * fake with FakeProgram, a table of C callbacks, to exercise EmbeddingMessenger itself. A rule
 * that runs through both halves is that a responder answers exactly once, with an empty buffer if
 * it is dropped unanswered.
 */
#include "platform/channel.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/fake_messenger.h"

namespace lumenar {
namespace {

using testing::FakeMessenger;
using testing::failureMessage;

TEST(MethodChannel, InvokeSendsTheCallAndGivesTheSuccessValue) {
  FakeMessenger messenger;
  MethodChannel channel(messenger, "com.lumenar/test");
  // Stays empty until the callback runs, which lets the test tell "no reply yet" from a reply that
  // failed.
  std::optional<CallOutcome<CodecValue>> result;
  channel.invoke("ping", CodecValue(std::int32_t{7}), [&](CallOutcome<CodecValue> o) { result = std::move(o); });

  ASSERT_EQ(messenger.sent.size(), 1u);
  EXPECT_EQ(messenger.sent.front().channel, "com.lumenar/test");
  EXPECT_EQ(messenger.sent.front().call(), (MethodCall{"ping", CodecValue(std::int32_t{7})}));
  EXPECT_FALSE(result) << "the reply only comes with the program's answer";

  // Answers the oldest call in the queue and runs the callback before it returns, so result can be
  // read on the next line.
  messenger.reply(MethodResponse::success("pong"));
  ASSERT_TRUE(result);
  EXPECT_EQ(result->value(), CodecValue("pong"));
}

TEST(MethodChannel, InvokeTurnsEveryOtherReplyIntoItsFailure) {
  // answer plays the program's part on the pending call, and message is the text expected from the
  // failure that follows. An error with a message reads "code: message", and one without reads as
  // the bare code.
  struct Case {
    const char* name;
    std::function<void(FakeMessenger&)> answer;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"error reply", [](FakeMessenger& m) { m.reply(MethodResponse::error("bad_arguments", "needs a map")); },
       "bad_arguments: needs a map"},
      {"error without a message", [](FakeMessenger& m) { m.reply(MethodResponse::error("oops")); }, "oops"},
      {"not implemented", [](FakeMessenger& m) { m.reply(MethodResponse::notImplemented()); },
       "No implementation found for method ping on channel com.lumenar/test"},
      {"no handler", [](FakeMessenger& m) { m.replyNoHandler(); },
       "No implementation found for method ping on channel com.lumenar/test"},
      {"garbage", [](FakeMessenger& m) { m.replyBytes({9}); }, "Reply corrupted: unknown envelope 9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeMessenger messenger;
    std::optional<CallOutcome<CodecValue>> result;
    // The channel is a temporary, gone before the answer comes. The pending call must therefore
    // carry what it needs by itself, including the channel and method names that the "No
    // implementation found" text quotes.
    MethodChannel(messenger, "com.lumenar/test").invoke("ping", {}, [&](CallOutcome<CodecValue> o) {
      result = std::move(o);
    });
    c.answer(messenger);
    ASSERT_TRUE(result);
    EXPECT_EQ(failureMessage(*result), c.message);
  }
}

TEST(MethodChannel, ErrorRepliesKeepTheirCodeAndDetails) {
  FakeMessenger messenger;
  std::optional<CallOutcome<CodecValue>> result;
  MethodChannel(messenger, "c").invoke("m", {}, [&](CallOutcome<CodecValue> o) { result = std::move(o); });
  // The missing message has to come through as nullopt, not as an empty string, and the details
  // keep their int32 kind.
  messenger.reply(MethodResponse::error("code", std::nullopt, CodecValue(std::int32_t{3})));
  try {
    // Reading the value of a failed outcome throws the stored failure; FAIL covers the case where
    // it returns instead.
    result->value();
    FAIL() << "no failure";
  } catch (const PlatformException& e) {
    EXPECT_EQ(e.code(), "code");
    EXPECT_EQ(e.message(), std::nullopt);
    EXPECT_EQ(e.details(), CodecValue(std::int32_t{3}));
  }
}

TEST(MethodChannel, HandlerAnswersCallsFromTheProgram) {
  FakeMessenger messenger;
  MethodChannel channel(messenger, "c");
  // The three branches cover the three replies: a value, an error, and a sink dropped without an
  // answer.
  channel.setMethodCallHandler([](const MethodCall& call, MethodResultSink result) {
    if (call.method == "echo") {
      result.success(call.argument);
    } else if (call.method == "fail") {
      result.error("failed", "as asked");
    }
    // Any other method: the sink goes unanswered.
  });

  EXPECT_EQ(messenger.deliverCall("c", {"echo", "hi"}), MethodResponse::success("hi"));
  EXPECT_EQ(messenger.deliverCall("c", {"fail", {}}), MethodResponse::error("failed", "as asked"));
  // The dropped sink sends an empty buffer, and an empty reply decodes as "not implemented".
  EXPECT_EQ(messenger.deliverCall("c", {"other", {}}), MethodResponse::notImplemented());

  // These bytes are two well-formed values, the int32 1 and a null, but a call must begin with a
  // string. The channel answers such a message with an error of its own instead of leaving it
  // unanswered.
  auto malformed = messenger.deliver("c", {3, 1, 0, 0, 0, 0});
  ASSERT_TRUE(malformed);
  MethodResponse response = decodeMethodResponse(*malformed);
  EXPECT_EQ(response.errorCode(), "malformed_call");
  EXPECT_EQ(response.errorMessage(), "Method call corrupted: the method name is not a string");

  // FakeMessenger erases an entry only when it is given an empty handler, so the channel must pass
  // the emptiness down rather than wrap it in a function of its own.
  channel.setMethodCallHandler({});
  EXPECT_EQ(messenger.handlers.count("c"), 0u);
}

// The inner blocks matter: an unanswered responder sends its empty answer when it is destroyed, so
// both must be gone before answers is compared.
TEST(MessageResponder, AnswersOnceAndEmptyWhenDropped) {
  std::vector<ByteBuffer> answers;
  {
    MessageResponder responder([&](ByteBuffer b) { answers.push_back(std::move(b)); });
    responder.reply({1});
    // Ignored, since the responder has already answered: {2} is missing from the list below.
    responder.reply({2});
    EXPECT_TRUE(responder.replied());
  }
  {
    MessageResponder dropped([&](ByteBuffer b) { answers.push_back(std::move(b)); });
    // The move hands over the duty to answer. Two objects are destroyed at the end of this block,
    // yet one empty answer comes out.
    MessageResponder moved = std::move(dropped);
  }
  EXPECT_EQ(answers, (std::vector<ByteBuffer>{{1}, {}}));
}

TEST(EventChannel, ListensDeliversEventsAndCancels) {
  FakeMessenger messenger;
  EventChannel channel(messenger, "events");
  std::vector<CodecValue> events;
  std::vector<std::string> errors;
  bool done = false;
  // The error handler gets an exception_ptr, which must be rethrown to reach its text.
  channel.listen([&](const CodecValue& v) { events.push_back(v); },
                 [&](std::exception_ptr e) {
                   try {
                     std::rethrow_exception(e);
                   } catch (const std::exception& x) {
                     errors.push_back(x.what());
                   }
                 },
                 [&] { done = true; });
  ASSERT_EQ(messenger.sent.size(), 1u);
  EXPECT_EQ(messenger.sent.front().call().method, "listen");
  // Answering takes the listen call off the queue, which is why the cancel call further down is
  // again the sole entry.
  messenger.reply(MethodResponse::success());

  // An event has no reply value, so the responder is dropped and the answer is an empty buffer.
  // That differs from nullopt, which deliver gives when no handler is installed.
  EXPECT_EQ(messenger.deliver("events", encodeSuccessEnvelope("a")), ByteBuffer{});
  messenger.deliver("events", encodeErrorEnvelope("broken", std::string("no layout"), {}));
  // 0xee is 238, which is no known envelope. It is reported as an error and does not end the
  // stream's handling of later messages.
  messenger.deliver("events", {0xee});
  // An empty message marks the end of the stream: it runs the done handler and adds neither an
  // event nor an error.
  messenger.deliver("events", {});
  EXPECT_EQ(events, std::vector<CodecValue>{CodecValue("a")});
  EXPECT_EQ(errors, (std::vector<std::string>{"broken: no layout", "Reply corrupted: unknown envelope 238"}));
  EXPECT_TRUE(done);

  channel.cancel();
  EXPECT_FALSE(channel.listening());
  ASSERT_EQ(messenger.sent.size(), 1u);
  EXPECT_EQ(messenger.sent.front().call().method, "cancel");
  // Cancelling removed the handler, so the late event finds nobody: deliver gives nullopt and the
  // count of events stays at 1.
  EXPECT_FALSE(messenger.deliver("events", encodeSuccessEnvelope("late")));
  EXPECT_EQ(events.size(), 1u);
}

TEST(EventChannel, AFailedListenReachesTheErrorHandler) {
  FakeMessenger messenger;
  EventChannel channel(messenger, "events");
  std::string error;
  // The event handler is left empty, as no event is delivered here; the refusal of the listen call
  // itself must arrive through the error handler.
  channel.listen({}, [&](std::exception_ptr e) {
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& x) {
      error = x.what();
    }
  });
  messenger.reply(MethodResponse::error("denied"));
  EXPECT_EQ(error, "denied");
}

// The library's messenger over the C interface, with a fake program behind it.
struct FakeProgram {
  // Keeps the callback and its userData side by side, because the C interface passes them apart
  // and a reply must hand back the userData that came with its own message.
  struct Sent {
    std::string channel;
    ByteBuffer message;
    LumenarReplyCallback reply;
    void* userData;
  };
  std::vector<Sent> sent;
  std::map<std::string, std::pair<LumenarMessageCallback, void*>> handlers;
  std::vector<std::pair<LumenarResponseHandle*, ByteBuffer>> responses;

  // The lambdas capture nothing, so they convert to plain function pointers; the object reaches
  // them through context instead. The returned table therefore points at this FakeProgram, which
  // must stay in place and outlive whoever uses the table.
  LumenarMessenger abi() {
    LumenarMessenger m{};
    m.context = this;
    m.send = [](void* c, const char* channel, const std::uint8_t* data, std::size_t size, LumenarReplyCallback reply,
                void* userData) {
      // The bytes are copied into the record, so it does not depend on how long the sender keeps
      // its buffer.
      static_cast<FakeProgram*>(c)->sent.push_back({channel, ByteBuffer(data, data + size), reply, userData});
    };
    m.respond = [](void* c, LumenarResponseHandle* handle, const std::uint8_t* data, std::size_t size) {
      static_cast<FakeProgram*>(c)->responses.emplace_back(handle, ByteBuffer(data, data + size));
    };
    m.setHandler = [](void* c, const char* channel, LumenarMessageCallback handler, void* userData) {
      auto* self = static_cast<FakeProgram*>(c);
      // A null callback means removal, the C counterpart of an empty handler.
      if (handler) {
        self->handlers[channel] = {handler, userData};
      } else {
        self->handlers.erase(channel);
      }
    };
    return m;
  }
};

TEST(EmbeddingMessenger, SendsThroughTheProgramAndGetsItsReply) {
  FakeProgram program;
  LumenarMessenger abi = program.abi();
  EmbeddingMessenger messenger(abi);
  std::vector<std::optional<ByteBuffer>> replies;
  messenger.send("a", {1, 2}, [&](std::optional<ByteBuffer> r) { replies.push_back(std::move(r)); });
  messenger.send("b", {3}, [&](std::optional<ByteBuffer> r) { replies.push_back(std::move(r)); });
  ASSERT_EQ(program.sent.size(), 2u);
  EXPECT_EQ(program.sent[0].channel, "a");
  EXPECT_EQ(program.sent[0].message, (ByteBuffer{1, 2}));

  std::uint8_t answer[] = {9};
  // The first send is answered with one byte, the second with null and zeros. The latter must
  // reach its handler as nullopt, not as an empty buffer.
  program.sent[0].reply(answer, 1, 1, program.sent[0].userData);
  program.sent[1].reply(nullptr, 0, 0, program.sent[1].userData);
  EXPECT_EQ(replies, (std::vector<std::optional<ByteBuffer>>{ByteBuffer{9}, std::nullopt}));
}

TEST(EmbeddingMessenger, InstallsHandlersThatAnswerThroughTheProgram) {
  FakeProgram program;
  LumenarMessenger abi = program.abi();
  // A made-up address that is only passed along and compared, never dereferenced.
  auto* handle = reinterpret_cast<LumenarResponseHandle*>(0x10);
  {
    // The messenger lives in an inner block so that the effect of its destructor can be checked
    // while program still exists.
    EmbeddingMessenger messenger(abi);
    messenger.setMessageHandler("c", [](ByteBuffer message, MessageResponder responder) {
      if (message == ByteBuffer{1}) responder.reply({42});
    });
    ASSERT_EQ(program.handlers.count("c"), 1u);
    // From here the test acts as the program: it holds a bare function pointer and userData and
    // calls them as C code would.
    auto [callback, userData] = program.handlers["c"];

    std::uint8_t one[] = {1};
    callback(one, 1, handle, userData);
    std::uint8_t two[] = {2};
    callback(two, 1, handle, userData);
    // The second went unanswered: the empty answer.
    ASSERT_EQ(program.responses.size(), 2u);
    EXPECT_EQ(program.responses[0], std::make_pair(handle, ByteBuffer{42}));
    EXPECT_EQ(program.responses[1], std::make_pair(handle, ByteBuffer{}));

    // A handler that throws still answers, and the exception stays here.
    messenger.setMessageHandler("c", [](ByteBuffer, MessageResponder) { throw std::runtime_error("boom"); });
    // Read again, because installing another handler registers anew and the earlier pair need not
    // hold.
    auto [callback2, userData2] = program.handlers["c"];
    callback2(one, 1, handle, userData2);
    EXPECT_EQ(program.responses.size(), 3u);
  }
  EXPECT_TRUE(program.handlers.empty()) << "the messenger removes its handlers when it goes";
}

}  // namespace
}  // namespace lumenar
