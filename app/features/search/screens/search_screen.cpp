/*
 * Stacks a title, the banner for catalog load issues and one search tab, which takes the remaining
 * height, and rewrites the title when the interface language changes.
 */
#include "features/search/screens/search_screen.h"

#include "core/theme/app_theme_css.h"
#include "core/widgets/kit_style.h"
#include "features/search/widgets/search_results_view.h"
#include "features/settings/providers/ui_locale_provider.h"

namespace lumenar {

SearchScreen::SearchScreen(lumenar::Container& container, std::function<void(Gtk::Widget&)> manageEditions)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      container_(container),
      loadIssues_(container),
      tab_(Gtk::make_managed<SearchTabView>(container, kStandaloneSearchTabId, makeSearchResultsViewPane,
                                            std::move(manageEditions))) {
  set_name("search-screen");
  installKitStylesheet("search-screen", ".lumenar-search-screen { background-color: @lumenar_surface; }");
  get_style_context()->add_class("lumenar-search-screen");
  title_.set_name("search-screen-title");
  title_.set_xalign(0);
  title_.set_margin_start(16);
  title_.set_margin_top(12);
  title_.set_margin_bottom(4);
  title_.get_style_context()->add_class(textStyleCssClass(TextStyleRole::titleLarge));
  pack_start(title_, Gtk::PACK_SHRINK);
  pack_start(loadIssues_, Gtk::PACK_SHRINK);
  pack_start(*tab_, Gtk::PACK_EXPAND_WIDGET);
  const auto setTitle = [this] { title_.set_text(AppLocalizations(container_.read(effectiveUiLocaleProvider)).searchPageTitle()); };
  // The listener below is registered without an immediate call, so the first title has to be set
  // by hand.
  setTitle();
  // lifetime_ is the last member and so is destroyed first, which ends the subscription before the
  // label that its callback writes to goes away.
  lifetime_.hold(container_.listen(effectiveUiLocaleProvider, [setTitle](const AppLocale&) { setTitle(); }));
}

}  // namespace lumenar
