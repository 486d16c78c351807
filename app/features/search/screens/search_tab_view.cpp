/*
 * Joins the widgets of a search tab to its session and to the providers they depend on. Changes
 * reach the screen through refresh(), which reads the providers and the session's state afresh,
 * builds body_ from them and then sets the banners, summary, results stack and progress bar. The
 * session calls refresh() directly through its effects, while provider listeners queue it in an
 * idle slot. User input goes the other way, from the omnibox and the window's key dispatcher into
 * the session. The constructor makes the session first, then the omnibox, then the results pane,
 * and refresh() does nothing until the last two exist.
 */
#include "features/search/screens/search_tab_view.h"

#include <gdk/gdkkeysyms.h>
#include <glibmm/main.h>
#include <gtkmm/window.h>

#include "core/bible_catalog/bible_catalog_provider.h"
#include "core/widgets/kit_style.h"
#include "core/widgets/layer_stack.h"
#include "core/workspace/workspace_tabs_provider.h"
#include "features/copy_profiles/providers/reference_profiles_provider.h"
#include "features/search/providers/search_providers.h"
#include "features/search/widgets/search_reference_list.h"
#include "features/settings/providers/ui_locale_provider.h"
#include "features/settings/widgets/settings_snack_bar.h"

namespace lumenar {

namespace {

// Time between two steps of the progress bar. With the pulse step of 0.1 set in the constructor,
// the moving block needs about ten steps, so roughly one second, to cross the bar.
constexpr unsigned kProgressPulseMs = 100;

// The class names must match those added to the widgets in the constructor; a selector that
// matches nothing is ignored silently. The @lumenar_ colours are looked up by name and are not
// defined in this sheet.
constexpr const char* kCss = R"(
.lumenar-search-error-banner {
  background-color: @lumenar_error_container;
  color: @lumenar_on_error_container;
  padding: 10px 16px;
}
.lumenar-search-notice-banner {
  background-color: @lumenar_surface_container_highest;
  color: @lumenar_on_surface;
  padding: 10px 16px;
}
.lumenar-search-placeholder-icon {
  color: alpha(@lumenar_on_surface, 0.12);
}
.lumenar-search-placeholder-text {
  color: alpha(@lumenar_on_surface_variant, 0.65);
  font-style: italic;
}
progressbar.lumenar-search-progress trough,
progressbar.lumenar-search-progress progress {
  min-height: 2px;
  border: none;
  border-radius: 0;
}
progressbar.lumenar-search-progress trough {
  background-color: transparent;
}
)";

// Prepares a banner that stays hidden until refresh() has a text for it. The box is kept out of
// show_all(), which then doesn't reach its children either, so the label is shown here; otherwise
// the banner would later appear empty.
void banner(Gtk::EventBox& box, Gtk::Label& text, const char* cssClass, const char* name) {
  box.set_name(name);
  box.get_style_context()->add_class(cssClass);
  text.get_style_context()->add_class(cssClass);
  text.set_xalign(0);
  text.set_line_wrap(true);
  box.add(text);
  box.set_no_show_all(true);
  text.show();
}

// The main Enter key, the keypad's and the ISO one each send a keyval of their own.
bool isEnter(guint keyval) {
  return keyval == GDK_KEY_Return || keyval == GDK_KEY_KP_Enter || keyval == GDK_KEY_ISO_Enter;
}

}  // namespace

