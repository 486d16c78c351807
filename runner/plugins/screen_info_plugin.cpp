/*
 * Answers one method call with the usable area of a single monitor. The registration sets a
 * handler on the messenger, which passes GDK's lookup to the call handler as a function, so the
 * reply logic itself needs no display.
 */
#include "plugins/screen_info_plugin.h"

#include <gtk/gtk.h>

#include "platform/channel_names.h"

namespace lumenar {

namespace {

class ScreenInfoRegistration final : public Plugin {
 public:
  explicit ScreenInfoRegistration(HostMessenger& messenger) : messenger_(messenger) {
    setMethodHandler(messenger_, kScreenInfoChannel,
                     [](const MethodCall& call) { return handleScreenInfoCall(call, &gdkPrimaryWorkArea); });
  }
  // Uses the messenger, which therefore has to outlive this registration.
  ~ScreenInfoRegistration() override { messenger_.setHandler(kScreenInfoChannel, {}); }

 private:
  HostMessenger& messenger_;
};

}  // namespace

MethodResponse handleScreenInfoCall(const MethodCall& call,
                                    const std::function<std::optional<Rect>()>& primaryWorkArea) {
  if (call.method != "getPrimaryDisplay") return MethodResponse::notImplemented();
  std::optional<Rect> area = primaryWorkArea();
  // A missing area is a success without a value, not an error.
  if (!area) return MethodResponse::success();
  return MethodResponse::success(CodecMap{{"visibleX", area->x},
                                          {"visibleY", area->y},
                                          {"visibleWidth", area->width},
                                          {"visibleHeight", area->height}});
}

std::optional<Rect> gdkPrimaryWorkArea() {
  GdkDisplay* display = gdk_display_get_default();
  if (!display) return std::nullopt;
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
  // GDK may name no primary monitor even when some are connected.
  if (!monitor && gdk_display_get_n_monitors(display) > 0) monitor = gdk_display_get_monitor(display, 0);
  if (!monitor) return std::nullopt;
  GdkRectangle area;
  // On a 1920 by 1080 monitor at the origin with a 32 pixel panel on top, this gives y 32 and
  // height 1048.
  gdk_monitor_get_workarea(monitor, &area);
  return Rect{double(area.x), double(area.y), double(area.width), double(area.height)};
}

void screen_info_plugin_register_with_registrar(const PluginRegistrar& registrar) {
  registrar.addPlugin(std::make_unique<ScreenInfoRegistration>(registrar.messenger()));
}

}  // namespace lumenar
