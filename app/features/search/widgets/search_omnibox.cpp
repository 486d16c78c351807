/*
 * Builds a tab's search bar (history buttons, query field with its run button, edition selector
 * and options row) and ties it to the tab's session. User input goes out through session_ and
 * callbacks_. update() works the other way: it reads the providers and the session state, computes
 * model_ and sets the widgets from it. It reads once and does not subscribe, so it has to be
 * called again after a change. The key and click handlers decide from the model_ of the last
 * update(). setQueryText() puts text in the field without reporting it back as an edit.
 */
#include "features/search/widgets/search_omnibox.h"

#include <gdk/gdkkeysyms.h>

#include "core/base/utf16.h"
#include "core/bible_catalog/bible_catalog_provider.h"
#include "core/reader/readable_canon.h"
#include "core/widgets/kit_style.h"
#include "core/widgets/kit_tooltips.h"
#include "features/reader/models/reader_tab_model.h"
#include "features/search/providers/search_providers.h"
#include "features/settings/providers/ui_locale_provider.h"

namespace lumenar {

namespace {

constexpr int kBarHeight = 44;
constexpr int kFieldMinWidth = 280;
constexpr int kSelectorWidth = 180;

// The rule for image.ready wins over the plain image rule although it comes first, because its
// extra class makes it more specific.
constexpr const char* kCss = R"(
.lumenar-search-query {
  padding: 10px 12px;
  min-height: 22px;
}
.lumenar-search-run {
  min-width: 44px;
  min-height: 42px;
  padding: 0;
  border-top-right-radius: 8px;
  border-bottom-right-radius: 8px;
}
.lumenar-search-run image.ready {
  color: @lumenar_primary;
}
.lumenar-search-run image {
  color: @lumenar_on_surface_variant;
}
.lumenar-search-history button {
  min-width: 32px;
  min-height: 32px;
  padding: 0;
}
)";

// Returns the button it was given, so that the setup can be nested in the pack_start() call.
Gtk::Button& historyButton(Gtk::Button& button, const char* icon, const char* name) {
  button.set_name(name);
  button.set_image_from_icon_name(icon, Gtk::ICON_SIZE_BUTTON);
  // The pixel size overrides the named icon size, and it has to be set after the image has been
  // put in the button.
  if (auto* image = dynamic_cast<Gtk::Image*>(button.get_image())) image->set_pixel_size(18);
  button.set_relief(Gtk::RELIEF_NONE);
  button.set_valign(Gtk::ALIGN_CENTER);
  return button;
}

bool isEnter(guint keyval) {
  return keyval == GDK_KEY_Return || keyval == GDK_KEY_KP_Enter || keyval == GDK_KEY_ISO_Enter;
}

}  // namespace

