/*
 * Joins the toolbar to the chapter through the tab's cells. A toolbar action does not touch the
 * pane: it writes the location or edition cell, the listeners run update, and update reads the
 * cells again to choose between spinner, message and chapter. The workspace title comes last,
 * after the frame that shows the chapter.
 */
#include "features/reader/screens/reader_tab_view.h"

#include "core/bible_catalog/bible_catalog_provider.h"
#include "core/theme/app_theme_css.h"
#include "features/reader/models/reader_tab_model.h"
#include "features/reader/providers/reader_providers.h"
#include "features/reader/providers/reader_tab_actions.h"
#include "features/settings/providers/ui_locale_provider.h"
#include "l10n/app_localizations.h"

namespace lumenar {

// The container, tab id and manageEditions members are declared before the toolbar, so they are
// already set when its callbacks are made.
ReaderTabView::ReaderTabView(lumenar::Container& container, int tabId, std::function<void(Gtk::Widget&)> manageEditions)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      container_(container),
      tabId_(tabId),
      manageEditions_(std::move(manageEditions)),
      omnibox_(container, tabId,
               {[this](const ReaderLocation& location) { navigateReader(container_, tabId_, location); },
                [this](const std::string& abbr) { chooseReaderEdition(container_, tabId_, abbr); },
                [this] {
                  // Calling an empty std::function would throw, so a view built without this
                  // action ignores the request.
                  if (manageEditions_) manageEditions_(*this);
                }}),
      pane_(container, tabId) {
  set_name("reader-tab-" + std::to_string(tabId));
  spinner_.set_name("reader-loading");
  spinner_.set_halign(Gtk::ALIGN_CENTER);
  spinner_.set_valign(Gtk::ALIGN_CENTER);
  spinner_.set_size_request(32, 32);
  spinner_.start();
  message_.set_name("reader-message");
  message_.set_justify(Gtk::JUSTIFY_CENTER);
  message_.set_line_wrap(true);
  message_.set_margin_start(24);
  message_.set_margin_end(24);
  message_.set_margin_top(24);
  message_.set_margin_bottom(24);
  message_.get_style_context()->add_class(textStyleCssClass(TextStyleRole::bodyLarge));
  body_.add(spinner_, "loading");
  body_.add(message_, "message");
  body_.add(pane_, "chapter");
  body_.set_vexpand(true);
  pack_start(omnibox_, Gtk::PACK_SHRINK);
  pack_start(body_, Gtk::PACK_EXPAND_WIDGET);
  // Has to come before update, because a Gtk::Stack switches only to a child that is itself
  // visible.
  show_all();

  // The new value is ignored because update reads all it needs from the cells. One catalog change
  // can reach several of these listeners and so run update more than once.
  auto changed = [this](const auto&) { update(); };
  lifetime_.hold(container_.listen(bibleCatalogProvider, changed));
  lifetime_.hold(container_.listen(readerCanonProvider(tabId_), changed));
  lifetime_.hold(container_.listen(readerEffectiveLocationProvider(tabId_), changed));
  // Chooses the first body without waiting for one of the cells to change.
  update();
}

void ReaderTabView::update() {
  const AsyncValue<BibleCatalog> catalog = container_.read(bibleCatalogProvider);
  const std::optional<ReaderLocation> location = container_.read(readerEffectiveLocationProvider(tabId_));
  const ReaderTabBody body =
      readerTabBody(catalog, location, AppLocalizations(container_.read(effectiveUiLocaleProvider)));
  switch (body.kind) {
    case ReaderTabBodyKind::loading:
      body_.set_visible_child(spinner_);
      // The pane keeps its previous location here, as it does behind a message.
      return;
    case ReaderTabBodyKind::catalogFailed:
    case ReaderTabBodyKind::noEdition:
    case ReaderTabBodyKind::noReadableChapters:
      message_.set_text(body.message);
      body_.set_visible_child(message_);
      return;
    case ReaderTabBodyKind::chapter:
      break;
  }
  // The dereference depends on readerTabBody giving the chapter kind only when there is a
  // location. The pane gets its location before it is brought to the front.
  pane_.setLocation(*location);
  body_.set_visible_child(pane_);
  // The title follows the chapter shown, after the frame that shows it.
  if (tabId_ != 0 && container_.read(readerCanonProvider(tabId_))) {
    // No location is passed on, so the title follows the one shown when the callback runs, even if
    // the tab has moved on since this update.
    lifetime_.afterNextFrame(*this, [this] { syncReaderTabTitle(container_, tabId_); });
  }
}

}  // namespace lumenar
