#pragma once

// The library's side of the messenger: named channels carrying byte messages
// to and from the program, and the method and event channels built on the
// method codec. Replies and incoming messages arrive from the main loop, never
// inside the call that sends.

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "core/base/error.h"
#include "platform/lumenar_embedding.h"
#include "platform/method_codec.h"

namespace lumenar {

// The result of an asynchronous call: a value, or the exception that ended it.
template <class T>
class CallOutcome {
 public:
  CallOutcome(T value) : v_(std::move(value)) {}
  static CallOutcome failure(std::exception_ptr error) { return CallOutcome(std::move(error), 0); }

  bool ok() const { return v_.index() == 0; }
  // The value; rethrows the failure.
  const T& value() const {
    if (!ok()) std::rethrow_exception(std::get<1>(v_));
    return std::get<0>(v_);
  }
  std::exception_ptr failure() const { return ok() ? nullptr : std::get<1>(v_); }

 private:
  CallOutcome(std::exception_ptr error, int) : v_(std::in_place_index<1>, std::move(error)) {}

  std::variant<T, std::exception_ptr> v_;
};

// The value of calls that answer nothing.
using Done = std::monostate;

// Called once with the outcome; an empty function ignores it.
template <class T>
using Reply = std::function<void(CallOutcome<T>)>;

// An error reply of the program's side.
class PlatformException : public RuntimeError {
 public:
  PlatformException(std::string code, std::optional<std::string> message, CodecValue details = {})
      : RuntimeError(message ? code + ": " + *message : code),
        code_(std::move(code)),
        message_(std::move(message)),
        details_(std::move(details)) {}

  const std::string& code() const { return code_; }
  const std::optional<std::string>& message() const { return message_; }
  const CodecValue& details() const { return details_; }

 private:
  std::string code_;
  std::optional<std::string> message_;
  CodecValue details_;
};

// No handler for the channel, or the handler does not implement the method.
class MissingPluginException : public RuntimeError {
 public:
  MissingPluginException(const std::string& channel, const std::string& method)
      : RuntimeError("No implementation found for method " + method + " on channel " + channel) {}
};

// Answers one received message exactly once. Destroyed without an answer, it
// sends the empty reply (not implemented), so the sender never waits forever.
class MessageResponder {
 public:
  using Sink = std::function<void(ByteBuffer)>;

  MessageResponder() = default;
  explicit MessageResponder(Sink sink) : sink_(std::move(sink)) {}
  MessageResponder(MessageResponder&& other) noexcept : sink_(std::exchange(other.sink_, nullptr)) {}
  MessageResponder& operator=(MessageResponder&& other) noexcept;
  MessageResponder(const MessageResponder&) = delete;
  MessageResponder& operator=(const MessageResponder&) = delete;
  ~MessageResponder();

  // Later calls do nothing.
  void reply(ByteBuffer bytes);
  bool replied() const { return !sink_; }

 private:
  Sink sink_;
};

// The reply to a sent message, or none when no handler serves the channel.
using ReplyHandler = std::function<void(std::optional<ByteBuffer>)>;
using MessageHandler = std::function<void(ByteBuffer message, MessageResponder responder)>;

class BinaryMessenger {
 public:
  virtual ~BinaryMessenger() = default;
  virtual void send(const std::string& channel, ByteBuffer message, ReplyHandler onReply) = 0;
  // Replaces the handler of a channel; an empty handler removes it.
  virtual void setMessageHandler(const std::string& channel, MessageHandler handler) = 0;
};

// The messenger that the program hands to the library's entry point.
class EmbeddingMessenger final : public BinaryMessenger {
 public:
  explicit EmbeddingMessenger(const LumenarMessenger& abi);
  ~EmbeddingMessenger() override;
  EmbeddingMessenger(const EmbeddingMessenger&) = delete;
  EmbeddingMessenger& operator=(const EmbeddingMessenger&) = delete;

  void send(const std::string& channel, ByteBuffer message, ReplyHandler onReply) override;
  void setMessageHandler(const std::string& channel, MessageHandler handler) override;

 private:
  struct HandlerEntry;
  static void onMessage(const std::uint8_t* data, std::size_t size, LumenarResponseHandle* response, void* userData);

  LumenarMessenger abi_;
  std::map<std::string, std::unique_ptr<HandlerEntry>> handlers_;
};

// The answer that a library-side method handler gives. Destroyed without an
// answer it replies not implemented.
class MethodResultSink {
 public:
  explicit MethodResultSink(MessageResponder responder) : responder_(std::move(responder)) {}

  void success(CodecValue value = {});
  void error(std::string code, std::optional<std::string> message = std::nullopt, CodecValue details = {});
  void notImplemented();
  void respond(const MethodResponse& response);

 private:
  MessageResponder responder_;
};

using MethodCallHandler = std::function<void(const MethodCall& call, MethodResultSink result)>;

class MethodChannel {
 public:
  MethodChannel(BinaryMessenger& messenger, std::string name) : messenger_(messenger), name_(std::move(name)) {}

  const std::string& name() const { return name_; }

  // The reply as it came: a missing handler counts as not implemented. Only a
  // reply that does not decode ends as a failure.
  void invokeMethod(const std::string& method, CodecValue argument, Reply<MethodResponse> onResponse) const;
  // The success value; an error reply fails with PlatformException, not
  // implemented (or no handler) with MissingPluginException.
  void invoke(const std::string& method, CodecValue argument, Reply<CodecValue> onResult) const;

  // Serves calls that the program makes on this channel; empty removes it.
  void setMethodCallHandler(MethodCallHandler handler);

 private:
  BinaryMessenger& messenger_;
  std::string name_;
};

// A stream of events from the program. Listening installs the handler and
// asks the program with "listen"; cancelling asks with "cancel" and removes
// it. Each event is a success envelope (the value) or an error envelope; the
// empty message ends the stream.
class EventChannel {
 public:
  using EventHandler = std::function<void(const CodecValue&)>;
  using ErrorHandler = std::function<void(std::exception_ptr)>;

  EventChannel(BinaryMessenger& messenger, std::string name) : messenger_(messenger), name_(std::move(name)) {}
  ~EventChannel();
  EventChannel(const EventChannel&) = delete;
  EventChannel& operator=(const EventChannel&) = delete;

  const std::string& name() const { return name_; }
  // Replaces an earlier listener. Errors come as PlatformException, or as
  // MethodCodecException for an event that does not decode.
  void listen(EventHandler onEvent, ErrorHandler onError, std::function<void()> onDone = {});
  void cancel();
  bool listening() const { return listening_; }

 private:
  BinaryMessenger& messenger_;
  std::string name_;
  bool listening_ = false;
};

}  // namespace lumenar