// Builds the tab from top to bottom, then subscribes to the providers, and only then shows and
// fills it.
SearchTabView::SearchTabView(lumenar::Container& container, int tabId, SearchResultsPaneMaker results,
                             std::function<void(Gtk::Widget&)> manageEditions)
    : container_(container),
      tabId_(tabId),
      column_(Gtk::ORIENTATION_VERTICAL),
      placeholder_(Gtk::ORIENTATION_VERTICAL, 12) {
  // Made once every member exists: the session may report a change at once.
  session_ = SearchTabSession::create(container_, tabId_, effects());
  installKitStylesheet("search-tab-view", kCss);
  set_name("search-tab");
  banner(catalogBanner_, catalogBannerText_, "lumenar-search-error-banner", "search-catalog-banner");
  banner(noEditionBanner_, noEditionBannerText_, "lumenar-search-notice-banner", "search-no-edition-banner");
  column_.pack_start(catalogBanner_, Gtk::PACK_SHRINK);
  column_.pack_start(noEditionBanner_, Gtk::PACK_SHRINK);

  // The callbacks run on later user input, so focusResults may use pane_ although the pane is made
  // further down.
  omnibox_ = std::make_unique<SearchOmnibox>(
      container_, *session_,
      SearchOmniboxCallbacks{
          .run = [this](SearchRunFlags flags) { runSearch(flags); },
          .focusResults = [this] { pane_->focusResultsFromQuery(); },
          .manageEditions = std::move(manageEditions),
      });
  omnibox_->set_margin_start(8);
  omnibox_->set_margin_end(8);
  omnibox_->set_margin_top(8);
  column_.pack_start(*omnibox_, Gtk::PACK_SHRINK);
  // Kept out of show_all(), as the banners are: refresh() alone decides whether the line is seen.
  summary_.set_margin_start(16);
  summary_.set_margin_end(16);
  summary_.set_margin_top(4);
  summary_.set_margin_bottom(4);
  summary_.set_no_show_all(true);
  column_.pack_start(summary_, Gtk::PACK_SHRINK);

  placeholderIcon_.set_from_icon_name("system-search-symbolic", Gtk::ICON_SIZE_DIALOG);
  placeholderIcon_.set_pixel_size(48);
  placeholderIcon_.get_style_context()->add_class("lumenar-search-placeholder-icon");
  placeholderText_.get_style_context()->add_class("lumenar-search-placeholder-text");
  placeholderText_.set_name("search-placeholder-text");
  placeholder_.set_valign(Gtk::ALIGN_CENTER);
  placeholder_.set_halign(Gtk::ALIGN_CENTER);
  placeholder_.pack_start(placeholderIcon_, Gtk::PACK_SHRINK);
  placeholder_.pack_start(placeholderText_, Gtk::PACK_SHRINK);
  noMatches_.set_name("search-no-matches");
  results_.set_name("search-results-area");
  results_.set_transition_type(Gtk::STACK_TRANSITION_TYPE_NONE);
  results_.set_vexpand(true);
  results_.add(placeholder_, "placeholder");
  results_.add(noMatches_, "noMatches");
  results_.add(nothing_, "nothing");
  // An empty maker selects the plain reference list. The pane has to come after the omnibox,
  // because the next call hands it the omnibox's query field and copy slot.
  pane_ = results ? results(container_, *session_) : makeSearchReferenceListPane(container_, *session_);
  pane_->adoptTabControls(omnibox_->queryField(), omnibox_->copySlot());
  results_.add(pane_->widget(), "results");
  column_.pack_start(results_, Gtk::PACK_EXPAND_WIDGET);
  add(column_);

  progress_.set_name("search-progress");
  progress_.get_style_context()->add_class("lumenar-search-progress");
  progress_.set_valign(Gtk::ALIGN_START);
  progress_.set_pulse_step(0.1);
  progress_.set_no_show_all(true);
  // The bar lies over the column instead of being packed into it, so the content doesn't jump when
  // it comes and goes. Pass-through lets clicks reach what is under it.
  add_overlay(progress_);
  set_overlay_pass_through(progress_, true);

  // A tab built outside a window finds no layer stack yet, so the search for one is repeated
  // whenever its place in the widget tree changes.
  listenToKeys();
  lifetime_.connect(signal_hierarchy_changed(), [this](Gtk::Widget*) { listenToKeys(); });
  lifetime_.hold(container_.listen(bibleCatalogProvider, [this](const AsyncValue<BibleCatalog>&) { scheduleRefresh(); }));
  lifetime_.hold(container_.listen(searchBackendProvider, [this](const std::shared_ptr<SearchBackend>&) {
    scheduleRefresh();
  }));
  // The index-ready listener belongs to one edition and must move to the new one before the
  // refresh.
  lifetime_.hold(container_.listen(searchEffectiveEditionAbbrProvider(tabId_), [this](const std::optional<std::string>&) {
    listenToIndexReady();
    scheduleRefresh();
  }));
  lifetime_.hold(container_.listen(persistedReferenceProfilesProvider,
                                   [this](const AsyncValue<std::vector<ReferenceProfile>>&) { scheduleRefresh(); }));
  lifetime_.hold(container_.listen(effectiveUiLocaleProvider, [this](const AppLocale&) { scheduleRefresh(); }));
  listenToIndexReady();
  // Has to come before refresh(): a GTK stack ignores a request to show a child that isn't visible
  // itself.
  show_all();
  refresh();
  // The query takes the focus once the tab is painted, but a tab opened in the background must not
  // pull it away from the active one.
  lifetime_.afterFramePainted(*this, [this] {
    if (get_mapped() && isActiveTab()) omnibox_->focusQueryCaretAtEnd();
  });
}

