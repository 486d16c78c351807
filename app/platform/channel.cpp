/*
 * Carries messages over the C boundary to the program and builds method calls and event streams on
 * them. An outgoing call passes from MethodChannel to the messenger's send, and its reply returns
 * through replyTrampoline to the lambda that decodes it. An incoming message enters at onMessage,
 * which wraps the response handle in a MessageResponder that the handler may answer at once or
 * keep for later. Method and event channels hold only a reference to the messenger, so it must
 * outlive them.
 */
#include "platform/channel.h"

#include <cstdio>

namespace lumenar {

namespace {

// A callback must not unwind into the program's C frames; what escapes is
// reported and dropped.
template <class F>
void guarded(const char* what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lumenar: %s failed: %s\n", what, e.what());
  } catch (...) {
    std::fprintf(stderr, "lumenar: %s failed\n", what);
  }
}

// Takes back the ReplyHandler that send released as user data and frees it on every path, so the
// program must call this exactly once for each message sent.
void replyTrampoline(const std::uint8_t* data, std::size_t size, int handled, void* userData) {
  std::unique_ptr<ReplyHandler> onReply(static_cast<ReplyHandler*>(userData));
  if (!*onReply) return;
  guarded("a reply handler", [&] {
    // Separates an empty reply from no handler: the first arrives as an empty buffer, the second
    // as nullopt.
    if (handled) {
      (*onReply)(ByteBuffer(data, data + size));
    } else {
      (*onReply)(std::nullopt);
    }
  });
}

}  // namespace

// The user data registered for one channel. It has its own copy of the C messenger, so the static
// onMessage can answer without an EmbeddingMessenger.
struct EmbeddingMessenger::HandlerEntry {
  LumenarMessenger abi;
  MessageHandler handler;
};

void EmbeddingMessenger::onMessage(const std::uint8_t* data, std::size_t size, LumenarResponseHandle* response,
                                   void* userData) {
  auto* entry = static_cast<HandlerEntry*>(userData);
  // Copied because the responder may be answered after the entry is gone: a handler can remove
  // itself, or keep the responder beyond this call.
  LumenarMessenger abi = entry->abi;
  MessageResponder responder([abi, response](ByteBuffer reply) {
    abi.respond(abi.context, response, reply.data(), reply.size());
  });
  // A copy, so that a handler may replace itself while it runs.
  MessageHandler handler = entry->handler;
  // If the handler throws while it still holds the unanswered responder, unwinding destroys it and
  // the empty reply goes out.
  guarded("a channel handler", [&] { handler(ByteBuffer(data, data + size), std::move(responder)); });
}

MessageResponder& MessageResponder::operator=(MessageResponder&& other) noexcept {
  if (this != &other) {
    // The message this responder still owed an answer gets the empty reply before its sink is
    // overwritten.
    if (sink_) sink_({});
    // A plain move may leave a std::function in an unspecified state; the exchange makes the
    // source empty, so only one of the two can answer.
    sink_ = std::exchange(other.sink_, nullptr);
  }
  return *this;
}

MessageResponder::~MessageResponder() {
  if (sink_) sink_({});
}

void MessageResponder::reply(ByteBuffer bytes) {
  if (!sink_) return;
  // Cleared before the call, so that a second reply made while the sink runs finds nothing to
  // send.
  Sink sink = std::exchange(sink_, nullptr);
  sink(std::move(bytes));
}

EmbeddingMessenger::EmbeddingMessenger(const LumenarMessenger& abi) : abi_(abi) {}

EmbeddingMessenger::~EmbeddingMessenger() {
  // The program holds raw pointers to the entries, so each channel is unregistered before the map
  // frees them.
  for (const auto& [channel, entry] : handlers_) abi_.setHandler(abi_.context, channel.c_str(), nullptr, nullptr);
}

void EmbeddingMessenger::send(const std::string& channel, ByteBuffer message, ReplyHandler onReply) {
  auto owned = std::make_unique<ReplyHandler>(std::move(onReply));
  abi_.send(abi_.context, channel.c_str(), message.data(), message.size(), &replyTrampoline, owned.release());
}

void EmbeddingMessenger::setMessageHandler(const std::string& channel, MessageHandler handler) {
  if (!handler) {
    abi_.setHandler(abi_.context, channel.c_str(), nullptr, nullptr);
    handlers_.erase(channel);
    return;
  }
  auto entry = std::make_unique<HandlerEntry>(HandlerEntry{abi_, std::move(handler)});
  abi_.setHandler(abi_.context, channel.c_str(), &EmbeddingMessenger::onMessage, entry.get());
  // Frees an earlier entry only now, after the new one is registered, so the program's pointer
  // never refers to a freed entry.
  handlers_[channel] = std::move(entry);
}

void MethodResultSink::success(CodecValue value) { responder_.reply(encodeSuccessEnvelope(value)); }

void MethodResultSink::error(std::string code, std::optional<std::string> message, CodecValue details) {
  responder_.reply(encodeErrorEnvelope(code, message, details));
}

void MethodResultSink::notImplemented() { responder_.reply({}); }

