/*
 * Carries byte messages between the program's handlers, kept as std::function, and the library's,
 * kept as C callbacks, in two maps keyed by channel name. Messages and replies become closures in
 * one queue, which an idle source of the main loop runs. A library message enters through abiSend
 * and is answered through a Responder; a program message enters through send and is answered
 * through a LumenarResponseHandle. The functions for methods and events at the end add encoding
 * and decoding on top of the byte channels.
 */
#include "embedding/host_messenger.h"

#include <glib.h>

#include <exception>
#include <utility>

// The handle of one program message that a library handler answers.
struct LumenarResponseHandle {
  // Empty when the sender wants no reply; abiRespond's closure checks for that.
  lumenar::HostMessenger::ReplyHandler onReply;
};

namespace lumenar {

namespace {

ByteBuffer copyBytes(const std::uint8_t* data, std::size_t size) {
  // The copy lets a queued delivery outlive the caller's buffer. With size 0 the pointer is not
  // touched, so it may be null.
  return size == 0 ? ByteBuffer() : ByteBuffer(data, data + size);
}

}  // namespace

// Leaves the source without a messenger, so that its destructor sends nothing.
HostMessenger::Responder::Responder(Responder&& other) noexcept
    : messenger_(std::exchange(other.messenger_, nullptr)),
      callback_(std::exchange(other.callback_, nullptr)),
      userData_(std::exchange(other.userData_, nullptr)) {}

HostMessenger::Responder& HostMessenger::Responder::operator=(Responder&& other) noexcept {
  if (this != &other) {
    // A message still open here gets its empty reply before this responder takes over another one.
    if (messenger_) reply({});
    messenger_ = std::exchange(other.messenger_, nullptr);
    callback_ = std::exchange(other.callback_, nullptr);
    userData_ = std::exchange(other.userData_, nullptr);
  }
  return *this;
}

HostMessenger::Responder::~Responder() {
  if (messenger_) reply({});
}

void HostMessenger::Responder::reply(ByteBuffer bytes) {
  // Taking the messenger away marks the message as answered: a second reply, or the destructor,
  // then does nothing.
  HostMessenger* messenger = std::exchange(messenger_, nullptr);
  if (!messenger) return;
  messenger->post([messenger, callback = callback_, userData = userData_, bytes = std::move(bytes)]() mutable {
    messenger->replyToLibrary(callback, userData, std::move(bytes));
  });
}

HostMessenger::HostMessenger() : abi_{this, &HostMessenger::abiSend, &HostMessenger::abiRespond, &HostMessenger::abiSetHandler} {}

HostMessenger::~HostMessenger() {
  // The idle source holds this object's raw pointer and must not fire after it is gone. Deliveries
  // still queued are dropped.
  if (sourceId_ != 0) g_source_remove(sourceId_);
}

void HostMessenger::setHandler(const std::string& channel, MessageHandler handler) {
  if (handler) {
    programHandlers_[channel] = std::move(handler);
  } else {
    programHandlers_.erase(channel);
  }
}

void HostMessenger::send(const std::string& channel, ByteBuffer message, ReplyHandler onReply) {
  post([this, channel, message = std::move(message), onReply = std::move(onReply)]() mutable {
    deliverToLibrary(channel, std::move(message), std::move(onReply));
  });
}

void HostMessenger::post(std::function<void()> delivery) {
  queue_.push_back(std::move(delivery));
  schedule();
}

void HostMessenger::schedule() {
  // One pending source is enough for the whole queue.
  if (sourceId_ != 0) return;
  sourceId_ = g_idle_add_full(
      G_PRIORITY_DEFAULT_IDLE,
      [](gpointer self) -> gboolean {
        static_cast<HostMessenger*>(self)->drain();
        return G_SOURCE_REMOVE;
      },
      this, nullptr);
}

void HostMessenger::drain() {
  // The source ends with this call, so its id is forgotten first; otherwise a post made by a
  // handler would find it set and schedule nothing.
  sourceId_ = 0;
  // Inside a nested main loop of a handler: wait for that handler to return.
  if (dispatching_) return;
  dispatching_ = true;
  // Only what was queued before this pass, so that a ping-pong of messages
  // still lets the loop draw and handle input in between.
  for (std::size_t n = queue_.size(); n > 0 && !queue_.empty(); --n) {
    // Taken off the queue before it runs, so that the handler may post more and a failed delivery
    // is not repeated.
    std::function<void()> delivery = std::move(queue_.front());
    queue_.pop_front();
    // A std::exception ends only this delivery: it stays out of GLib's C code, and the pass goes
    // on.
    try {
      delivery();
    } catch (const std::exception& e) {
      g_printerr("lumenar: a channel handler failed: %s\n", e.what());
    }
  }
  dispatching_ = false;
  // Picks up what was added during the pass and what a nested loop left waiting. With two
  // deliveries queued and the first posting a third, n starts at 2, both run, and the third waits
  // for the next idle source.
  if (!queue_.empty()) schedule();
}

void HostMessenger::deliverToProgram(const std::string& channel, ByteBuffer message, LumenarReplyCallback reply,
                                     void* userData) {
  auto it = programHandlers_.find(channel);
  if (it == programHandlers_.end()) {
    // Queued like any answer, so that replies keep the order of handling.
    post([this, reply, userData] { replyToLibrary(reply, userData, std::nullopt); });
    return;
  }
  // A copy: the handler may replace itself.
  MessageHandler handler = it->second;
  // The responder exists before the handler runs, so even a handler that throws leaves an answer,
  // sent by the responder's destructor.
  handler(std::move(message), Responder(this, reply, userData));
}

void HostMessenger::deliverToLibrary(const std::string& channel, ByteBuffer message, ReplyHandler onReply) {
  auto it = libraryHandlers_.find(channel);
  if (it == libraryHandlers_.end()) {
    if (onReply) post([onReply = std::move(onReply)] { onReply(std::nullopt); });
    return;
  }
  LibraryHandler handler = it->second;
  // The library now holds the handle and must pass it to abiRespond exactly once, which deletes
  // it. The message bytes last only until the callback returns, so the library must copy what it
  // needs later.
  auto* response = new LumenarResponseHandle{std::move(onReply)};
  handler.callback(message.data(), message.size(), response, handler.userData);
}

void HostMessenger::replyToLibrary(LumenarReplyCallback callback, void* userData, std::optional<ByteBuffer> reply) {
  if (!callback) return;
  // An empty buffer is still a reply, with size 0 and 1 as the third argument; nullopt, used when
  // the channel has no handler, gives 0 there.
  if (reply) {
    callback(reply->data(), reply->size(), 1, userData);
  } else {
    callback(nullptr, 0, 0, userData);
  }
}

void HostMessenger::abiSend(void* context, const char* channel, const std::uint8_t* message, std::size_t size,
                            LumenarReplyCallback reply, void* userData) {
  auto* self = static_cast<HostMessenger*>(context);
  self->post([self, channel = std::string(channel), bytes = copyBytes(message, size), reply, userData]() mutable {
    self->deliverToProgram(channel, std::move(bytes), reply, userData);
  });
}

void HostMessenger::abiRespond(void* context, LumenarResponseHandle* response, const std::uint8_t* reply,
                               std::size_t size) {
  auto* self = static_cast<HostMessenger*>(context);
  // The reply handler is moved out because the handle is deleted below, before the queued closure
  // runs.
  self->post([onReply = std::move(response->onReply), bytes = copyBytes(reply, size)]() mutable {
    if (onReply) onReply(std::move(bytes));
  });
  delete response;
}

void HostMessenger::abiSetHandler(void* context, const char* channel, LumenarMessageCallback handler,
                                  void* userData) {
  auto* self = static_cast<HostMessenger*>(context);
  if (handler) {
    // Takes effect at once, not through the queue: messages already waiting go to the handler
    // found when they are delivered.
    self->libraryHandlers_[channel] = LibraryHandler{handler, userData};
  } else {
    self->libraryHandlers_.erase(channel);
  }
}

void setMethodHandler(HostMessenger& messenger, const std::string& channel, HostMethodHandler handler) {
  // Checked here because the lambda below would count as a handler even around an empty function,
  // and the channel would not be removed.
  if (!handler) {
    messenger.setHandler(channel, {});
    return;
  }
  setDeferredMethodHandler(messenger, channel,
                           [handler = std::move(handler)](const MethodCall& call, HostMessenger::Responder responder) {
                             replyWithResponse(responder, handler(call));
                           });
}

void setDeferredMethodHandler(HostMessenger& messenger, const std::string& channel, HostDeferredMethodHandler handler) {
  if (!handler) {
    messenger.setHandler(channel, {});
    return;
  }
  messenger.setHandler(channel, [handler = std::move(handler)](ByteBuffer message, HostMessenger::Responder responder) {
    std::optional<MethodCall> call;
    try {
      call = decodeMethodCall(message);
    } catch (const MethodCodecException& e) {
      responder.reply(encodeErrorEnvelope("malformed_call", std::string(e.what()), {}));
      return;
    }
    // The call lives only until the handler returns; a handler that answers later must copy what
    // it needs from it.
    handler(*call, std::move(responder));
  });
}

void replyWithResponse(HostMessenger::Responder& responder, const MethodResponse& response) {
  responder.reply(encodeMethodResponse(response));
}

void invokeLibraryMethod(HostMessenger& messenger, const std::string& channel, const MethodCall& call,
                         std::function<void(std::optional<MethodResponse>)> onReply) {
  messenger.send(channel, encodeMethodCall(call), [onReply = std::move(onReply)](std::optional<ByteBuffer> reply) {
    if (!onReply) return;
    std::optional<MethodResponse> response;
    if (reply) {
      try {
        response = decodeMethodResponse(*reply);
      } catch (const MethodCodecException&) {
      }
    }
    onReply(std::move(response));
  });
}

void sendLibraryEvent(HostMessenger& messenger, const std::string& channel, const CodecValue& event) {
  // Sent without a reply handler, so whatever the library answers is dropped.
  messenger.send(channel, encodeSuccessEnvelope(event));
}

}  // namespace lumenar
