#pragma once

// The program's half of the messenger: named channels between the program's
// handlers and the library's. Every message and every reply goes through one
// queue that the GLib main loop drains, so nothing is ever delivered inside the
// call that sends it, handlers never run inside one another, and order is
// kept. A nested main loop inside a handler (a modal dialog) delivers nothing
// until that handler has returned.

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/lumenar_embedding.h"
#include "platform/method_codec.h"

namespace lumenar {

class HostMessenger {
 public:
  // The reply, or none when nothing handles the channel.
  using ReplyHandler = std::function<void(std::optional<ByteBuffer>)>;

  // Answers one message of the library exactly once; destroyed unanswered it
  // sends the empty reply (not implemented).
  class Responder {
   public:
    Responder() = default;
    Responder(Responder&& other) noexcept;
    Responder& operator=(Responder&& other) noexcept;
    Responder(const Responder&) = delete;
    Responder& operator=(const Responder&) = delete;
    ~Responder();

    void reply(ByteBuffer bytes);

   private:
    friend class HostMessenger;
    Responder(HostMessenger* messenger, LumenarReplyCallback callback, void* userData)
        : messenger_(messenger), callback_(callback), userData_(userData) {}

    HostMessenger* messenger_ = nullptr;
    LumenarReplyCallback callback_ = nullptr;
    void* userData_ = nullptr;
  };

  using MessageHandler = std::function<void(ByteBuffer message, Responder responder)>;

  HostMessenger();
  ~HostMessenger();
  HostMessenger(const HostMessenger&) = delete;
  HostMessenger& operator=(const HostMessenger&) = delete;

  // The program's handler of a channel (messages from the library); an empty
  // handler removes it.
  void setHandler(const std::string& channel, MessageHandler handler);
  // A message to the library's handler of the channel.
  void send(const std::string& channel, ByteBuffer message, ReplyHandler onReply = {});

  // What the library receives in its embedding struct.
  const LumenarMessenger* abi() const { return &abi_; }

  // Whether deliveries wait in the queue (for tests that pump the loop).
  bool hasPending() const { return !queue_.empty(); }

 private:
  struct LibraryHandler {
    LumenarMessageCallback callback = nullptr;
    void* userData = nullptr;
  };

  void post(std::function<void()> delivery);
  void schedule();
  void drain();
  void deliverToProgram(const std::string& channel, ByteBuffer message, LumenarReplyCallback reply, void* userData);
  void deliverToLibrary(const std::string& channel, ByteBuffer message, ReplyHandler onReply);
  void replyToLibrary(LumenarReplyCallback callback, void* userData, std::optional<ByteBuffer> reply);

  static void abiSend(void* context, const char* channel, const std::uint8_t* message, std::size_t size,
                      LumenarReplyCallback reply, void* userData);
  static void abiRespond(void* context, LumenarResponseHandle* response, const std::uint8_t* reply, std::size_t size);
  static void abiSetHandler(void* context, const char* channel, LumenarMessageCallback handler, void* userData);

  LumenarMessenger abi_;
  std::map<std::string, MessageHandler> programHandlers_;
  std::map<std::string, LibraryHandler> libraryHandlers_;
  std::deque<std::function<void()>> queue_;
  unsigned sourceId_ = 0;
  bool dispatching_ = false;
};

// Method channels on the program's side.
using HostMethodHandler = std::function<MethodResponse(const MethodCall& call)>;

// Serves a method channel with a handler that answers at once. A message that
// does not decode gets the error reply "malformed_call".
void setMethodHandler(HostMessenger& messenger, const std::string& channel, HostMethodHandler handler);

// Serves a method channel whose handler answers when its work is done, in
// this turn of the loop or a later one, through the responder (see
// replyWithResponse). The holder of a responder must not outlive the
// messenger; a responder dropped unanswered sends the empty reply.
using HostDeferredMethodHandler = std::function<void(const MethodCall& call, HostMessenger::Responder responder)>;
void setDeferredMethodHandler(HostMessenger& messenger, const std::string& channel, HostDeferredMethodHandler handler);

// Answers a method call with the encoded response.
void replyWithResponse(HostMessenger::Responder& responder, const MethodResponse& response);

// Calls a method of the library; the reply is none when the library does not
// handle the channel or the reply does not decode.
void invokeLibraryMethod(HostMessenger& messenger, const std::string& channel, const MethodCall& call,
                         std::function<void(std::optional<MethodResponse>)> onReply = {});

// Sends one event of an event channel (a success envelope).
void sendLibraryEvent(HostMessenger& messenger, const std::string& channel, const CodecValue& event);

}  // namespace lumenar
