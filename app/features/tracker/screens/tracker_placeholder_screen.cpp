/*
 * Stacks a title, a band and a note from top to bottom and fills the two labels in one method,
 * which runs once during construction and again whenever the locale cell reports a change.
 */
#include "features/tracker/screens/tracker_placeholder_screen.h"

#include "core/theme/app_theme_css.h"
#include "features/settings/providers/ui_locale_provider.h"
#include "l10n/app_localizations.h"

namespace lumenar {

TrackerPlaceholderScreen::TrackerPlaceholderScreen(lumenar::Container& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container), loadIssues_(container) {
  set_name("tracker-placeholder");
  title_.set_name("tracker-placeholder-title");
  title_.set_xalign(0);
  title_.set_margin_start(16);
  title_.set_margin_top(12);
  title_.set_margin_bottom(12);
  title_.get_style_context()->add_class(textStyleCssClass(TextStyleRole::titleLarge));
  note_.set_name("tracker-placeholder-note");
  pack_start(title_, Gtk::PACK_SHRINK);
  pack_start(loadIssues_, Gtk::PACK_SHRINK);
  // Only the note expands, so it gets the spare height while the title and the band keep their
  // own.
  pack_start(note_, Gtk::PACK_EXPAND_WIDGET);
  relabel();
  lifetime_.hold(container_.listen(effectiveUiLocaleProvider, [this](const AppLocale&) { relabel(); }));
}

void TrackerPlaceholderScreen::relabel() {
  const AppLocalizations l10n(container_.read(effectiveUiLocaleProvider));
  title_.set_text(l10n.trackerPlaceholderTitle());
  note_.set_text(l10n.trackerPlaceholderBody());
}

}  // namespace lumenar
