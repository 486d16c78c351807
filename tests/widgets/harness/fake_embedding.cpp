/*
 * Adapts a C table of function pointers to the C++ FakeMessenger. Sending and handler registration
 * recover the messenger from the context pointer, and lambdas carry each C callback with its
 * userData. A message for a C handler brings a heap-allocated response handle, which respond later
 * uses and frees.
 */
#include "widgets/harness/fake_embedding.h"

#include <utility>

// The library's answer to one message of the program.
struct LumenarResponseHandle {
  lumenar::MessageResponder responder;
};

namespace lumenar::testing {

namespace {

FakeMessenger& messengerOf(void* context) { return *static_cast<FakeMessenger*>(context); }

void send(void* context, const char* channel, const std::uint8_t* message, std::size_t size,
          LumenarReplyCallback reply, void* userData) {
  messengerOf(context).send(channel, ByteBuffer(message, message + size),
                            [reply, userData](std::optional<ByteBuffer> answer) {
                              if (!reply) return;
                              // No answer passes flag 0; an empty answer passes size 0 with flag
                              // 1.
                              if (!answer) {
                                reply(nullptr, 0, 0, userData);
                              } else {
                                reply(answer->data(), answer->size(), 1, userData);
                              }
                            });
}

void respond(void*, LumenarResponseHandle* response, const std::uint8_t* reply, std::size_t size) {
  response->responder.reply(ByteBuffer(reply, reply + size));
  // Pairs with the new in setHandler: one answer spends the handle.
  delete response;
}

void setHandler(void* context, const char* channel, LumenarMessageCallback handler, void* userData) {
  if (!handler) {
    messengerOf(context).setMessageHandler(channel, {});
    return;
  }
  messengerOf(context).setMessageHandler(channel, [handler, userData](ByteBuffer message, MessageResponder responder) {
    // The bytes belong to this lambda's parameter, so the handler must copy what it keeps.
    handler(message.data(), message.size(), new LumenarResponseHandle{std::move(responder)}, userData);
  });
}

}  // namespace

FakeEmbedding::FakeEmbedding(FakeMessenger& messenger, Gtk::Overlay& view, std::string dataDir)
    : messenger_(messenger), dataDir_(std::move(dataDir)) {
  abi_.context = &messenger_;
  abi_.send = &send;
  abi_.respond = &respond;
  abi_.setHandler = &setHandler;
  embedding_.structSize = sizeof embedding_;
  embedding_.view = GTK_WIDGET(view.gobj());
  embedding_.messenger = &abi_;
  // Points into the member string, so the embedding must not outlive this object.
  embedding_.dataDir = dataDir_.c_str();
  embedding_.host = this;
  embedding_.reportFirstFrame = [](void* host) { ++static_cast<FakeEmbedding*>(host)->firstFrames_; };
}

}  // namespace lumenar::testing
