#pragma once

// A messenger that stands for the program in the library's tests: it records
// what the library sends, lets the test answer it, and delivers messages from
// the "program" to the handlers the library installed.

#include <deque>
#include <map>
#include <optional>
#include <string>

#include "platform/channel.h"

namespace lumenar::testing {

class FakeMessenger final : public BinaryMessenger {
 public:
  FakeMessenger() = default;
  FakeMessenger(const FakeMessenger&) = delete;
  FakeMessenger& operator=(const FakeMessenger&) = delete;
  // What the test left unanswered gets the empty answer, as the program gives
  // when it has no handler: the library frees a reply handler only when its
  // answer comes.
  ~FakeMessenger() override {
    while (!sent.empty()) replyNoHandler();
  }

  struct Sent {
    std::string channel;
    ByteBuffer message;
    ReplyHandler onReply;

    MethodCall call() const { return decodeMethodCall(message); }
  };

  void send(const std::string& channel, ByteBuffer message, ReplyHandler onReply) override {
    sent.push_back(Sent{channel, std::move(message), std::move(onReply)});
  }

  void setMessageHandler(const std::string& channel, MessageHandler handler) override {
    if (handler) {
      handlers[channel] = std::move(handler);
    } else {
      handlers.erase(channel);
    }
  }

  // Takes the oldest message sent and answers it.
  Sent take() {
    Sent s = std::move(sent.front());
    sent.pop_front();
    return s;
  }
  void reply(const MethodResponse& response) {
    Sent s = take();
    if (s.onReply) s.onReply(encodeMethodResponse(response));
  }
  void replyBytes(ByteBuffer bytes) {
    Sent s = take();
    if (s.onReply) s.onReply(std::move(bytes));
  }
  void replyNoHandler() {
    Sent s = take();
    if (s.onReply) s.onReply(std::nullopt);
  }

  // A message from the program; the library's answer, or none when it has no
  // handler (an empty answer means not implemented).
  std::optional<ByteBuffer> deliver(const std::string& channel, ByteBuffer message) {
    auto it = handlers.find(channel);
    if (it == handlers.end()) return std::nullopt;
    std::optional<ByteBuffer> answer;
    MessageHandler handler = it->second;
    handler(std::move(message), MessageResponder([&answer](ByteBuffer reply) { answer = std::move(reply); }));
    return answer;
  }
  std::optional<MethodResponse> deliverCall(const std::string& channel, const MethodCall& call) {
    auto answer = deliver(channel, encodeMethodCall(call));
    if (!answer) return std::nullopt;
    return decodeMethodResponse(*answer);
  }

  std::deque<Sent> sent;
  std::map<std::string, MessageHandler> handlers;
};

// The message of a failed outcome, or "" when it did not fail.
template <class T>
std::string failureMessage(const CallOutcome<T>& outcome) {
  if (outcome.ok()) return "";
  try {
    std::rethrow_exception(outcome.failure());
  } catch (const std::exception& e) {
    return e.what();
  }
  return "?";
}

}  // namespace lumenar::testing
