#include "features/app_shell/widgets/browser_chrome_bar.h"

#include "features/app_shell/providers/desktop_title_bar_provider.h"
#include "features/app_shell/providers/gtk_decoration_layout_provider.h"
#include "features/app_shell/providers/platform_clients_provider.h"
#include "features/app_shell/widgets/desktop_window_caption_buttons.h"
#include "features/app_shell/widgets/header_drag_region.h"

namespace lumenar {

namespace {

constexpr int kChromeBarHeight = 40;

}  // namespace

BrowserChromeBar::BrowserChromeBar(lumenar::Container& container)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL), container_(container) {
  get_style_context()->add_class("lumenar-chrome-bar");
  set_size_request(-1, kChromeBarHeight);
  rebuild();
  layout_ = container_.listen(gtkDecorationLayoutProvider, [this](const GtkDecorationLayout&) { rebuild(); });
  integrated_ = container_.listen(integratedDesktopHeaderProvider, [this](const bool&) { rebuild(); });
}

void BrowserChromeBar::rebuild() {
  for (Gtk::Widget* child : get_children()) remove(*child);
  if (!container_.read(integratedDesktopHeaderProvider)) return;
  WindowManagerClient& windowManager = *container_.read(windowManagerClientProvider);
  const GtkDecorationLayout layout = container_.read(gtkDecorationLayoutProvider);
  if (layout.hasLeading()) {
    pack_start(*Gtk::make_managed<DesktopWindowCaptionButtons>(windowManager, layout.leading), Gtk::PACK_SHRINK);
  }
  pack_start(*Gtk::make_managed<HeaderDragRegion>(windowManager), Gtk::PACK_EXPAND_WIDGET);
  if (layout.hasTrailing()) {
    pack_end(*Gtk::make_managed<DesktopWindowCaptionButtons>(windowManager, layout.trailing), Gtk::PACK_SHRINK);
  }
  show_all();
}

}  // namespace lumenar
