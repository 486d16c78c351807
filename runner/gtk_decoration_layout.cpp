/*
 * Answers the library's question about one GTK setting and forwards changes of it as events.
 * Attaching installs the method handlers on the given messenger and keeps that messenger in a
 * file-wide pointer, through which the settings signal sends its events. The call handler receives
 * the reading of the setting as a function, so it does not touch GTK itself.
 */
#include "gtk_decoration_layout.h"

#include <gtk/gtk.h>

#include "platform/channel_names.h"

namespace lumenar {

namespace {

// The messenger of the events channel; the channel lives as long as the
// process.
HostMessenger* eventsMessenger = nullptr;

std::string currentGtkDecorationLayout() {
  GtkSettings* settings = gtk_settings_get_default();
  gchar* value = nullptr;
  if (settings) g_object_get(settings, "gtk-decoration-layout", &value, nullptr);
  std::string layout = gtkDecorationLayoutOrDefault(value);
  // g_object_get hands over a copy of the string, which is freed here; g_free accepts null.
  g_free(value);
  return layout;
}

void onLayoutChanged(GObject*, GParamSpec*, gpointer) {
  if (!eventsMessenger) return;
  sendLibraryEvent(*eventsMessenger, kGtkDecorationLayoutEventsChannel, CodecValue(currentGtkDecorationLayout()));
}

}  // namespace

std::string gtkDecorationLayoutOrDefault(const char* value) {
  return value ? std::string(value) : std::string(kDefaultGtkDecorationLayout);
}

MethodResponse handleGtkDecorationLayoutCall(const MethodCall& call, const std::function<std::string()>& currentLayout) {
  if (call.method != "getLayout") return MethodResponse::notImplemented();
  return MethodResponse::success(CodecValue(currentLayout()));
}

MethodResponse handleGtkDecorationLayoutEventsCall(const MethodCall& call) {
  if (call.method == "listen" || call.method == "cancel") return MethodResponse::success();
  return MethodResponse::notImplemented();
}

void gtk_decoration_layout_attach(HostMessenger& messenger) {
  setMethodHandler(messenger, kGtkDecorationLayoutChannel,
                   [](const MethodCall& call) { return handleGtkDecorationLayoutCall(call, &currentGtkDecorationLayout); });
  setMethodHandler(messenger, kGtkDecorationLayoutEventsChannel, &handleGtkDecorationLayoutEventsCall);
  // The signal is connected on the first attach only. A later attach just points the events at the
  // new messenger, so one change is not sent twice.
  bool first = eventsMessenger == nullptr;
  eventsMessenger = &messenger;
  if (first) {
    if (GtkSettings* settings = gtk_settings_get_default()) {
      g_signal_connect(settings, "notify::gtk-decoration-layout", G_CALLBACK(&onLayoutChanged), nullptr);
    }
  }
}

}  // namespace lumenar
