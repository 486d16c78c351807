#pragma once

// The library's side of the decoration-layout channels: GTK's
// "gtk-decoration-layout" string as the program reads it, and its changes.
// The string is passed on unchanged; parsing it is the header's business.

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/channel.h"

namespace lumenar {

class GtkDecorationLayoutClient {
 public:
  explicit GtkDecorationLayoutClient(BinaryMessenger& messenger);
  ~GtkDecorationLayoutClient();
  GtkDecorationLayoutClient(const GtkDecorationLayoutClient&) = delete;
  GtkDecorationLayoutClient& operator=(const GtkDecorationLayoutClient&) = delete;

  // The current layout. None for a not-implemented or error reply and when
  // nothing serves the channel; a reply that is not a string, or that does not
  // decode, is a failure.
  void getLayout(Completion<std::optional<std::string>> done);

  // Every later change, to every subscriber (a broadcast). An event without a
  // value arrives as ""; a value that is not a string arrives as an error.
  // The events channel is listened to while at least one subscription lives.
  ChannelSubscription layoutChanges(std::function<void(const std::string&)> onLayout,
                             std::function<void(std::exception_ptr)> onError = {});

 private:
  struct Subscriber {
    std::function<void(const std::string&)> onLayout;
    std::function<void(std::exception_ptr)> onError;
  };

  void dispatch(const CodecValue& event);
  void dispatchError(std::exception_ptr error);
  void unsubscribe(int id);
  // A subscriber removed while events are dispatched gets no more of them.
  bool subscribed(int id) const;

  MethodChannel methods_;
  EventChannel events_;
  std::vector<std::pair<int, std::shared_ptr<Subscriber>>> subscribers_;
  int nextId_ = 1;
  // Subscriptions may outlive the client; they check this before calling back.
  std::shared_ptr<GtkDecorationLayoutClient*> self_;
};

}  // namespace lumenar
