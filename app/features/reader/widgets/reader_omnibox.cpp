#include "features/reader/widgets/reader_omnibox.h"


#include "core/bible_catalog/bible_catalog_provider.h"
#include "core/widgets/kit_style.h"
#include "features/reader/providers/reader_tab_actions.h"
#include "features/reader/widgets/passage_picker_overlay.h"
#include "features/settings/providers/ui_locale_provider.h"
#include "l10n/app_localizations.h"

namespace lumenar {

namespace {

constexpr int kRowHeight = 44;
constexpr int kFieldMinWidth = 220;

void iconButton(Gtk::Button& button, const char* name, const char* icon, const std::string& tooltip) {
  button.set_name(name);
  button.set_relief(Gtk::RELIEF_NONE);
  button.set_valign(Gtk::ALIGN_CENTER);
  button.set_image_from_icon_name(icon, Gtk::ICON_SIZE_BUTTON);
  button.set_tooltip_text(tooltip);
  button.get_style_context()->add_class("lumenar-compact-icon-button");
}

void centredRow(Gtk::Box& row) {
  row.set_spacing(8);
  row.set_halign(Gtk::ALIGN_CENTER);
}

void detach(Gtk::Widget& widget) {
  if (Gtk::Container* parent = widget.get_parent()) parent->remove(widget);
}

}  // namespace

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
      displayOptions_(container) {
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
    group->set_size_request(-1, kRowHeight);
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
  field_.set_size_request(kFieldMinWidth, -1);
  field_.set_width_chars(26);
  field_.set_max_width_chars(26);
  field_.set_valign(Gtk::ALIGN_CENTER);
  field_.set_icon_from_icon_name("edit-find-symbolic", Gtk::ENTRY_ICON_SECONDARY);
  field_.set_icon_tooltip_text(l10n.readerChoosePassage(), Gtk::ENTRY_ICON_SECONDARY);

  centredRow(row_);
  row_.set_name("reader-omnibox-row");
  centredRow(navRow_);
  // The one row asks for no width of its own: below its width the toolbar
  // takes three rows instead of making the window wider.
  rowClip_.set_policy(Gtk::POLICY_EXTERNAL, Gtk::POLICY_NEVER);
  rowClip_.set_propagate_natural_width(true);
  rowClip_.set_propagate_natural_height(true);
  rowClip_.add(row_);
  fieldRow_.set_halign(Gtk::ALIGN_CENTER);
  fieldRow_.set_size_request(-1, kRowHeight);
  editionRow_.set_halign(Gtk::ALIGN_CENTER);
  pack_start(rowClip_, Gtk::PACK_SHRINK);
  pack_start(fieldRow_, Gtk::PACK_SHRINK);
  pack_start(navRow_, Gtk::PACK_SHRINK);
  pack_start(editionRow_, Gtk::PACK_SHRINK);
  arrange(true);
  show_all();
  // Shown only over a loaded catalog with editions.
  selector_.set_no_show_all(true);
  infoButton_.set_no_show_all(true);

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
    if (event->button == 1 && !picker_) showPicker();
    return false;
  });
  // Typing takes over from the picker.
  lifetime_.connect(field_.signal_changed(), [this] {
    if (field_.has_focus()) hidePicker();
  });
  lifetime_.connect(signal_size_allocate(), [this](Gtk::Allocation& allocation) {
    const bool one = readerOmniboxIsOneRow(allocation.get_width() + 2 * kReaderOmniboxSidePadding) &&
                     allocation.get_width() >= oneRowWidth();
    if (arranged_ && one == oneRow_) return;
    // Not inside the allocation: moving the groups lays the toolbar out again.
    lifetime_.idle(pendingArrange_, [this, one] { arrange(one); }, Glib::PRIORITY_HIGH_IDLE + 10);
  });

  auto changed = [this](const auto&) { update(); };
  lifetime_.hold(container_.listen(bibleCatalogProvider, changed));
  lifetime_.hold(container_.listen(readerCanonProvider(tabId_), changed));
  lifetime_.hold(container_.listen(readerEffectiveEditionAbbrProvider(tabId_), changed));
  lifetime_.hold(container_.listen(readerEffectiveLocationProvider(tabId_),
                                   [this](const std::optional<ReaderLocation>& location) {
                                     update();
                                     syncField(location);
                                   }));
  update();
  if (field_.get_text().empty()) syncField(location_);
}

