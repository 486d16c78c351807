#pragma once

// The standalone search page of the route "/search": a title bar reading
// "Search", the band of the catalog's skipped files, and one search tab with
// tab id 0, which always counts as the active tab and never names a
// workspace tab.

#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include <functional>

#include "core/state/container.h"
#include "core/widgets/widget_lifetime.h"
#include "features/app_shell/widgets/workspace_banners.h"
#include "features/search/screens/search_tab_view.h"

namespace lumenar {

class SearchScreen : public Gtk::Box {
 public:
  // `manageEditions` is what the edition selector's manage entry opens.
  explicit SearchScreen(lumenar::Container& container, std::function<void(Gtk::Widget&)> manageEditions = {});

  SearchTabView& tab() { return *tab_; }

 private:
  lumenar::Container& container_;
  Gtk::Label title_;
  BibleCatalogLoadIssuesBanner loadIssues_;
  SearchTabView* tab_;
  WidgetLifetime lifetime_;
};

}  // namespace lumenar