SearchOmnibox::SearchOmnibox(lumenar::Container& container, SearchTabSession& session, SearchOmniboxCallbacks callbacks)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 4),
      container_(container),
      session_(session),
      callbacks_(std::move(callbacks)),
      history_(Gtk::ORIENTATION_HORIZONTAL),
      column_(Gtk::ORIENTATION_VERTICAL),
      field_(Gtk::ORIENTATION_HORIZONTAL),
      editionSlot_(Gtk::ORIENTATION_HORIZONTAL, 8),
      // Picking an edition only changes the tab's edition for the next search.
      selector_(
          container, [this](const std::string& abbr) { session_.selectEdition(abbr); },
          [this] {
            if (callbacks_.manageEditions) callbacks_.manageEditions(selector_);
          },
          kSelectorWidth),
      infoButton_(container),
      copySlot_(Gtk::ORIENTATION_HORIZONTAL),
      options_(
          container, [this](const TextSearchOptions& options) { session_.textOptionsChanged(options); },
          SearchScopeButtonCallbacks{
              .queryRewritten = [this](std::u16string text) { session_.queryRewritten(std::move(text)); },
              .pickCommitted = [this] { session_.scopePickCommitted(); },
              .overlayExpandedChanged = [this](bool expanded) { session_.scopeOverlayExpandedChanged(expanded); },
              // The options row claims and releases the scope menu itself.
              .claim = {},
              .release = {},
          }) {
  installKitStylesheet("search-omnibox", kCss);
  set_name("search-omnibox");
  history_.get_style_context()->add_class("lumenar-search-history");
  history_.set_size_request(-1, kBarHeight);
  history_.set_valign(Gtk::ALIGN_START);
  history_.pack_start(historyButton(back_, "go-previous-symbolic", "search-history-back"), Gtk::PACK_SHRINK);
  history_.pack_start(historyButton(forward_, "go-next-symbolic", "search-history-forward"), Gtk::PACK_SHRINK);
  pack_start(history_, Gtk::PACK_SHRINK);

  query_.set_name("search-query");
  query_.get_style_context()->add_class("lumenar-search-query");
  query_.set_hexpand(true);
  query_.set_size_request(kFieldMinWidth, -1);
  query_.set_input_purpose(Gtk::INPUT_PURPOSE_FREE_FORM);
  run_.set_name("search-run");
  run_.get_style_context()->add_class("lumenar-search-run");
  runIcon_.set_from_icon_name("system-search-symbolic", Gtk::ICON_SIZE_BUTTON);
  runIcon_.set_pixel_size(20);
  spinner_.set_size_request(18, 18);
  runFace_.add(runIcon_, "icon");
  runFace_.add(spinner_, "spinner");
  run_.add(runFace_);
  field_.get_style_context()->add_class("linked");
  field_.set_size_request(-1, kBarHeight);
  field_.pack_start(query_, Gtk::PACK_EXPAND_WIDGET);
  field_.pack_start(run_, Gtk::PACK_SHRINK);
  field_.set_hexpand(true);
  editionSlot_.set_name("search-edition-slot");
  editionSlot_.set_size_request(kSelectorWidth, -1);
  // placeToolbar() calls show_all() on the toolbar, which would reveal this slot even when the
  // model hides it. Being exempt, the slot is shown and hidden by update() alone, and its two
  // children need their own show() below.
  editionSlot_.set_no_show_all(true);
  editionSlot_.pack_start(selector_, Gtk::PACK_EXPAND_WIDGET);
  editionSlot_.pack_start(infoButton_, Gtk::PACK_SHRINK);
  selector_.show();
  infoButton_.show();
  copySlot_.set_name("search-copy-slot");
  toolbar_.set_column_spacing(8);
  toolbar_.set_row_spacing(4);
  column_.pack_start(toolbar_, Gtk::PACK_SHRINK);
  options_.set_margin_top(4);
  options_.set_margin_bottom(2);
  column_.pack_start(options_, Gtk::PACK_SHRINK);
  column_.set_hexpand(true);
  pack_start(column_, Gtk::PACK_EXPAND_WIDGET);
  // No width is known before the first allocation, so the bar starts as one row; the size handler
  // below changes that once the column has its width.
  placeToolbar(true);

  lifetime_.connect(back_.signal_clicked(), [this] { session_.goHistoryBack(); });
  lifetime_.connect(forward_.signal_clicked(), [this] { session_.goHistoryForward(); });
  lifetime_.connect(run_.signal_clicked(), [this] {
    // The flag tells the callback where the run came from; the field's Enter sets a different one.
    if (model_.canRun && callbacks_.run) callbacks_.run(SearchRunFlags{.fromSearchButton = true});
  });
  // Connected ahead of the entry's own key handler, which would otherwise take Enter and the
  // arrows first. Keys answered with false go on to the entry.
  lifetime_.connect(query_.signal_key_press_event(), [this](GdkEventKey* event) { return queryKeyPressed(event); },
                    false);
  lifetime_.connect(query_.signal_changed(), [this] { queryChanged(); });
  lifetime_.connect(column_.signal_size_allocate(), [this](Gtk::Allocation& allocation) {
    // With the edition selector hidden there is nothing worth a second row, so the width does not
    // matter then.
    const bool sideBySide = !model_.showEditionSelector || allocation.get_width() >= kOmniboxSideBySideMinWidth;
    if (placedSideBySide_ == sideBySide) return;
    // Moving children during the allocation would lay out again inside it.
    lifetime_.idle(pendingPlacement_, [this, sideBySide] { placeToolbar(sideBySide); });
  });
  update();
}