// After this body the members go in reverse order of declaration, so lifetime_, declared last,
// goes before the widgets its callbacks use. A refresh during the pane's own destruction finds
// pane_ null and returns.
SearchTabView::~SearchTabView() {
  // The pane reads the tab and the session: it goes first.
  pane_.reset();
}

// What the session may ask of the tab. The constructor passes these on before the omnibox and the
// pane exist, so the effects that can run at once check for that, here or in refresh().
SearchTabEffects SearchTabView::effects() {
  return SearchTabEffects{
      .stateChanged = [this] { refresh(); },
      .showSnackBar = [this](const std::string& text) { SettingsSnackBar::show(*this, text); },
      .setQueryText = [this](const std::u16string& text) {
        if (omnibox_) omnibox_->setQueryText(text);
      },
      .focusQueryCaretAtEndAfterFrame =
          [this] {
            lifetime_.afterFramePainted(*this, [this] {
              if (get_mapped()) omnibox_->focusQueryCaretAtEnd();
            });
          },
      .focusResultsAfterFrame = [this] { focusResultsAfterFrame(true); },
      .setTabTitle = [this](int id, std::optional<std::string> title) {
        container_.notifier(workspaceTabsProvider).setTabTitle(id, title);
      },
  };
}

// Gives the results the focus after the next frame. If the pane can't take it yet, one more frame
// is waited for: the first call passes true, the second false, so there are at most two attempts.
// A tab hidden in the meantime leaves the focus alone.
void SearchTabView::focusResultsAfterFrame(bool retryOnce) {
  lifetime_.afterFramePainted(*this, [this, retryOnce] {
    if (!get_mapped()) return;
    if (!pane_->focusResults() && retryOnce) focusResultsAfterFrame(false);
  });
}

bool SearchTabView::isActiveTab() const {
  if (tabId_ == kStandaloneSearchTabId) return true;
  return isActiveSearchTab(tabId_, container_.read(workspaceTabsProvider).activeTabId);
}

// Doesn't wait for the search: its progress and outcome come back through the stateChanged effect.
void SearchTabView::runSearch(SearchRunFlags flags) { session_->runSearch(flags).detach(); }

// The tab's keys go through the window's dispatcher: the focused control
// may be gone (a history move hides the results list that had it), and the
// keys must still reach the tab.
void SearchTabView::listenToKeys() {
  LayerStack* stack = LayerStack::find(*this);
  // Hierarchy changes that leave the tab in the same stack must not register its handler again.
  if (!stack || stack == keysOf_) return;
  keysOf_ = stack;
  lifetime_.put(keys_, stack->keys().add([this](const KeyStroke& key) { return keyPressed(key); }));
}

// The handler sees the whole window's keys, so a tab claims them only while it is mapped, active
// and not blocked by its layer stack. Focus on a widget outside the tab rules it out; no focus at
// all doesn't.
bool SearchTabView::ownsKeys() {
  if (!get_mapped() || !isActiveTab() || !keysOf_ || keysOf_->shortcutsBlocked()) return false;
  auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
  Gtk::Widget* focus = window ? window->get_focus() : nullptr;
  return !focus || focus == this || focus->is_ancestor(*this);
}

// Returns true when the key is used up. only() asks for exactly that modifier, so
// Control+Shift+Enter, for example, passes on.
bool SearchTabView::keyPressed(const KeyStroke& key) {
  if (key.kind == KeyEventKind::up || !ownsKeys()) return false;
  if (key.only(kKeyModifierControl) && isEnter(key.keyval)) {
    // Holding the keys down searches once: the repeats are swallowed without starting another
    // search. The history keys below do act on repeats.
    if (key.kind == KeyEventKind::down) runSearch();
    return true;
  }
  if (key.only(kKeyModifierAlt) && (key.keyval == GDK_KEY_Left || key.keyval == GDK_KEY_KP_Left)) {
    session_->goHistoryBack();
    return true;
  }
  if (key.only(kKeyModifierAlt) && (key.keyval == GDK_KEY_Right || key.keyval == GDK_KEY_KP_Right)) {
    session_->goHistoryForward();
    return true;
  }
  return false;
}

