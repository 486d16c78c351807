/*
 * Asks for the primary display over a method channel and turns the untyped reply into a rectangle
 * or into none. A channel failure is passed on, a null value means there is no display, and any
 * other value has to hold four numbers or the call fails.
 */
#include "platform/screen_info_client.h"

#include "platform/channel_names.h"

namespace lumenar {

ScreenInfoClient::ScreenInfoClient(BinaryMessenger& messenger) : channel_(messenger, kScreenInfoChannel) {}

void ScreenInfoClient::getPrimaryDisplay(Reply<std::optional<Rect>> done) {
  using Outcome = CallOutcome<std::optional<Rect>>;
  channel_.invoke("getPrimaryDisplay", {}, [done = std::move(done)](CallOutcome<CodecValue> outcome) {
    if (!done) return;
    if (!outcome.ok()) {
      done(Outcome::failure(outcome.failure()));
      return;
    }
    const CodecValue& value = outcome.value();
    if (value.isNull()) {
      done(std::optional<Rect>());
      return;
    }
    const CodecMap* map = value.mapValue();
    // A value that is not a map leaves map null, so the lookups yield nothing and the single check
    // below covers a wrong type as well as a missing field.
    auto number = [map](const char* key) -> std::optional<double> {
      const CodecValue* v = map ? map->find(key) : nullptr;
      return v ? v->numberValue() : std::nullopt;
    };
    auto x = number("visibleX");
    auto y = number("visibleY");
    auto width = number("visibleWidth");
    auto height = number("visibleHeight");
    if (!x || !y || !width || !height) {
      done(Outcome::failure(std::make_exception_ptr(
          PlatformException("unexpected_reply", "getPrimaryDisplay answered something other than a display"))));
      return;
    }
    done(std::optional<Rect>(Rect{*x, *y, *width, *height}));
  });
}

}  // namespace lumenar