void MethodResultSink::respond(const MethodResponse& response) { responder_.reply(encodeMethodResponse(response)); }

void MethodChannel::invokeMethod(const std::string& method, CodecValue argument,
                                 Reply<MethodResponse> onResponse) const {
  messenger_.send(name_, encodeMethodCall(MethodCall{method, std::move(argument)}),
                  [onResponse = std::move(onResponse)](std::optional<ByteBuffer> reply) {
                    // An empty callback is allowed; EventChannel::cancel passes one.
                    if (!onResponse) return;
                    if (!reply) {
                      onResponse(MethodResponse::notImplemented());
                      return;
                    }
                    // The decoded response is handed over outside the try block, so a
                    // MethodCodecException thrown by onResponse itself is not taken for a bad
                    // reply and reported to it again.
                    std::optional<MethodResponse> response;
                    try {
                      response = decodeMethodResponse(*reply);
                    } catch (const MethodCodecException&) {
                      onResponse(CallOutcome<MethodResponse>::failure(std::current_exception()));
                      return;
                    }
                    onResponse(std::move(*response));
                  });
}

void MethodChannel::invoke(const std::string& method, CodecValue argument, Reply<CodecValue> onResult) const {
  // The name and method are copied for the exception text, as the reply may come after this
  // MethodChannel is gone.
  invokeMethod(method, std::move(argument),
               [channel = name_, method, onResult = std::move(onResult)](CallOutcome<MethodResponse> outcome) {
                 if (!onResult) return;
                 if (!outcome.ok()) {
                   onResult(CallOutcome<CodecValue>::failure(outcome.failure()));
                   return;
                 }
                 const MethodResponse& response = outcome.value();
                 switch (response.kind()) {
                   case MethodResponse::Kind::success:
                     onResult(response.value());
                     return;
                   case MethodResponse::Kind::error:
                     onResult(CallOutcome<CodecValue>::failure(std::make_exception_ptr(PlatformException(
                         response.errorCode(), response.errorMessage(), response.errorDetails()))));
                     return;
                   case MethodResponse::Kind::notImplemented:
                     onResult(CallOutcome<CodecValue>::failure(
                         std::make_exception_ptr(MissingPluginException(channel, method))));
                     return;
                 }
               });
}

void MethodChannel::setMethodCallHandler(MethodCallHandler handler) {
  if (!handler) {
    messenger_.setMessageHandler(name_, {});
    return;
  }
  messenger_.setMessageHandler(name_, [handler = std::move(handler)](ByteBuffer message, MessageResponder responder) {
    std::optional<MethodCall> call;
    try {
      call = decodeMethodCall(message);
    } catch (const MethodCodecException& e) {
      // An explicit error, since the empty reply would tell the program that the method is not
      // implemented.
      responder.reply(encodeErrorEnvelope("malformed_call", std::string(e.what()), {}));
      return;
    }
    handler(*call, MethodResultSink(std::move(responder)));
  });
}

EventChannel::~EventChannel() { cancel(); }

void EventChannel::listen(EventHandler onEvent, ErrorHandler onError, std::function<void()> onDone) {
  // Installed before "listen" is sent, so that the first event finds its handler. The lambda
  // captures the callbacks but not this.
  messenger_.setMessageHandler(name_, [onEvent, onError, onDone](ByteBuffer message, MessageResponder responder) {
    // Events need no answer, so the message is acknowledged before the callbacks run, whatever
    // they do.
    responder.reply({});
    if (message.empty()) {
      if (onDone) onDone();
      return;
    }
    std::optional<MethodResponse> event;
    try {
      event = decodeMethodResponse(message);
    } catch (const MethodCodecException&) {
      if (onError) onError(std::current_exception());
      return;
    }
    if (event->isSuccess()) {
      if (onEvent) onEvent(event->value());
    } else if (onError) {
      onError(std::make_exception_ptr(
          PlatformException(event->errorCode(), event->errorMessage(), event->errorDetails())));
    }
  });
  listening_ = true;
  // A temporary channel is enough, because the reply callback keeps its own copy of onError. A
  // failed "listen" is reported there, but the handler stays installed and listening_ stays true
  // until cancel.
  MethodChannel(messenger_, name_).invokeMethod("listen", CodecValue(), [onError](CallOutcome<MethodResponse> outcome) {
    if (!onError) return;
    if (!outcome.ok()) {
      onError(outcome.failure());
    } else if (outcome.value().isError()) {
      const MethodResponse& r = outcome.value();
      onError(std::make_exception_ptr(PlatformException(r.errorCode(), r.errorMessage(), r.errorDetails())));
    }
  });
}

void EventChannel::cancel() {
  // Makes the destructor do nothing after an explicit cancel, or when listen was never called. The
  // end of the stream does not clear the flag.
  if (!listening_) return;
  listening_ = false;
  // Removed before "cancel" is sent, so that no later event reaches the callbacks while the
  // program is still stopping.
  messenger_.setMessageHandler(name_, {});
  MethodChannel(messenger_, name_).invokeMethod("cancel", CodecValue(), {});
}

}  // namespace lumenar
