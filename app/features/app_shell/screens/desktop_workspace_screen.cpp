#include "features/app_shell/screens/desktop_workspace_screen.h"

#include "features/app_shell/models/workspace_tab_label.h"
#include "features/app_shell/providers/desktop_title_bar_provider.h"
#include "features/app_shell/providers/platform_clients_provider.h"
#include "features/app_shell/widgets/browser_chrome_bar.h"
#include "features/app_shell/widgets/desktop_window_resize_frame.h"
#include "features/settings/providers/ui_locale_provider.h"

namespace lumenar {

DesktopWorkspaceScreen::DesktopWorkspaceScreen(lumenar::Container& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      container_(container),
      title_(*container.read(windowManagerClientProvider)) {
  rebuild();
  updateTitle();
  integrated_ = container_.listen(integratedDesktopHeaderProvider, [this](const bool&) { rebuild(); });
  locale_ = container_.listen(effectiveUiLocaleProvider, [this](const AppLocale&) { updateTitle(); });
}

void DesktopWorkspaceScreen::rebuild() {
  for (Gtk::Widget* child : get_children()) remove(*child);
  auto* page = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  page->pack_start(*Gtk::make_managed<BrowserChromeBar>(container_), Gtk::PACK_SHRINK);
  auto* tabArea = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  tabArea->get_style_context()->add_class("lumenar-workspace-tab-area");
  page->pack_start(*tabArea, Gtk::PACK_EXPAND_WIDGET);

  if (container_.read(integratedDesktopHeaderProvider)) {
    pack_start(*Gtk::make_managed<DesktopWindowResizeFrame>(*container_.read(windowManagerClientProvider), *page),
               Gtk::PACK_EXPAND_WIDGET);
  } else {
    pack_start(*page, Gtk::PACK_EXPAND_WIDGET);
  }
  show_all();
}

void DesktopWorkspaceScreen::updateTitle() {
  const AppLocalizations l10n(container_.read(effectiveUiLocaleProvider));
  title_.update(desktopWindowTitle(l10n, std::nullopt));
}

}  // namespace lumenar