void SearchOmnibox::placeToolbar(bool sideBySide) {
  if (placedSideBySide_ == sideBySide) return;
  placedSideBySide_ = sideBySide;
  // The children are members of this object, not managed widgets, so taking them out of the grid
  // does not destroy them and they can be attached again.
  for (Gtk::Widget* child : toolbar_.get_children()) toolbar_.remove(*child);
  if (sideBySide) {
    toolbar_.attach(field_, 0, 0);
    // In one row the selector keeps its requested width and the field takes the spare room; in two
    // rows the slot expands to fill its own row.
    editionSlot_.set_hexpand(false);
    toolbar_.attach(editionSlot_, 1, 0);
    toolbar_.attach(copySlot_, 2, 0);
  } else {
    // The field spans both columns, above the edition slot in column 0 and the copy slot in column
    // 1.
    toolbar_.attach(field_, 0, 0, 2, 1);
    editionSlot_.set_hexpand(true);
    toolbar_.attach(editionSlot_, 0, 1);
    toolbar_.attach(copySlot_, 1, 1);
  }
  toolbar_.show_all();
}

bool SearchOmnibox::queryKeyPressed(GdkEventKey* event) {
  const guint mods = event->state & gtk_accelerator_get_default_mod_mask();
  if (isEnter(event->keyval)) {
    if (mods == GDK_CONTROL_MASK) {
      // Ctrl+Enter runs without asking model_.canSubmit and passes no flags, unlike plain Enter
      // below.
      if (callbacks_.run) callbacks_.run({});
      return true;
    }
    if (mods == 0) {
      // The field keeps the focus; the tab's focus rules move it after the
      // search.
      if (model_.canSubmit && callbacks_.run) callbacks_.run(SearchRunFlags{.fromFieldSubmit = true});
      return true;
    }
    return false;
  }
  // Below this point only unmodified keys count; combinations such as Shift+Down stay with the
  // entry.
  if (mods != 0) return false;
  if (event->keyval == GDK_KEY_Down || event->keyval == GDK_KEY_KP_Down) {
    if (callbacks_.focusResults) callbacks_.focusResults();
    return true;
  }
  if (event->keyval == GDK_KEY_Escape) {
    const SearchHistoryFrame* frame = session_.state().currentFrame();
    // Escape is used up only when there is something to restore. If the current frame's query is
    // "grace" and the field holds "grace and", Escape restores the query; once the field reads
    // "grace" again, or when there is no frame, the key is passed on.
    if (!frame || utf8ToUtf16(query_.get_text().raw()) == frame->query) return false;
    session_.restoreCommittedQuery();
    return true;
  }
  return false;
}

void SearchOmnibox::queryChanged() {
  if (settingText_) return;
  // The session is told first, because update() hands its queryText on to the options row. GTK's
  // text is UTF-8 and the session's is UTF-16, so it is converted here.
  session_.queryEdited(utf8ToUtf16(query_.get_text().raw()));
  update();
}

void SearchOmnibox::setQueryText(const std::u16string& text) {
  // set_text() emits the changed signal before it returns, so the flag need only be up around that
  // call. Without it, text put in by the program would reach the session as a user's edit.
  settingText_ = true;
  query_.set_text(utf16ToUtf8(text));
  settingText_ = false;
  query_.set_position(-1);
  // queryChanged() returned early and skipped its own update(), so it is done here, after the flag
  // is down.
  update();
}

void SearchOmnibox::focusQueryCaretAtEnd() {
  // A plain grab_focus() on an entry normally selects its text, and the next key typed would
  // replace the query.
  query_.grab_focus_without_selecting();
  query_.set_position(-1);
}

std::vector<BibleBook> SearchOmnibox::scopeBooks() const {
  const AsyncValue<BibleCatalog> catalog = container_.read(bibleCatalogProvider);
  const std::optional<std::string> edition = container_.read(searchEffectiveEditionAbbrProvider(session_.tabId()));
  // No books are given until the catalog has loaded and the tab has an effective edition.
  if (!catalog.hasValue() || !edition) return {};
  return catalog.value().effectiveBooksFor(*edition);
}

