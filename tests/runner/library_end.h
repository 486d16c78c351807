#pragma once

// The library's end of the program's messenger, as the runner's tests play
// it: raw C calls on the embedding's interface, and the GLib loop pumped by
// hand.

#include <glib.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "embedding/host_messenger.h"

namespace lumenar::testing {

inline void pumpLoop() {
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
}

class LibraryEnd {
 public:
  // What a library handler does with a message: the answer, or none to keep
  // the response handle for later.
  using Handler = std::function<std::optional<ByteBuffer>(const ByteBuffer& message)>;

  explicit LibraryEnd(HostMessenger& messenger) : abi_(*messenger.abi()) {}

  // Sends to the program; the reply lands in replies (none: no handler).
  void send(const std::string& channel, const ByteBuffer& message) {
    auto* slot = new std::function<void(std::optional<ByteBuffer>)>(
        [this](std::optional<ByteBuffer> r) { replies.push_back(std::move(r)); });
    abi_.send(abi_.context, channel.c_str(), message.data(), message.size(),
              [](const std::uint8_t* data, std::size_t size, int handled, void* userData) {
                std::unique_ptr<std::function<void(std::optional<ByteBuffer>)>> f(
                    static_cast<std::function<void(std::optional<ByteBuffer>)>*>(userData));
                (*f)(handled ? std::optional<ByteBuffer>(ByteBuffer(data, data + size)) : std::nullopt);
              },
              slot);
  }
  void call(const std::string& channel, const MethodCall& call) { send(channel, encodeMethodCall(call)); }
  MethodResponse lastResponse() const { return decodeMethodResponse(*replies.back()); }

  void handle(const std::string& channel, Handler handler) {
    handlers_[channel] = std::make_unique<Entry>(Entry{this, channel, std::move(handler)});
    abi_.setHandler(abi_.context, channel.c_str(), &LibraryEnd::onMessage, handlers_[channel].get());
  }
  void unhandle(const std::string& channel) {
    abi_.setHandler(abi_.context, channel.c_str(), nullptr, nullptr);
    handlers_.erase(channel);
  }
  // Answers a message whose handle was kept.
  void respondLater(std::size_t index, const ByteBuffer& reply) {
    abi_.respond(abi_.context, kept[index], reply.data(), reply.size());
  }

  std::vector<std::optional<ByteBuffer>> replies;
  std::vector<std::pair<std::string, ByteBuffer>> received;
  std::vector<LumenarResponseHandle*> kept;

 private:
  struct Entry {
    LibraryEnd* self;
    std::string channel;
    Handler handler;
  };

  static void onMessage(const std::uint8_t* data, std::size_t size, LumenarResponseHandle* response, void* userData) {
    auto* entry = static_cast<Entry*>(userData);
    LibraryEnd* self = entry->self;
    ByteBuffer message(data, data + size);
    self->received.emplace_back(entry->channel, message);
    std::optional<ByteBuffer> answer = entry->handler(message);
    if (answer) {
      self->abi_.respond(self->abi_.context, response, answer->data(), answer->size());
    } else {
      self->kept.push_back(response);
    }
  }

  LumenarMessenger abi_;
  std::map<std::string, std::unique_ptr<Entry>> handlers_;
};

}  // namespace lumenar::testing
