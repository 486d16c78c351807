/*
 * Holds the shell's CSS and adds it to the default screen once per process. The rules are matched
 * by the style classes that the shell's widgets add to themselves, such as the menu button and the
 * startup pages, so a class renamed on one side must be renamed on the other. The `@lumenar_`
 * colours are used but not defined here, so another style provider has to supply them.
 */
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
button.lumenar-app-menu-button, button.lumenar-chrome-icon-button {
  background-image: none;
  background-color: transparent;
  border: none;
  box-shadow: none;
  color: @lumenar_on_surface;
}
button.lumenar-app-menu-button { padding: 0 8px; min-height: 40px; border-radius: 8px; }
button.lumenar-chrome-icon-button { padding: 0; min-width: 32px; min-height: 32px; border-radius: 16px; }
button.lumenar-app-menu-button:hover, button.lumenar-chrome-icon-button:hover {
  background-color: alpha(@lumenar_on_surface, 0.08);
}
button.lumenar-chrome-icon-button:disabled { color: alpha(@lumenar_on_surface, 0.38); }
.lumenar-app-menu-name { font-weight: 600; color: @lumenar_on_surface; }
separator.lumenar-chrome-divider { background-color: alpha(@lumenar_outline, 0.25); min-width: 1px; }
.lumenar-workspace-tab {
  background-color: transparent;
  border-radius: 8px 8px 0 0;
  color: @lumenar_on_surface_variant;
}
.lumenar-workspace-tab:hover { background-color: alpha(@lumenar_on_surface, 0.05); }
.lumenar-workspace-tab.lumenar-workspace-tab-active { background-color: @lumenar_surface; color: @lumenar_on_surface; }
.lumenar-workspace-tab label { color: @lumenar_on_surface_variant; }
.lumenar-workspace-tab.lumenar-workspace-tab-active label { color: @lumenar_on_surface; font-weight: 600; }
.lumenar-workspace-tab-icon { color: alpha(@lumenar_on_surface_variant, 0.7); }
.lumenar-workspace-tab.lumenar-workspace-tab-active .lumenar-workspace-tab-icon { color: alpha(@lumenar_on_surface, 0.7); }
.lumenar-workspace-tab.lumenar-workspace-tab-dragged {
  background-color: @lumenar_surface;
  border-radius: 8px;
  box-shadow: 0 2px 8px alpha(@lumenar_shadow, 0.3);
}
button.lumenar-workspace-tab-close {
  background-image: none;
  background-color: transparent;
  border: none;
  box-shadow: none;
  padding: 0;
  min-width: 24px;
  min-height: 24px;
  border-radius: 12px;
  color: alpha(@lumenar_on_surface, 0.65);
}
button.lumenar-workspace-tab-close:hover { background-color: alpha(@lumenar_on_surface, 0.08); }
.lumenar-workspace-banner { background-color: @lumenar_error_container; }
.lumenar-workspace-banner label { color: @lumenar_on_error_container; }
.lumenar-workspace-placeholder { color: @lumenar_on_surface_variant; }
.lumenar-startup-screen { background-color: @lumenar_surface; color: @lumenar_on_surface; }
.lumenar-startup-screen .lumenar-headline-small { color: @lumenar_on_surface; }
)css";

}  // namespace

// Calling this again after a successful call changes nothing.
void installAppShellStylesheet() {
  static bool installed = false;
  auto screen = Gdk::Screen::get_default();
  // GDK has no default screen until a display is open. The flag is still false on that path, so a
  // call made too early leaves a later one free to install the rules.
  if (installed || !screen) return;
  installed = true;
  auto provider = Gtk::CssProvider::create();
  // Rule order counts where selectors weigh the same. A close button with both caption classes
  // turns red on hover only because the close rule follows the general hover rule, and a hovered
  // active tab keeps its surface colour because the active rule follows the tab's hover rule. Tab
  // labels have a colour rule of their own, so the active state needs a separate label rule too.
  provider->load_from_data(kCss);
  // The priority is 601, one above the usual application level of 600. GTK ranks provider priority
  // before selector weight, so these rules beat those of a provider at 600 however specific they
  // are, while the user's own CSS at 800 still wins. The screen keeps its own reference to the
  // provider, so the local one may go.
  Gtk::StyleContext::add_provider_for_screen(screen, provider, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
}

}  // namespace lumenar
