/*
 * Hands each of three plugins a registrar obtained from the view under the plugin's own name; the
 * window plugin's registration does nothing when its registrar has no window.
 */
#include "plugin_registrant.h"

#include "plugins/gtk_native_window.h"
#include "plugins/screen_info_plugin.h"
#include "plugins/url_launcher_plugin.h"

namespace lumenar {

void register_native_plugins(EmbeddingView& view) {
  screen_info_plugin_register_with_registrar(view.registrarForPlugin("ScreenInfoPlugin"));
  url_launcher_plugin_register_with_registrar(view.registrarForPlugin("UrlLauncherPlugin"));
  window_manager_plugin_register_with_registrar(view.registrarForPlugin("WindowManagerPlugin"));
}

}  // namespace lumenar
