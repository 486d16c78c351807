/*
 * Joins a reader tab's navigation buttons, passage field and edition controls into one toolbar and
 * keeps them in step with the tab's providers. The listeners call update(), which reads the state
 * afresh into canon_, location_ and targets_; the buttons, the field and the picker then work from
 * those copies. User input leaves through the actions given to the constructor, and the resulting
 * change comes back through the listeners. At most one picker is open, tracked by picker_.
 */
#include "features/reader/widgets/reader_omnibox.h"


#include "core/bible_catalog/bible_catalog_provider.h"
#include "core/widgets/kit_style.h"
#include "core/widgets/kit_tooltips.h"
#include "features/reader/providers/reader_tab_actions.h"
#include "features/reader/widgets/passage_picker_overlay.h"
#include "features/settings/providers/ui_locale_provider.h"
#include "l10n/app_localizations.h"

namespace lumenar {

namespace {

constexpr int kFieldMinWidth = 220;

void iconButton(Gtk::Button& button, const char* name, const char* icon, const std::string& tooltip) {
  button.set_name(name);
  button.set_relief(Gtk::RELIEF_NONE);
  button.set_valign(Gtk::ALIGN_CENTER);
  button.set_image_from_icon_name(icon, Gtk::ICON_SIZE_BUTTON);
  setTooltip(button, tooltip);
  button.get_style_context()->add_class("lumenar-compact-icon-button");
}

}  // namespace

// navigate and chooseEdition are called without a test, so both must be set; manageEditions may be
// empty. The toolbar holds plain pointers to the groups and the field, which are therefore
// declared before it: they exist when it is built and outlive it.
ReaderOmnibox::ReaderOmnibox(lumenar::Container& container, int tabId, ReaderOmniboxActions actions)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 4),
      container_(container),
      tabId_(tabId),
      actions_(std::move(actions)),
      selector_(
          container, [this](const std::string& abbr) { actions_.chooseEdition(abbr); },
          [this] {
            if (actions_.manageEditions) actions_.manageEditions();
          }),
      infoButton_(container),
      displayOptions_(container),
      toolbar_({&previousGroup_, &field_, &nextGroup_, &editionGroup_}) {
  set_name("reader-omnibox");
  set_margin_start(static_cast<int>(kReaderOmniboxSidePadding));
  set_margin_end(static_cast<int>(kReaderOmniboxSidePadding));
  set_margin_top(6);
  set_margin_bottom(4);
  const AppLocalizations l10n(container_.read(effectiveUiLocaleProvider));
  iconButton(previousBook_, "reader-previous-book", "media-seek-backward-symbolic", l10n.readerPreviousBook());
  iconButton(previousChapter_, "reader-previous-chapter", "go-previous-symbolic", l10n.readerPreviousChapter());
  iconButton(nextChapter_, "reader-next-chapter", "go-next-symbolic", l10n.readerNextChapter());
  iconButton(nextBook_, "reader-next-book", "media-seek-forward-symbolic", l10n.readerNextBook());
  for (Gtk::Box* group : {&previousGroup_, &nextGroup_, &editionGroup_}) {
    group->set_spacing(8);
    group->set_valign(Gtk::ALIGN_CENTER);
  }
  previousGroup_.pack_start(previousBook_, Gtk::PACK_SHRINK);
  previousGroup_.pack_start(previousChapter_, Gtk::PACK_SHRINK);
  nextGroup_.pack_start(nextChapter_, Gtk::PACK_SHRINK);
  nextGroup_.pack_start(nextBook_, Gtk::PACK_SHRINK);
  editionGroup_.pack_start(selector_, Gtk::PACK_SHRINK);
  editionGroup_.pack_start(infoButton_, Gtk::PACK_SHRINK);
  editionGroup_.pack_start(displayOptions_, Gtk::PACK_SHRINK);

  field_.set_name("reader-passage-field");
  field_.set_placeholder_text(l10n.readerPassageHint());
  // The hint goes once text is typed; the field keeps its name.
  field_.get_accessible()->set_name(l10n.readerPassageHint());
  field_.set_size_request(kFieldMinWidth, -1);
  field_.set_width_chars(26);
  field_.set_max_width_chars(26);
  field_.set_valign(Gtk::ALIGN_CENTER);
  field_.set_icon_from_icon_name("edit-find-symbolic", Gtk::ENTRY_ICON_SECONDARY);
  field_.set_icon_tooltip_text(l10n.readerChoosePassage(), Gtk::ENTRY_ICON_SECONDARY);

  pack_start(toolbar_, Gtk::PACK_SHRINK);
  // Comes before the two set_no_show_all calls, because show_all skips a widget with that flag
  // together with its children. update() below then decides whether the two are seen.
  show_all();
  // Shown only over a loaded catalog with editions.
  selector_.set_no_show_all(true);
  infoButton_.set_no_show_all(true);

  // Makes a click handler for one of the four targets. It looks the target up at the click, so the
  // handlers need no new connection when update() changes targets_.
  auto go = [this](std::optional<ReaderLocation> ReaderNavigationTargets::*target) {
    return [this, target] {
      if (const std::optional<ReaderLocation>& to = targets_.*target) actions_.navigate(*to);
    };
  };
  lifetime_.connect(previousBook_.signal_clicked(), go(&ReaderNavigationTargets::previousBook));
  lifetime_.connect(previousChapter_.signal_clicked(), go(&ReaderNavigationTargets::previousChapter));
  lifetime_.connect(nextChapter_.signal_clicked(), go(&ReaderNavigationTargets::nextChapter));
  lifetime_.connect(nextBook_.signal_clicked(), go(&ReaderNavigationTargets::nextBook));
  lifetime_.connect(field_.signal_activate(), [this] { submit(); });
  lifetime_.connect(field_.signal_icon_release(),
                    [this](Gtk::EntryIconPosition, const GdkEventButton*) { showPicker(); });
  lifetime_.connect(field_.signal_button_release_event(), [this](GdkEventButton* event) {
    // A click while the picker is open leaves it open. Returning false lets the event go on to
    // other handlers.
    if (event->button == 1 && !picker_) showPicker();
    return false;
  });
  // Typing takes over from the picker.
  lifetime_.connect(field_.signal_changed(), [this] {
    // Text set by update() or syncField() emits this signal too; while the field lacks the focus,
    // that leaves the picker open.
    if (field_.has_focus()) hidePicker();
  });
  // The new value is ignored, since update() reads all the cells itself.
  auto changed = [this](const auto&) { update(); };
  lifetime_.hold(container_.listen(bibleCatalogProvider, changed));
  lifetime_.hold(container_.listen(readerCanonProvider(tabId_), changed));
  lifetime_.hold(container_.listen(readerEffectiveEditionAbbrProvider(tabId_), changed));
  lifetime_.hold(container_.listen(readerEffectiveLocationProvider(tabId_),
                                   [this](const std::optional<ReaderLocation>& location) {
                                     // update() goes first because syncField() works with canon_,
                                     // which it refreshes.
                                     update();
                                     syncField(location);
                                   }));
  update();
  // On its first pass update() leaves an empty field empty, so the first text is set here.
  if (field_.get_text().empty()) syncField(location_);
}

