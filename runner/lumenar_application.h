#pragma once

// The desktop program's GTK application: one instance per session, which owns
// the main window and the view in which the application library runs.

#include <gtk/gtk.h>

namespace lumenar {

// The name of the single instance on the session bus and the program name.
inline constexpr const char* kApplicationId = "org.lumenar.Lumenar";
inline constexpr const char* kWindowTitle = "Lumenar";

struct LumenarApplication;

GType lumenar_application_get_type();
LumenarApplication* lumenar_application_new();
// Whether the application library could not be started; the program then
// ends with status 1 once the user has closed the message.
bool lumenar_application_start_failed(LumenarApplication* application);
// Ends the library's threads once the main loop has ended, before the
// process's exit-time clean-up runs; also in a process that only handed its
// command line to the running instance, since the library read ahead there
// too.
void lumenar_application_stop_library(LumenarApplication* application);

// A header bar everywhere except on X11 under a window manager other than
// GNOME Shell, which draws its own title bar.
bool useHeaderBar(bool x11Screen, const char* windowManagerName);

}  // namespace lumenar