// Keeps one listener, on the index of the edition in effect, and can be called at any time. From
// KJV to no edition the slot is ended; back to KJV, the remembered edition is empty, so listening
// starts again.
void SearchTabView::listenToIndexReady() {
  const std::optional<std::string> edition = container_.read(searchEffectiveEditionAbbrProvider(tabId_));
  if (edition == listenedEdition_ && lifetime_.holds(indexReady_)) return;
  listenedEdition_ = edition;
  if (!edition) {
    lifetime_.end(indexReady_);
    return;
  }
  lifetime_.put(indexReady_, container_.listen(searchIndexReadyProvider(*edition), [this](const AsyncValue<bool>&) {
    scheduleRefresh();
  }));
}

// Changes from several providers share one slot. High idle priority runs ahead of GTK's own layout
// and drawing, so the next frame already shows the new state.
void SearchTabView::scheduleRefresh() { lifetime_.idle(pendingRefresh_, [this] { refresh(); }, Glib::PRIORITY_HIGH_IDLE); }

void SearchTabView::refresh() {
  if (!omnibox_ || !pane_) return;
  // This run reads everything anew, so a queued refresh would only repeat it.
  lifetime_.end(pendingRefresh_);
  const AppLocalizations l10n(container_.read(effectiveUiLocaleProvider));
  const AsyncValue<BibleCatalog> catalog = container_.read(bibleCatalogProvider);
  const std::optional<std::string> edition = container_.read(searchEffectiveEditionAbbrProvider(tabId_));
  const AsyncValue<bool> ready = edition ? container_.read(searchIndexReadyProvider(*edition)) : AsyncValue<bool>();
  const AsyncValue<std::vector<ReferenceProfile>> profiles = container_.read(persistedReferenceProfilesProvider);
  const SearchTabState& state = session_->state();
  // The model gets pointers to locals of this method, which are valid for this call only. A null
  // indexReady means that there is no edition, as distinct from an index still loading.
  body_ = searchTabBodyModel(l10n, {
                                       .catalog = &catalog,
                                       .hasEffectiveEdition = edition.has_value(),
                                       .indexReady = edition ? &ready : nullptr,
                                       .referenceProfilesLoading = profiles.isLoading(),
                                       .history = &state.history,
                                   });
  catalogBanner_.set_visible(body_.catalogErrorBanner.has_value());
  if (body_.catalogErrorBanner) catalogBannerText_.set_text(*body_.catalogErrorBanner);
  noEditionBanner_.set_visible(body_.noEditionBanner.has_value());
  if (body_.noEditionBanner) noEditionBannerText_.set_text(*body_.noEditionBanner);
  omnibox_->update();
  const SearchHistoryFrame* frame = state.currentFrame();
  if (body_.showSummaryLine && frame) {
    // Without a catalog value or an edition the summary is still shown, with an empty book list.
    const std::vector<BibleBook> none;
    const std::vector<BibleBook>& books =
        catalog.hasValue() && edition ? catalog.value().effectiveBooksFor(*edition) : none;
    summary_.showFrame(l10n, *frame, books);
    summary_.show();
  } else {
    summary_.hide();
  }
  // Set on every refresh because a change of language arrives this way too.
  placeholderText_.set_text(l10n.searchTypeToSeeResults());
  noMatches_.set_text(l10n.searchNoVersesMatched());
  switch (body_.results) {
    case SearchResultsArea::placeholder:
      results_.set_visible_child(placeholder_);
      break;
    case SearchResultsArea::noMatches:
      results_.set_visible_child(noMatches_);
      break;
    case SearchResultsArea::nothing:
      results_.set_visible_child(nothing_);
      break;
    case SearchResultsArea::results:
      results_.set_visible_child(pane_->widget());
      break;
  }
  // The pane is told after the stack has switched, so it finds its widget already shown or hidden.
  pane_->stateChanged();
  refreshProgress();
}

void SearchTabView::refreshProgress() {
  if (!body_.showProgress) {
    lifetime_.end(pulse_);
    progress_.hide();
    return;
  }
  progress_.show();
  // A running timer is left alone. Restarting it on each refresh would hold the bar still whenever
  // refreshes came less than 100 ms apart.
  if (lifetime_.holds(pulse_)) return;
  lifetime_.put(pulse_, Glib::signal_timeout().connect(
                            [this] {
                              progress_.pulse();
                              // Keeps the timer repeating; refreshProgress() stops it by ending
                              // the slot.
                              return true;
                            },
                            kProgressPulseMs));
}

}  // namespace lumenar
