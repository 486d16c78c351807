/*
 * Turns the replies and events of two platform channels into strings or errors for the callers.
 * getLayout() makes one method call and sorts its reply into a string, none or a failure.
 * layoutChanges() puts its callbacks into a shared listener list and starts the event stream if it
 * is not running; from then on dispatch() or the stream's error callback passes what arrives to
 * that list.
 */
#include "platform/gtk_decoration_layout_client.h"

#include "platform/channel_names.h"

namespace lumenar {

GtkDecorationLayoutClient::GtkDecorationLayoutClient(BinaryMessenger& messenger)
    : methods_(messenger, kGtkDecorationLayoutChannel),
      events_(messenger, kGtkDecorationLayoutEventsChannel),
      subscribers_([this] { events_.cancel(); }) {}

GtkDecorationLayoutClient::~GtkDecorationLayoutClient() = default;

void GtkDecorationLayoutClient::getLayout(Reply<std::optional<std::string>> done) {
  using Outcome = CallOutcome<std::optional<std::string>>;
  methods_.invokeMethod("getLayout", {}, [done = std::move(done)](CallOutcome<MethodResponse> outcome) {
    if (!done) return;
    if (!outcome.ok()) {
      done(Outcome::failure(outcome.failure()));
      return;
    }
    const MethodResponse& response = outcome.value();
    if (!response.isSuccess()) {
      done(std::optional<std::string>());
      return;
    }
    // A success reply holding null also ends as a failure here, since stringValue() is nullptr for
    // it.
    const std::string* layout = response.value().stringValue();
    if (!layout) {
      done(Outcome::failure(std::make_exception_ptr(
          PlatformException("unexpected_reply", "getLayout answered something other than a string"))));
      return;
    }
    done(std::optional<std::string>(*layout));
  });
}

Subscription GtkDecorationLayoutClient::layoutChanges(std::function<void(const std::string&)> onLayout,
                                                     std::function<void(std::exception_ptr)> onError) {
  Subscription subscription = subscribers_.add(
      [onLayout = std::move(onLayout), onError = std::move(onError)](const std::string& layout,
                                                                     const std::exception_ptr& error) {
        if (!error) {
          if (onLayout) onLayout(layout);
        } else if (onError) {
          onError(error);
        }
      });
  // The subscriber is added before listening starts, so it is in place when events begin; later
  // subscribers share the running stream.
  if (!events_.listening()) {
    events_.listen([this](const CodecValue& event) { dispatch(event); },
                   [this](std::exception_ptr error) { subscribers_.notify(std::string(), error); });
  }
  return subscription;
}

// Null becomes an empty layout, any other non-string an error: an int32 event reaches onError and
// not onLayout.
void GtkDecorationLayoutClient::dispatch(const CodecValue& event) {
  if (!event.isNull() && !event.stringValue()) {
    subscribers_.notify(std::string(), std::make_exception_ptr(PlatformException(
                                           "unexpected_event", "the decoration layout event is not a string")));
    return;
  }
  const std::string layout = event.isNull() ? std::string() : *event.stringValue();
  subscribers_.notify(layout, std::exception_ptr());
}

}  // namespace lumenar
