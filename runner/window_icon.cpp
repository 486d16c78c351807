/*
 * Sets the window icon from a path that arrives over a channel. window_icon_attach installs
 * handleWindowIconCall with setIconFromFile as its action, which uses the window noted by
 * window_icon_set_main_window, or only the default icon while there is none.
 */
#include "window_icon.h"

#include "platform/channel_names.h"

namespace lumenar {

namespace {

// Cleared by GTK when the window goes.
GtkWindow* mainWindow = nullptr;

void setIconFromFile(const std::string& path) {
  // Load errors leave the icons as they were.
  if (mainWindow) gtk_window_set_icon_from_file(mainWindow, path.c_str(), nullptr);
  gtk_window_set_default_icon_from_file(path.c_str(), nullptr);
}

}  // namespace

MethodResponse handleWindowIconCall(const MethodCall& call, const std::function<void(const std::string&)>& setIcon) {
  if (call.method != "setIcon") return MethodResponse::notImplemented();
  // An argument that is not a string is ignored and still answered with success.
  if (const std::string* path = call.argument.stringValue()) setIcon(*path);
  return MethodResponse::success();
}

void window_icon_set_main_window(GtkWindow* window) {
  // The old weak pointer goes first: otherwise the end of the old window would null mainWindow
  // while it points to the new one.
  if (mainWindow) g_object_remove_weak_pointer(G_OBJECT(mainWindow), reinterpret_cast<gpointer*>(&mainWindow));
  mainWindow = window;
  if (mainWindow) g_object_add_weak_pointer(G_OBJECT(mainWindow), reinterpret_cast<gpointer*>(&mainWindow));
}

void window_icon_attach(HostMessenger& messenger) {
  setMethodHandler(messenger, kWindowIconChannel,
                   [](const MethodCall& call) { return handleWindowIconCall(call, &setIconFromFile); });
}

}  // namespace lumenar
