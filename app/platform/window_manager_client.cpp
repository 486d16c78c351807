/*
 * Translates between typed window calls and events and the names and maps of one method channel.
 * Outgoing requests go through call() when the answer carries nothing of use, while the getters
 * invoke the channel themselves and check the type of the value. Incoming events arrive in
 * onEvent, are decoded into a WindowEvent and handed to the listeners before the channel gets its
 * answer.
 */
#include "platform/window_manager_client.h"

#include <array>
#include <cstdio>
#include <utility>

#include "platform/channel_names.h"

namespace lumenar {

namespace {

// Both directions of the name lookup read this table. A kind without an entry has an empty name
// and its events are dropped as unknown. The count has to match the list: a larger one would add
// entries that pair moved with an empty name.
constexpr std::array<std::pair<WindowEventKind, std::string_view>, 6> kEventNames{{
    {WindowEventKind::moved, "moved"},
    {WindowEventKind::resize, "resize"},
    {WindowEventKind::resized, "resized"},
    {WindowEventKind::maximize, "maximize"},
    {WindowEventKind::unmaximize, "unmaximize"},
    {WindowEventKind::close, "close"},
}};

std::exception_ptr unexpectedReply(const char* method, const char* expected) {
  return std::make_exception_ptr(PlatformException(
      "unexpected_reply", std::string(method) + " answered something other than " + expected));
}

// All four fields have to be present as numbers, so a map with x, y and width but no height gives
// none, not a partial rectangle. getBounds treats none as a failure, while onEvent falls back to
// an empty rectangle.
std::optional<Rect> boundsFromValue(const CodecValue& value) {
  const CodecMap* map = value.mapValue();
  if (!map) return std::nullopt;
  auto number = [map](std::string_view key) -> std::optional<double> {
    const CodecValue* v = map->find(key);
    return v ? v->numberValue() : std::nullopt;
  };
  auto x = number("x");
  auto y = number("y");
  auto width = number("width");
  auto height = number("height");
  if (!x || !y || !width || !height) return std::nullopt;
  return Rect{*x, *y, *width, *height};
}

// Returns void like the reply handlers, which lets them report an error and leave in a single
// return statement.
template <class T>
void fail(const Reply<T>& done, std::exception_ptr error) {
  if (done) done(CallOutcome<T>::failure(std::move(error)));
}

}  // namespace

std::string_view windowEventKindName(WindowEventKind kind) {
  for (const auto& [k, name] : kEventNames) {
    if (k == kind) return name;
  }
  // An empty view marks a kind that is not in the table.
  return {};
}

std::optional<WindowEventKind> windowEventKindFromName(std::string_view name) {
  for (const auto& [k, n] : kEventNames) {
    if (n == name) return k;
  }
  return std::nullopt;
}

// The switch has no default, so a compiler can warn when a new edge is left out; the return after
// it serves values outside the enumeration.
std::string_view windowEdgeName(WindowEdge edge) {
  switch (edge) {
    case WindowEdge::top:
      return "top";
    case WindowEdge::bottom:
      return "bottom";
    case WindowEdge::left:
      return "left";
    case WindowEdge::right:
      return "right";
    case WindowEdge::topLeft:
      return "topLeft";
    case WindowEdge::topRight:
      return "topRight";
    case WindowEdge::bottomLeft:
      return "bottomLeft";
    case WindowEdge::bottomRight:
      return "bottomRight";
  }
  return {};
}

WindowManagerClient::WindowManagerClient(BinaryMessenger& messenger) : channel_(messenger, kWindowManagerChannel) {
  // The handler keeps a raw this, which ties it to this object's address and is why the class
  // cannot be copied.
  channel_.setMethodCallHandler(
      [this](const MethodCall& call, MethodResultSink result) { onEvent(call, std::move(result)); });
}

// Takes the handler off the channel, since an event delivered later would otherwise reach a
// destroyed object through the captured this.
WindowManagerClient::~WindowManagerClient() { channel_.setMethodCallHandler({}); }

// Common path of the requests that answer Done. The value of a successful reply is dropped unread,
// so whatever the program answers counts as success; done may be empty when the caller does not
// care.
void WindowManagerClient::call(const char* method, CodecValue argument, Reply<Done> done) {
  channel_.invoke(method, std::move(argument), [done = std::move(done)](CallOutcome<CodecValue> outcome) {
    if (!done) return;
    if (outcome.ok()) {
      done(Done{});
    } else {
      done(CallOutcome<Done>::failure(outcome.failure()));
    }
  });
}

void WindowManagerClient::setTitleBarStyle(TitleBarStyle style, Reply<Done> done) {
  call("setTitleBarStyle", CodecValue(style == TitleBarStyle::normal ? "normal" : "hidden"), std::move(done));
}

void WindowManagerClient::getBounds(Reply<Rect> done) {
  channel_.invoke("getBounds", {}, [done = std::move(done)](CallOutcome<CodecValue> outcome) {
    if (!done) return;
    if (!outcome.ok()) return fail(done, outcome.failure());
    auto bounds = boundsFromValue(outcome.value());
    // A reply that arrived but has the wrong shape becomes a failure of its own, so the caller
    // never mistakes it for real bounds.
    if (!bounds) return fail(done, unexpectedReply("getBounds", "bounds"));
    done(*bounds);
  });
}

void WindowManagerClient::setBounds(const Rect& bounds, Reply<Done> done) {
  call("setBounds",
       CodecMap{{"x", bounds.x}, {"y", bounds.y}, {"width", bounds.width}, {"height", bounds.height}},
       std::move(done));
}

void WindowManagerClient::isMaximized(Reply<bool> done) {
  channel_.invoke("isMaximized", {}, [done = std::move(done)](CallOutcome<CodecValue> outcome) {
    if (!done) return;
    if (!outcome.ok()) return fail(done, outcome.failure());
    auto b = outcome.value().boolValue();
    // Here b is an optional, so this asks whether a bool came back; a window that is not maximized
    // goes on to done(false).
    if (!b) return fail(done, unexpectedReply("isMaximized", "a bool"));
    done(*b);
  });
}

void WindowManagerClient::isMinimized(Reply<bool> done) {
  channel_.invoke("isMinimized", {}, [done = std::move(done)](CallOutcome<CodecValue> outcome) {
    if (!done) return;
    if (!outcome.ok()) return fail(done, outcome.failure());
    auto b = outcome.value().boolValue();
    // As in isMaximized, only a missing bool is a failure, not false.
    if (!b) return fail(done, unexpectedReply("isMinimized", "a bool"));
    done(*b);
  });
}

void WindowManagerClient::maximize(Reply<Done> done) { call("maximize", {}, std::move(done)); }
void WindowManagerClient::unmaximize(Reply<Done> done) { call("unmaximize", {}, std::move(done)); }
void WindowManagerClient::minimize(Reply<Done> done) { call("minimize", {}, std::move(done)); }
void WindowManagerClient::restore(Reply<Done> done) { call("restore", {}, std::move(done)); }
void WindowManagerClient::close(Reply<Done> done) { call("close", {}, std::move(done)); }
void WindowManagerClient::show(Reply<Done> done) { call("show", {}, std::move(done)); }
void WindowManagerClient::focus(Reply<Done> done) { call("focus", {}, std::move(done)); }

void WindowManagerClient::setTitle(const std::string& title, Reply<Done> done) {
  call("setTitle", CodecValue(title), std::move(done));
}

void WindowManagerClient::startDragging(Reply<Done> done) { call("startDragging", {}, std::move(done)); }

void WindowManagerClient::startResizing(WindowEdge edge, Reply<Done> done) {
  // The edge travels as its wire name, for example "topLeft".
  call("startResizing", CodecValue(windowEdgeName(edge)), std::move(done));
}

void WindowManagerClient::popUpWindowMenu(Reply<Done> done) { call("popUpWindowMenu", {}, std::move(done)); }

Subscription WindowManagerClient::listen(Listener listener) { return listeners_.add(std::move(listener)); }

// Decodes one event and runs the listeners synchronously. The result is answered after they have
// returned, which is what makes the program wait for them on close.
void WindowManagerClient::onEvent(const MethodCall& call, MethodResultSink result) {
  if (call.method != "onEvent") {
    result.notImplemented();
    return;
  }
  // An argument that is not a map, a missing name and a name that is not a string all end up as no
  // kind, and are then answered like an unknown event.
  const CodecMap* map = call.argument.mapValue();
  const CodecValue* name = map ? map->find("eventName") : nullptr;
  std::optional<WindowEventKind> kind =
      name && name->stringValue() ? windowEventKindFromName(*name->stringValue()) : std::nullopt;
  if (!kind) {
    // Events this client does not know are not an error: a newer program may
    // send more of them.
    result.success();
    return;
  }
  // A kind was found, so map cannot be null from here on. Missing details do not stop the event:
  // without usable bounds it carries an empty rectangle, and without a bool under "maximized" it
  // carries false.
  WindowEvent event{*kind, boundsFromValue(call.argument).value_or(Rect{}), false};
  if (const CodecValue* maximized = map->find("maximized")) event.maximized = maximized->boolValue().value_or(false);

  listeners_.forEach([&event](const Listener& listener) {
    // One failing listener must not keep the others (a pending save on close)
    // from running.
    try {
      listener(event);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "lumenar: a window event listener failed: %s\n", e.what());
    }
  });
  result.success();
}

}  // namespace lumenar
