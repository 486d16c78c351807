#include "features/app_shell/screens/desktop_workspace_screen.h"

#include "core/widgets/colour_wash.h"
#include "features/app_shell/models/workspace_tab_label.h"
#include "features/app_shell/providers/desktop_title_bar_provider.h"
#include "features/app_shell/providers/platform_clients_provider.h"
#include "features/settings/providers/ui_locale_provider.h"

namespace lumenar {

namespace {

constexpr double kWorkspaceWashVeil = 0.85;

Gtk::Box* pageOf(BrowserChromeBar& chromeBar, Gtk::Stack& tabArea) {
  auto* page = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  page->pack_start(chromeBar, Gtk::PACK_SHRINK);
  // The tab bodies lie over the colour wash, faint under its veil.
  page->pack_start(*Gtk::make_managed<CategoricalWashBackground>(kWorkspaceWashVeil, &tabArea), Gtk::PACK_EXPAND_WIDGET);
  return page;
}

}  // namespace

DesktopWorkspaceScreen::DesktopWorkspaceScreen(lumenar::Container& container, WorkspaceScreens screens)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      container_(container),
      screens_(std::move(screens)),
      title_(*container.read(windowManagerClientProvider)),
      chromeBar_(Gtk::make_managed<BrowserChromeBar>(container)),
      tabArea_(Gtk::make_managed<Gtk::Stack>()),
      resizeFrame_(Gtk::make_managed<DesktopWindowResizeFrame>(*container.read(windowManagerClientProvider),
                                                               *pageOf(*chromeBar_, *tabArea_))),
      assistHost_(std::make_unique<WorkspaceAssistHost>(*this, container, screens_)),
      tourHost_(std::make_unique<WorkspaceTourHost>(*this, container, screens_)) {
  set_name("workspace");
  tabArea_->set_name("workspace-tab-area");
  tabArea_->get_style_context()->add_class("lumenar-workspace-tab-area");
  pack_start(*resizeFrame_, Gtk::PACK_EXPAND_WIDGET);
  resizeFrame_->setEnabled(container_.read(integratedDesktopHeaderProvider));
  updateTitle();
  lifetime_.hold(container_.listen(integratedDesktopHeaderProvider,
                                   [this](const bool& integrated) { resizeFrame_->setEnabled(integrated); }));
  lifetime_.hold(container_.listen(effectiveUiLocaleProvider, [this](const AppLocale&) { updateTitle(); }));
}

void DesktopWorkspaceScreen::updateTitle() {
  const AppLocalizations l10n(container_.read(effectiveUiLocaleProvider));
  title_.update(desktopWindowTitle(l10n, std::nullopt));
}

}  // namespace lumenar
