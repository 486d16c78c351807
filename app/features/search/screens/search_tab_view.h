#pragma once

// The body of one search tab (tab id 0: the standalone search page): the
// banners of a catalog that failed or holds no edition, the query bar, the
// summary line of the current search, the results area and a thin progress
// bar along the top while the catalog or the edition's index is on its way.
// It owns the tab's session for as long as it lives; Alt+Left and Alt+Right
// walk the history and Primary+Enter runs the search wherever the focus is
// inside the tab.

#include <gtkmm/box.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/progressbar.h>
#include <gtkmm/stack.h>

#include <memory>

#include "core/state/container.h"
#include "core/widgets/model/key_dispatch.h"
#include "core/widgets/widget_lifetime.h"
#include "features/search/models/search_tab_view_model.h"
#include "features/search/providers/search_tab_session.h"
#include "features/search/widgets/search_omnibox.h"
#include "features/search/widgets/search_results_slot.h"
#include "features/search/widgets/search_summary_line.h"

namespace lumenar {

class LayerStack;

class SearchTabView : public Gtk::Overlay {
 public:
  // Without a maker the results show as the plain list of references;
  // `manageEditions` is what the edition selector's manage entry opens.
  SearchTabView(lumenar::Container& container, int tabId, SearchResultsPaneMaker results = {},
                std::function<void(Gtk::Widget&)> manageEditions = {});
  ~SearchTabView() override;

  int tabId() const { return tabId_; }
  SearchTabSession& session() { return *session_; }
  SearchOmnibox& omnibox() { return *omnibox_; }
  SearchSummaryLine& summaryLine() { return summary_; }
  SearchResultsPane& resultsPane() { return *pane_; }
  const SearchTabBodyModel& bodyModel() const { return body_; }

  // Searches as Primary+Enter does.
  void runSearch(SearchRunFlags flags = {});

 private:
  SearchTabEffects effects();
  void refresh();
  void scheduleRefresh();
  void listenToIndexReady();
  void refreshProgress();
  void listenToKeys();
  bool ownsKeys();
  bool keyPressed(const KeyStroke& key);
  void focusResultsAfterFrame(bool retryOnce);
  bool isActiveTab() const;

  lumenar::Container& container_;
  const int tabId_;
  std::shared_ptr<SearchTabSession> session_;
  SearchTabBodyModel body_;
  std::optional<std::string> listenedEdition_;
  Gtk::Box column_;
  Gtk::EventBox catalogBanner_;
  Gtk::Label catalogBannerText_;
  Gtk::EventBox noEditionBanner_;
  Gtk::Label noEditionBannerText_;
  std::unique_ptr<SearchOmnibox> omnibox_;
  SearchSummaryLine summary_;
  Gtk::Stack results_;
  Gtk::Box placeholder_;
  Gtk::Image placeholderIcon_;
  Gtk::Label placeholderText_;
  Gtk::Label noMatches_;
  Gtk::Box nothing_;
  Gtk::ProgressBar progress_;
  std::unique_ptr<SearchResultsPane> pane_;
  Lifetime::Slot pendingRefresh_;
  Lifetime::Slot indexReady_;
  Lifetime::Slot pulse_;
  Lifetime::Slot keys_;
  LayerStack* keysOf_ = nullptr;
  WidgetLifetime lifetime_;
};

}  // namespace lumenar
