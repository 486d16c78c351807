#pragma once

// The names of the channels between the program and the library. Both sides
// include this header, so a name cannot differ between them.

namespace lumenar {

inline constexpr const char* kGtkDecorationLayoutChannel = "com.lumenar/gtk_decoration_layout";
inline constexpr const char* kGtkDecorationLayoutEventsChannel = "com.lumenar/gtk_decoration_layout_events";
inline constexpr const char* kWindowIconChannel = "com.lumenar/window_icon";

inline constexpr const char* kWindowManagerChannel = "com.lumenar/window_manager";
inline constexpr const char* kScreenInfoChannel = "com.lumenar/screen_info";
inline constexpr const char* kUrlLauncherChannel = "com.lumenar/url_launcher";
// The library asks the program to start itself again (after a data-folder
// move) and to end.
inline constexpr const char* kAppLifecycleChannel = "com.lumenar/app_lifecycle";

// The layout GTK uses when "gtk-decoration-layout" is unset.
inline constexpr const char* kDefaultGtkDecorationLayout = ":minimize,maximize,close";

}  // namespace lumenar