SelectableBookUids SearchOmnibox::presentBooks() {
  const AsyncValue<BibleCatalog> catalog = container_.read(bibleCatalogProvider);
  const std::optional<std::string> edition = container_.read(searchEffectiveEditionAbbrProvider(session_.tabId()));
  // No value here means that the present books are unknown, which is different from an empty list.
  if (!catalog.hasValue() || !edition) return std::nullopt;
  const OrmaxBible* bible = catalog.value().byAbbr(*edition);
  if (!bible) return std::nullopt;
  // Reading every verse at each keystroke would be wasted: the books of an
  // edition never change while it is loaded.
  if (presentFor_ != bible) {
    // The loop does not wait for a body still being read (the tab's index
    // reads it on a worker as the window opens): until it is in, every book
    // counts as present, and the refresh that follows the index being ready
    // finds the books.
    if (!bible->bodyIsLoaded()) return std::nullopt;
    const std::set<std::int64_t> uids = presentBookUids(*bible);
    // One edition is remembered, by its object: going from A to B and back to A reads the verses
    // three times. It is noted only after a successful read, so an edition whose body was not
    // loaded yet is tried again at the next call.
    presentFor_ = bible;
    // The set is ordered, so the uids end up in ascending order without duplicates.
    present_ = std::vector<std::int64_t>(uids.begin(), uids.end());
  }
  return present_;
}

void SearchOmnibox::update() {
  const AppLocalizations l10n(container_.read(effectiveUiLocaleProvider));
  const AsyncValue<BibleCatalog> catalog = container_.read(bibleCatalogProvider);
  const std::optional<std::string> edition = container_.read(searchEffectiveEditionAbbrProvider(session_.tabId()));
  // Readiness belongs to one edition, so without an edition there is none to ask for, and the
  // model gets a null pointer instead.
  const AsyncValue<bool> ready = edition ? container_.read(searchIndexReadyProvider(*edition)) : AsyncValue<bool>();
  const SearchTabState& state = session_.state();
  // The pointers passed in lead to locals of this call and to the session's state, so the model
  // must hold results and not keep them.
  model_ = searchOmniboxModel({
      .catalog = &catalog,
      .hasBackend = container_.read(searchBackendProvider) != nullptr,
      .isSearching = state.isSearching,
      .edition = &edition,
      .indexReady = edition ? &ready : nullptr,
      .availableWidth = static_cast<double>(column_.get_allocated_width()),
      .history = &state.history,
  });
  back_.set_sensitive(model_.canGoBack);
  forward_.set_sensitive(model_.canGoForward);
  setTooltip(back_, l10n.searchHistoryBackTooltip());
  setTooltip(forward_, l10n.searchHistoryForwardTooltip());
  query_.set_placeholder_text(l10n.searchQueryHint());
  // The hint is all the field says of itself: assistive tools read it as its
  // name.
  if (query_.get_accessible()->get_name() != l10n.searchQueryHint()) {
    // Compared first because update() runs at every edit, while the name changes only with the
    // language.
    query_.get_accessible()->set_name(l10n.searchQueryHint());
  }
  // The selector takes its tooltip, and name, when it is made: here they
  // follow the interface's language.
  if (selector_.get_tooltip_text() != l10n.searchEditionSelectorLabel()) {
    setTooltip(selector_, l10n.searchEditionSelectorLabel());
  }
  setTooltip(run_, l10n.searchRunTooltip());
  run_.set_sensitive(model_.canRun);
  if (state.isSearching) {
    runFace_.set_visible_child(spinner_);
    spinner_.start();
  } else {
    // The spinner is stopped when it is out of sight, so that it does not go on animating behind
    // the icon.
    spinner_.stop();
    runFace_.set_visible_child(runIcon_);
  }
  if (model_.indexReady) {
    runIcon_.get_style_context()->add_class("ready");
  } else {
    runIcon_.get_style_context()->remove_class("ready");
  }
  editionSlot_.set_visible(model_.showEditionSelector);
  // catalog.value() is reached only when the selector is shown, which relies on the model asking
  // for it only with a loaded catalog.
  if (model_.showEditionSelector) selector_.setEditions(catalog.value(), catalog.value().editionIds(), edition);
  const BibleMeta* meta = readerInfoButtonMeta(catalog, edition);
  // The meta is copied into the optional, and a null one empties the button instead of leaving the
  // previous edition's details there.
  infoButton_.setMeta(meta ? std::optional<BibleMeta>(*meta) : std::nullopt);
  // This runs at every edit, which is why presentBooks() keeps its result between calls.
  options_.update(state.textOptions, state.queryText, scopeBooks(), presentBooks());
}

}  // namespace lumenar
