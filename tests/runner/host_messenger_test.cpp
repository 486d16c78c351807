/*
 * Checks how the program and the library exchange messages over HostMessenger while both run on
 * one GLib loop. A LibraryEnd on the messenger's C interface plays the other side: a message from
 * either end is queued, and pumpLoop delivers it, so the tests send, pump, and then read what
 * LibraryEnd recorded. A reply reaches the library as bytes, as an empty buffer for not
 * implemented, or as nullopt for no handler. The last two tests put the method codec on top of the
 * raw bytes.
 */
#include "embedding/host_messenger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runner/library_end.h"

namespace lumenar {
namespace {

using testing::LibraryEnd;
using testing::pumpLoop;

TEST(HostMessenger, DeliversLibraryMessagesFromTheLoopNotInsideSend) {
  HostMessenger messenger;
  LibraryEnd library(messenger);
  std::vector<std::string> seen;
  messenger.setHandler("c", [&](ByteBuffer message, HostMessenger::Responder responder) {
    seen.push_back(std::string(message.begin(), message.end()));
    responder.reply(ByteBuffer{'o', 'k'});
  });

  library.send("c", {'a'});
  library.send("c", {'b'});
  // Both sends have returned and the handler has not run; a messenger that called it straight from
  // send would still pass the order check below.
  EXPECT_TRUE(seen.empty());
  EXPECT_TRUE(messenger.hasPending());
  pumpLoop();
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
  ASSERT_EQ(library.replies.size(), 2u);
  EXPECT_EQ(library.replies[0], ByteBuffer({'o', 'k'}));
}

TEST(HostMessenger, MissingHandlersAndDroppedRespondersStillAnswer) {
  HostMessenger messenger;
  LibraryEnd library(messenger);
  messenger.setHandler("silent", [](ByteBuffer, HostMessenger::Responder) {});

  // Two kinds of silence stay apart: a channel without a handler gives nullopt, while a Responder
  // destroyed unused gives an empty buffer. Either way a reply comes, so the library is not left
  // waiting.
  library.send("nobody", {1});
  library.send("silent", {1});
  pumpLoop();
  ASSERT_EQ(library.replies.size(), 2u);
  EXPECT_EQ(library.replies[0], std::nullopt) << "no handler";
  EXPECT_EQ(library.replies[1], ByteBuffer{}) << "dropped responder: not implemented";

  // An empty function takes the handler away, so the channel that just gave an empty buffer now
  // gives nullopt.
  messenger.setHandler("silent", {});
  library.send("silent", {1});
  pumpLoop();
  EXPECT_EQ(library.replies.back(), std::nullopt);
}

TEST(HostMessenger, SendsToTheLibraryAndGetsItsLaterAnswer) {
  HostMessenger messenger;
  LibraryEnd library(messenger);
  library.handle("events", [](const ByteBuffer& m) -> std::optional<ByteBuffer> {
    if (m == ByteBuffer{1}) return ByteBuffer{2};
    return std::nullopt;  // answered later
  });
  std::vector<std::optional<ByteBuffer>> replies;
  auto record = [&](std::optional<ByteBuffer> r) { replies.push_back(std::move(r)); };
  // {1} is answered at once, {5} has its handle kept as kept[0], and "none" has no library
  // handler. After one pump the two replies are therefore {2} and the nullopt of "none"; the one
  // for {5} is still open.
  messenger.send("events", {1}, record);
  messenger.send("events", {5}, record);
  messenger.send("none", {1}, record);
  EXPECT_TRUE(library.received.empty());
  pumpLoop();
  ASSERT_EQ(library.received.size(), 2u);
  EXPECT_EQ(replies, (std::vector<std::optional<ByteBuffer>>{ByteBuffer{2}, std::nullopt}));

  library.respondLater(0, {7});
  EXPECT_EQ(replies.size(), 2u) << "the reply too comes from the loop";
  pumpLoop();
  EXPECT_EQ(replies.back(), ByteBuffer{7});
}

TEST(HostMessenger, KeepsOrderAndNeverNestsHandlers) {
  HostMessenger messenger;
  LibraryEnd library(messenger);
  std::vector<std::string> log;
  int depth = 0;
  messenger.setHandler("c", [&](ByteBuffer message, HostMessenger::Responder responder) {
    ++depth;
    EXPECT_EQ(depth, 1);
    log.push_back("program:" + std::to_string(message[0]));
    // Sending from a handler queues; it does not run the library now.
    messenger.send("lib", message);
    responder.reply({});
    --depth;
  });
  library.handle("lib", [&](const ByteBuffer& m) -> std::optional<ByteBuffer> {
    log.push_back("library:" + std::to_string(m[0]));
    // Without the condition each library message would cause a new program message, and pumpLoop
    // would not end.
    if (m[0] == 1) library.send("c", {3});
    return ByteBuffer{};
  });
  library.send("c", {1});
  library.send("c", {2});
  pumpLoop();
  // Both directions keep one order of sending: the handlers for 1 and 2 queue library 1 and 2, and
  // library 1 then queues program 3 behind library 2.
  EXPECT_EQ(log, (std::vector<std::string>{"program:1", "program:2", "library:1", "library:2", "program:3",
                                           "library:3"}));
}

TEST(HostMessenger, ANestedMainLoopInAHandlerDeliversNothingUntilItReturns) {
  HostMessenger messenger;
  LibraryEnd library(messenger);
  std::vector<std::string> log;
  messenger.setHandler("c", [&](ByteBuffer message, HostMessenger::Responder) {
    log.push_back("start:" + std::to_string(message[0]));
    // Message 2 is already queued here, so nested delivery would log start:2 before end:1. The
    // fixed count of non-blocking iterations ends even if a source stays ready, where pumpLoop
    // would not.
    if (message[0] == 1) {
      // As a modal dialog would: run the loop inside the handler.
      for (int i = 0; i < 20; ++i) g_main_context_iteration(nullptr, FALSE);
    }
    log.push_back("end:" + std::to_string(message[0]));
  });
  library.send("c", {1});
  library.send("c", {2});
  pumpLoop();
  EXPECT_EQ(log, (std::vector<std::string>{"start:1", "end:1", "start:2", "end:2"}));
}

TEST(HostMessenger, MethodHandlersDecodeAndAnswer) {
  HostMessenger messenger;
  LibraryEnd library(messenger);
  setMethodHandler(messenger, "m", [](const MethodCall& call) {
    if (call.method == "twice") return MethodResponse::success(std::int32_t(*call.argument.intValue() * 2));
    return MethodResponse::notImplemented();
  });
  library.call("m", {"twice", std::int32_t{21}});
  pumpLoop();
  EXPECT_EQ(library.lastResponse(), MethodResponse::success(std::int32_t{42}));
  library.call("m", {"other", {}});
  pumpLoop();
  EXPECT_EQ(library.replies.back(), ByteBuffer{});

  // Decoding fails before the method handler can run, and the caller still gets an answer, an
  // error envelope.
  library.send("m", {0xff});
  pumpLoop();
  EXPECT_EQ(library.lastResponse(), MethodResponse::error("malformed_call", "Message corrupted: unknown type 255"));
}

TEST(HostMessenger, LibraryMethodsAndEvents) {
  HostMessenger messenger;
  LibraryEnd library(messenger);
  library.handle("lib", [](const ByteBuffer& m) -> std::optional<ByteBuffer> {
    MethodCall call = decodeMethodCall(m);
    if (call.method == "bad") return ByteBuffer{9, 9};
    return encodeSuccessEnvelope(call.argument);
  });
  std::vector<std::optional<MethodResponse>> replies;
  auto record = [&](std::optional<MethodResponse> r) { replies.push_back(std::move(r)); };
  invokeLibraryMethod(messenger, "lib", {"echo", "x"}, record);
  invokeLibraryMethod(messenger, "lib", {"bad", {}}, record);
  invokeLibraryMethod(messenger, "elsewhere", {"echo", {}}, record);
  library.handle("events", [](const ByteBuffer&) -> std::optional<ByteBuffer> { return ByteBuffer{}; });
  sendLibraryEvent(messenger, "events", "changed");
  pumpLoop();
  ASSERT_EQ(replies.size(), 3u);
  EXPECT_EQ(replies[0], MethodResponse::success("x"));
  EXPECT_EQ(replies[1], std::nullopt) << "a reply that does not decode counts as none";
  EXPECT_EQ(replies[2], std::nullopt);
  // Of four messages, the one to "elsewhere" meets no handler and is not recorded.
  ASSERT_EQ(library.received.size(), 3u);
  EXPECT_EQ(library.received.back(), std::make_pair(std::string("events"), encodeSuccessEnvelope("changed")));
}

}  // namespace
}  // namespace lumenar
