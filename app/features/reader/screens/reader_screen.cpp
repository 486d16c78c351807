/*
 * Stacks a title, the load issues band and a reader tab body vertically, with the tab body taking
 * the height that is left.
 */
#include "features/reader/screens/reader_screen.h"

#include "core/theme/app_theme_css.h"
#include "features/settings/providers/ui_locale_provider.h"
#include "l10n/app_localizations.h"

namespace lumenar {

// The id 0 gives the body its own set of reader cells and keeps it from syncing a workspace tab
// title.
ReaderScreen::ReaderScreen(lumenar::Container& container, std::function<void(Gtk::Widget&)> manageEditions)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), loadIssues_(container), tab_(container, 0, std::move(manageEditions)) {
  set_name("reader-screen");
  title_.set_text(AppLocalizations(container.read(effectiveUiLocaleProvider)).readerPageTitle());
  title_.set_xalign(0);
  title_.set_margin_start(16);
  title_.set_margin_top(12);
  title_.set_margin_bottom(12);
  title_.get_style_context()->add_class(textStyleCssClass(TextStyleRole::titleLarge));
  pack_start(title_, Gtk::PACK_SHRINK);
  pack_start(loadIssues_, Gtk::PACK_SHRINK);
  pack_start(tab_, Gtk::PACK_EXPAND_WIDGET);
  show_all();
}

}  // namespace lumenar
