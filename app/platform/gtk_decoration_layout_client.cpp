#include "platform/gtk_decoration_layout_client.h"

#include <algorithm>

#include "platform/channel_names.h"

namespace lumenar {

GtkDecorationLayoutClient::GtkDecorationLayoutClient(BinaryMessenger& messenger)
    : methods_(messenger, kGtkDecorationLayoutChannel),
      events_(messenger, kGtkDecorationLayoutEventsChannel),
      self_(std::make_shared<GtkDecorationLayoutClient*>(this)) {}

GtkDecorationLayoutClient::~GtkDecorationLayoutClient() = default;

void GtkDecorationLayoutClient::getLayout(Completion<std::optional<std::string>> done) {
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
    const std::string* layout = response.value().stringValue();
    if (!layout) {
      done(Outcome::failure(std::make_exception_ptr(
          PlatformException("unexpected_reply", "getLayout answered something other than a string"))));
      return;
    }
    done(std::optional<std::string>(*layout));
  });
}

ChannelSubscription GtkDecorationLayoutClient::layoutChanges(std::function<void(const std::string&)> onLayout,
                                                      std::function<void(std::exception_ptr)> onError) {
  int id = nextId_++;
  subscribers_.emplace_back(id, std::make_shared<Subscriber>(Subscriber{std::move(onLayout), std::move(onError)}));
  if (!events_.listening()) {
    events_.listen([this](const CodecValue& event) { dispatch(event); },
                   [this](std::exception_ptr error) { dispatchError(std::move(error)); });
  }
  return ChannelSubscription([weak = std::weak_ptr<GtkDecorationLayoutClient*>(self_), id] {
    if (auto self = weak.lock()) (*self)->unsubscribe(id);
  });
}

void GtkDecorationLayoutClient::unsubscribe(int id) {
  std::erase_if(subscribers_, [id](const auto& entry) { return entry.first == id; });
  if (subscribers_.empty()) events_.cancel();
}

bool GtkDecorationLayoutClient::subscribed(int id) const {
  return std::any_of(subscribers_.begin(), subscribers_.end(), [id](const auto& entry) { return entry.first == id; });
}

void GtkDecorationLayoutClient::dispatch(const CodecValue& event) {
  if (!event.isNull() && !event.stringValue()) {
    dispatchError(std::make_exception_ptr(
        PlatformException("unexpected_event", "the decoration layout event is not a string")));
    return;
  }
  std::string layout = event.isNull() ? std::string() : *event.stringValue();
  auto snapshot = subscribers_;
  for (const auto& [id, subscriber] : snapshot) {
    if (subscribed(id) && subscriber->onLayout) subscriber->onLayout(layout);
  }
}

void GtkDecorationLayoutClient::dispatchError(std::exception_ptr error) {
  auto snapshot = subscribers_;
  for (const auto& [id, subscriber] : snapshot) {
    if (subscribed(id) && subscriber->onError) subscriber->onError(error);
  }
}

}  // namespace lumenar
