/*
 * Builds the row of widgets once, then keeps it in step with three providers. A new interface
 * language goes to nameCaptionButtons(), which rewrites the texts on both caption groups. A new
 * decoration layout or header choice goes to update(), which reads both values again and sets
 * controls, visibility and dragging together. Both methods also run once during construction,
 * before the subscriptions that lifetime_ holds are made.
 */
#include "features/app_shell/widgets/browser_chrome_bar.h"

#include <gtkmm/separator.h>

#include "features/app_shell/providers/desktop_title_bar_provider.h"
#include "features/app_shell/providers/gtk_decoration_layout_provider.h"
#include "features/app_shell/providers/platform_clients_provider.h"
#include "features/settings/providers/ui_locale_provider.h"
#include "l10n/app_localizations.h"

namespace lumenar {

namespace {

constexpr int kChromeBarHeight = 40;

// Shown and hidden by the bar only, whatever show_all does around it.
template <class W>
W* ownedPart(W* part, const char* name) {
  part->set_name(name);
  // With this flag a show_all on the part itself does nothing either, so update() has to use
  // set_visible.
  part->set_no_show_all(true);
  return part;
}

}  // namespace

BrowserChromeBar::BrowserChromeBar(lumenar::Container& container)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL),
      container_(container),
      leading_(ownedPart(Gtk::make_managed<DesktopWindowCaptionButtons>(*container.read(windowManagerClientProvider),
                                                                        std::vector<GtkWindowControl>{}),
                         "caption-buttons-leading")),
      dragRegion_(Gtk::make_managed<HeaderDragRegion>(*container.read(windowManagerClientProvider))),
      menuButton_(Gtk::make_managed<AppChromeMenuButton>(container)),
      tabStrip_(Gtk::make_managed<WorkspaceTabStrip>(container)),
      trailing_(ownedPart(Gtk::make_managed<DesktopWindowCaptionButtons>(*container.read(windowManagerClientProvider),
                                                                         std::vector<GtkWindowControl>{}),
                          "caption-buttons-trailing")) {
  set_name("chrome-bar");
  dragRegion_->set_name("header-drag-region");
  get_style_context()->add_class("lumenar-chrome-bar");
  set_size_request(-1, kChromeBarHeight);
  // The drag region holds the menu button and the tab strip: presses that
  // no control takes come up to it.
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
  row->set_name("chrome-bar-row");
  auto* divider = Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_VERTICAL);
  divider->get_style_context()->add_class("lumenar-chrome-divider");
  divider->set_margin_top(8);
  divider->set_margin_bottom(8);
  row->pack_start(*menuButton_, Gtk::PACK_SHRINK);
  row->pack_start(*divider, Gtk::PACK_SHRINK);
  row->pack_start(*tabStrip_, Gtk::PACK_EXPAND_WIDGET);
  dragRegion_->add(*row);
  dragRegion_->show();
  // Only the drag region expands: spare width goes to it, and the trailing group keeps to the far
  // end.
  pack_start(*leading_, Gtk::PACK_SHRINK);
  pack_start(*dragRegion_, Gtk::PACK_EXPAND_WIDGET);
  pack_end(*trailing_, Gtk::PACK_SHRINK);
  update();
  nameCaptionButtons();
  lifetime_.hold(container_.listen(effectiveUiLocaleProvider, [this](const AppLocale&) { nameCaptionButtons(); }));
  lifetime_.hold(container_.listen(gtkDecorationLayoutProvider, [this](const GtkDecorationLayout&) { update(); }));
  lifetime_.hold(container_.listen(integratedDesktopHeaderProvider, [this](const bool&) { update(); }));
}

// Both groups get all four texts whichever buttons they hold at the moment, because a new layout
// can move a control from one side to the other without a change of language.
void BrowserChromeBar::nameCaptionButtons() {
  const AppLocalizations l10n(container_.read(effectiveUiLocaleProvider));
  const CaptionButtonTexts texts{l10n.captionMinimize(), l10n.captionMaximize(), l10n.captionRestore(),
                                 l10n.captionClose()};
  leading_->setTexts(texts);
  trailing_->setTexts(texts);
}

// Either listener can call this, as it takes nothing from the value that changed. With the
// integrated header and a layout that has only a leading close button, the leading group gets that
// one control and shows, while the trailing group gets an empty list and stays hidden.
void BrowserChromeBar::update() {
  const bool integrated = container_.read(integratedDesktopHeaderProvider);
  const GtkDecorationLayout layout = container_.read(gtkDecorationLayoutProvider);
  // The desktop's own title bar has the buttons: none here, and no one asks
  // the window for its state on their behalf.
  leading_->setControls(integrated ? layout.leading : std::vector<GtkWindowControl>{});
  trailing_->setControls(integrated ? layout.trailing : std::vector<GtkWindowControl>{});
  leading_->set_visible(integrated && layout.hasLeading());
  dragRegion_->setEnabled(integrated);
  trailing_->set_visible(integrated && layout.hasTrailing());
}

}  // namespace lumenar