// The picker is not a member widget, so it has to be closed here.
ReaderOmnibox::~ReaderOmnibox() { hidePicker(); }

bool ReaderOmnibox::oneRow() const {
  // The toolbar's width lacks this box's side margins, so they are added back before the test.
  // With a padding of 12, a toolbar of 456 would count as 480.
  return readerOmniboxIsOneRow(toolbar_.get_allocated_width() + 2 * kReaderOmniboxSidePadding);
}

void ReaderOmnibox::update() {
  const AsyncValue<BibleCatalog> catalog = container_.read(bibleCatalogProvider);
  const std::optional<std::string> abbr = container_.read(readerEffectiveEditionAbbrProvider(tabId_));
  canon_ = container_.read(readerCanonProvider(tabId_));
  location_ = container_.read(readerEffectiveLocationProvider(tabId_));
  // Needs the canon and location read just above; the four buttons are then enabled only where
  // there is somewhere to go.
  targets_ = readerNavigationTargets(canon_.get(), location_);
  previousBook_.set_sensitive(targets_.previousBook.has_value());
  previousChapter_.set_sensitive(targets_.previousChapter.has_value());
  nextChapter_.set_sensitive(targets_.nextChapter.has_value());
  nextBook_.set_sensitive(targets_.nextBook.has_value());
  // The same condition under which showPicker() opens anything.
  field_.set_icon_sensitive(Gtk::ENTRY_ICON_SECONDARY, canon_ && location_);
  // Another edition names the same place in its own words.
  if (abbr != shownAbbr_) {
    // The first edition to arrive over an empty field is only remembered, and syncField() fills
    // the text. A later change of edition replaces whatever the field holds with the new canon's
    // label.
    const bool first = !shownAbbr_ && field_.get_text().empty();
    shownAbbr_ = abbr;
    if (!first && canon_ && location_) {
      field_.set_text(canon_->labelFor(*location_));
      field_.set_position(-1);
    }
  }
  const bool selector = readerShowsEditionSelector(catalog);
  selector_.set_visible(selector);
  infoButton_.set_visible(selector);
  // The catalog's value is read only behind this test, since it may still be loading or have
  // failed.
  if (selector) selector_.setEditions(catalog.value(), catalog.value().editionIds(), abbr);
  const BibleMeta* meta = readerInfoButtonMeta(catalog, abbr);
  // The pointer may lead into the local catalog, so the button is given a copy of what it points
  // to.
  infoButton_.setMeta(meta ? std::optional<BibleMeta>(*meta) : std::nullopt);
}

void ReaderOmnibox::syncField(const std::optional<ReaderLocation>& location) {
  const std::optional<std::string> text = readerPassageFieldUpdate(field_.get_text().raw(), canon_.get(), location);
  // No text means the field stays as it is, with its cursor where the reader left it.
  if (!text) return;
  field_.set_text(*text);
  field_.set_position(-1);
}

void ReaderOmnibox::submit() {
  // The picker closes even when the text gives no target; in that case the tab stays where it is
  // and the text remains.
  hidePicker();
  if (const std::optional<ReaderLocation> target = readerSubmissionTarget(container_, tabId_, field_.get_text().raw())) {
    actions_.navigate(*target);
  }
}

void ReaderOmnibox::showPicker() {
  // An open picker is replaced, so the new one starts from the present canon and location.
  hidePicker();
  if (!canon_ || !location_) return;
  picker_ = PassagePickerOverlay::show(
      field_, canon_, *location_, AppLocalizations(container_.read(effectiveUiLocaleProvider)),
      lifetime_.guarded([this](const ReaderLocation& picked) {
        // Cleared before navigating, because the change of place can run code that calls
        // hidePicker(), which must not close a picker that has already answered.
        picker_ = nullptr;
        actions_.navigate(picked);
      }),
      lifetime_.guarded([this] { picker_ = nullptr; }));
}

void ReaderOmnibox::hidePicker() {
  // picker_ is emptied before close() runs, so a callback or a second hidePicker() during the
  // closing finds nothing left to close.
  if (PassagePickerOverlay* picker = std::exchange(picker_, nullptr)) picker->close();
}

}  // namespace lumenar