ReaderOmnibox::~ReaderOmnibox() { hidePicker(); }

int ReaderOmnibox::oneRowWidth() const {
  int total = 0;
  int count = 0;
  for (const Gtk::Widget* group :
       std::initializer_list<const Gtk::Widget*>{&previousGroup_, &field_, &nextGroup_, &editionGroup_}) {
    int minimum = 0;
    int natural = 0;
    group->get_preferred_width(minimum, natural);
    total += natural;
    ++count;
  }
  return total + (count - 1) * row_.get_spacing();
}

void ReaderOmnibox::update() {
  const AsyncValue<BibleCatalog> catalog = container_.read(bibleCatalogProvider);
  const std::optional<std::string> abbr = container_.read(readerEffectiveEditionAbbrProvider(tabId_));
  canon_ = container_.read(readerCanonProvider(tabId_));
  location_ = container_.read(readerEffectiveLocationProvider(tabId_));
  targets_ = readerNavigationTargets(canon_.get(), location_);
  previousBook_.set_sensitive(targets_.previousBook.has_value());
  previousChapter_.set_sensitive(targets_.previousChapter.has_value());
  nextChapter_.set_sensitive(targets_.nextChapter.has_value());
  nextBook_.set_sensitive(targets_.nextBook.has_value());
  field_.set_icon_sensitive(Gtk::ENTRY_ICON_SECONDARY, canon_ && location_);
  // Another edition names the same place in its own words.
  if (abbr != shownAbbr_) {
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
  if (selector) selector_.setEditions(catalog.value(), catalog.value().editionIds(), abbr);
  const BibleMeta* meta = readerInfoButtonMeta(catalog, abbr);
  infoButton_.setMeta(meta ? std::optional<BibleMeta>(*meta) : std::nullopt);
}

void ReaderOmnibox::syncField(const std::optional<ReaderLocation>& location) {
  const std::optional<std::string> text = readerPassageFieldUpdate(field_.get_text().raw(), canon_.get(), location);
  if (!text) return;
  field_.set_text(*text);
  field_.set_position(-1);
}

void ReaderOmnibox::submit() {
  hidePicker();
  if (const std::optional<ReaderLocation> target = readerSubmissionTarget(container_, tabId_, field_.get_text().raw())) {
    actions_.navigate(*target);
  }
}

void ReaderOmnibox::showPicker() {
  hidePicker();
  if (!canon_ || !location_) return;
  picker_ = PassagePickerOverlay::show(
      field_, canon_, *location_, AppLocalizations(container_.read(effectiveUiLocaleProvider)),
      lifetime_.guarded([this](const ReaderLocation& picked) {
        picker_ = nullptr;
        actions_.navigate(picked);
      }),
      lifetime_.guarded([this] { picker_ = nullptr; }));
}

void ReaderOmnibox::hidePicker() {
  if (PassagePickerOverlay* picker = std::exchange(picker_, nullptr)) picker->close();
}

void ReaderOmnibox::arrange(bool oneRow) {
  oneRow_ = oneRow;
  arranged_ = true;
  for (Gtk::Widget* group : std::initializer_list<Gtk::Widget*>{&previousGroup_, &field_, &nextGroup_, &editionGroup_}) {
    detach(*group);
  }
  if (oneRow) {
    for (Gtk::Widget* group :
         std::initializer_list<Gtk::Widget*>{&previousGroup_, &field_, &nextGroup_, &editionGroup_}) {
      row_.pack_start(*group, Gtk::PACK_SHRINK);
    }
  } else {
    fieldRow_.pack_start(field_, Gtk::PACK_SHRINK);
    navRow_.pack_start(previousGroup_, Gtk::PACK_SHRINK);
    navRow_.pack_start(nextGroup_, Gtk::PACK_SHRINK);
    editionRow_.pack_start(editionGroup_, Gtk::PACK_SHRINK);
  }
  rowClip_.set_visible(oneRow);
  fieldRow_.set_visible(!oneRow);
  navRow_.set_visible(!oneRow);
  editionRow_.set_visible(!oneRow);
}

}  // namespace lumenar
