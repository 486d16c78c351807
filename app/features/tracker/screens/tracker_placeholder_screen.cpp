#include "features/tracker/screens/tracker_placeholder_screen.h"

#include <glibmm/markup.h>
#include <gtkmm/label.h>

#include "features/settings/providers/ui_locale_provider.h"
#include "l10n/app_localizations.h"

namespace lumenar {

TrackerPlaceholderScreen::TrackerPlaceholderScreen(lumenar::Container& container) : Gtk::Box(Gtk::ORIENTATION_VERTICAL) {
  set_name("tracker-placeholder");
  const AppLocalizations l10n(container.read(effectiveUiLocaleProvider));
  auto* title = Gtk::make_managed<Gtk::Label>();
  title->set_markup("<b>" + Glib::Markup::escape_text(l10n.trackerPlaceholderTitle()).raw() + "</b>");
  title->set_xalign(0);
  title->set_margin_start(16);
  title->set_margin_top(12);
  title->set_margin_bottom(12);
  pack_start(*title, Gtk::PACK_SHRINK);
  auto* body = Gtk::make_managed<Gtk::Label>(l10n.trackerPlaceholderBody());
  pack_start(*body, Gtk::PACK_EXPAND_WIDGET);
}

}  // namespace lumenar
