#pragma once

// The library's side of the decoration-layout channels: GTK's
// "gtk-decoration-layout" string as the program reads it, and its changes.
// The string is passed on unchanged; parsing it is the header's business.

#include <exception>
#include <functional>
#include <optional>
#include <string>

#include "core/base/listener_list.h"
#include "core/base/subscription.h"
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
  void getLayout(Reply<std::optional<std::string>> done);

  // Every later change, to every subscriber (a broadcast). An event without a
  // value arrives as ""; a value that is not a string arrives as an error.
  // The events channel is listened to while at least one subscription lives.
  // A subscriber removed while events are dispatched gets no more of them.
  Subscription layoutChanges(std::function<void(const std::string&)> onLayout,
                             std::function<void(std::exception_ptr)> onError = {});

 private:
  void dispatch(const CodecValue& event);

  MethodChannel methods_;
  EventChannel events_;
  // Each subscriber gets the layout, or the error when there is one.
  ListenerList<const std::string&, const std::exception_ptr&> subscribers_;
};

}  // namespace lumenar
