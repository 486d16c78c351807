#include "features/app_shell/widgets/app_shell_stylesheet.h"

#include <gdkmm/screen.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/stylecontext.h>

namespace lumenar {

namespace {

// The chrome bar is the primary colour at 0.12 over the highest surface
// container; caption buttons are flat, with a hover wash in the text colour
// and the desktop's red for close.
constexpr const char* kCss = R"css(
.lumenar-chrome-bar {
  background-color: mix(@lumenar_surface_container_highest, @lumenar_primary, 0.12);
  min-height: 40px;
}
button.lumenar-caption-button {
  background-image: none;
  background-color: transparent;
  border: none;
  border-radius: 0;
  box-shadow: none;
  padding: 0;
  min-width: 46px;
  min-height: 40px;
  color: @lumenar_on_surface;
}
button.lumenar-caption-button:hover { background-color: alpha(@lumenar_on_surface, 0.08); }
button.lumenar-caption-button:active { background-color: alpha(@lumenar_on_surface, 0.16); }
button.lumenar-caption-close:hover { background-color: #c42b1c; color: #ffffff; }
button.lumenar-caption-close:active { background-color: #b32a1d; color: #ffffff; }
.lumenar-startup-screen { background-color: @lumenar_surface; color: @lumenar_on_surface; }
.lumenar-startup-screen .lumenar-headline-small { color: @lumenar_on_surface; }
)css";

}  // namespace

void installAppShellStylesheet() {
  static bool installed = false;
  auto screen = Gdk::Screen::get_default();
  if (installed || !screen) return;
  installed = true;
  auto provider = Gtk::CssProvider::create();
  provider->load_from_data(kCss);
  Gtk::StyleContext::add_provider_for_screen(screen, provider, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
}

}  // namespace lumenar
