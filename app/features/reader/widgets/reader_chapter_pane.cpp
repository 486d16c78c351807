#include "features/reader/widgets/reader_chapter_pane.h"

#include <glibmm/main.h>
#include <gtkmm/scrollbar.h>

#include <algorithm>
#include <cmath>

#include "core/bible_catalog/bible_catalog_provider.h"
#include "core/theme/app_theme_css.h"
#include "core/theme/model/app_type_scale.h"
#include "core/widgets/key_scrolled_pane.h"
#include "core/widgets/note_popover.h"
#include "core/widgets/scroll_into_view.h"
#include "features/reader/providers/reader_providers.h"
#include "features/reader/providers/reader_typographic_provider.h"
#include "features/settings/providers/ui_locale_provider.h"
#include "l10n/app_localizations.h"

namespace lumenar {

namespace {

constexpr int kSidePadding = 24;
constexpr int kTopPadding = 16;
// The narrowest column the text is wrapped to before lines are cut off:
// the window's own least width is far wider.
constexpr int kLeastColumnWidth = 160;
constexpr int kFrameMs = 16;
// How often a flash looks again for its verse before giving up (about the
// length of the flash at one try per frame).
constexpr int kScrollAttempts = 420;
// Below the priority at which the text view lays out its lines after a
// frame (GDK's redraw priority + 5): an idle call at this one runs only once
// every line has its height.
constexpr int kAfterTextLayout = Glib::PRIORITY_DEFAULT_IDLE;

// Tall enough for the chapter's title and the first line of its text,
// however low the window is made.
int leastTextHeight() {
  const TextStyle title = appTextTheme()[TextStyleRole::headlineSmall];
  const double titleLine = title.fontSize.value_or(kChapterTextSize) * title.height.value_or(1);
  return kTopPadding + static_cast<int>(std::ceil(titleLine)) + kChapterTitleGap +
         static_cast<int>(std::ceil(kChapterTextSize * kChapterLineHeight));
}

}  // namespace

ReaderChapterPane::ReaderChapterPane(lumenar::Container& container, int tabId) : container_(container), tabId_(tabId) {
  set_name("reader-chapter-pane");
  set_hexpand(true);
  set_vexpand(true);
  spinner_.set_name("reader-chapter-loading");
  spinner_.set_halign(Gtk::ALIGN_CENTER);
  spinner_.set_valign(Gtk::ALIGN_CENTER);
  spinner_.set_size_request(32, 32);
  spinner_.start();
  add(spinner_, "loading");
  emptyTitle_.set_name("reader-chapter-empty-title");
  emptyTitle_.set_halign(Gtk::ALIGN_CENTER);
  emptyTitle_.set_valign(Gtk::ALIGN_CENTER);
  emptyTitle_.get_style_context()->add_class(textStyleCssClass(TextStyleRole::titleMedium));
  add(emptyTitle_, "empty");
  scroller_.set_name("reader-chapter-scroller");
  scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller_.set_min_content_height(leastTextHeight());
  text_.set_top_margin(kTopPadding);
  text_.set_bottom_margin(kTopPadding);
  text_.setSideMargin(kSidePadding);
  text_.setWidthRequest(kLeastColumnWidth + 2 * kSidePadding, kChapterColumnMaxWidth + 2 * kSidePadding);
  scroller_.add(text_);
  // The arrows scroll the text (below): no caret shows where the focus is.
  ringWhileFocused(scroller_, text_);
  add(scroller_, "chapter");
  show_all_children();
  set_visible_child(spinner_);

  lifetime_.connect(text_.signal_size_allocate(), [this](Gtk::Allocation& allocation) {
    const int margin = std::max(kSidePadding, (allocation.get_width() - kChapterColumnMaxWidth) / 2);
    if (margin == text_.get_left_margin()) return;
    // Not inside the allocation itself: the new margins lay the text out again.
    lifetime_.idle(sideMargin_, [this, margin] { text_.setSideMargin(margin); }, Glib::PRIORITY_HIGH_IDLE + 10);
  });
  // A person who scrolls takes the view over from the reveal.
  lifetime_.connect(scroller_.signal_scroll_event(), [this](GdkEventScroll*) {
    endReveal();
    return false;
  }, false);
  lifetime_.connect(scroller_.get_vscrollbar()->signal_button_press_event(), [this](GdkEventButton*) {
    endReveal();
    return false;
  }, false);
  lifetime_.connect(text_.signal_key_press_event(), [this](GdkEventKey* event) {
    const std::optional<ScrollKey> key = scrollKeyOf(*event);
    if (!key) return false;
    // The person reads on: the reveal lets go of the view.
    endReveal();
    scrollByKey(*key);
    return true;
  }, false);
  lifetime_.connect(text_.signalNoteMarkerClicked(), [this](const PlacedNote& note, RaisedNoteMarkerSpan& marker) {
    showNotePopover(marker, note.runs, note.label, AppLocalizations(container_.read(effectiveUiLocaleProvider)));
  });

  auto rebuild = [this](const auto&) { scheduleBuild(); };
  lifetime_.hold(container_.listen(bibleCatalogProvider, rebuild));
  lifetime_.hold(container_.listen(readerEffectiveEditionAbbrProvider(tabId_), rebuild));
  lifetime_.hold(container_.listen(readerCanonProvider(tabId_), rebuild));
  lifetime_.hold(container_.listen(readerShowVerseNumbersProvider, rebuild));
  lifetime_.hold(container_.listen(readerResolvedTypographicProfileProvider(tabId_), rebuild));
}

void ReaderChapterPane::setLocation(const ReaderLocation& location) {
  // Another chapter: the verse lit in this one is no longer to be revealed.
  if (location_ && (location_->bookUid != location.bookUid || location_->chapter != location.chapter)) endReveal();
  location_ = location;
  if (flash_.receive(location)) {
    startFlash(*location.verse);
  } else {
    build();
  }
}

void ReaderChapterPane::scheduleBuild() {
  lifetime_.idle(pendingBuild_, [this] { build(); }, Glib::PRIORITY_HIGH_IDLE);
}

void ReaderChapterPane::build() {
  lifetime_.end(pendingBuild_);
  const AsyncValue<BibleCatalog> catalog = container_.read(bibleCatalogProvider);
  const std::optional<std::string> abbr = container_.read(readerEffectiveEditionAbbrProvider(tabId_));
  const ReaderCanonRef canon = container_.read(readerCanonProvider(tabId_));
  const OrmaxBible* edition = catalog.hasValue() && abbr ? catalog.value().byAbbr(*abbr) : nullptr;
  if (!location_ || edition == nullptr || !canon) {
    set_visible_child(spinner_);
    return;
  }
  ReaderChapterContent content = buildReaderChapterContent(
      *edition, *canon, container_.read(readerResolvedTypographicProfileProvider(tabId_)),
      {location_->copyWith(), readerShowVerseNumbers(container_.read(readerShowVerseNumbersProvider)), flash_.verse()});
  if (content.blocks.empty()) {
    emptyTitle_.set_text(content.title);
    content_ = std::move(content);
    built_ = false;
    set_visible_child(emptyTitle_);
    return;
  }
  // The same content (a location rebuilt, a flag written back unchanged)
  // keeps the text, its selection and its markers.
  if (!built_ || content != content_) {
    text_.showContent(content);
    // Assistive tools name the text after its chapter, as its title does.
    text_.get_accessible()->set_name(content.title);
    const AppLocalizations l10n(container_.read(effectiveUiLocaleProvider));
    for (RaisedNoteMarkerSpan* marker : text_.markers()) {
      marker->get_accessible()->set_name(noteAccessibleName(marker->label(), l10n));
    }
    content_ = std::move(content);
    built_ = true;
  }
  text_.setFlashAlpha(flash_.highlightAlpha());
  set_visible_child(scroller_);
}

void ReaderChapterPane::startFlash(std::int64_t verse) {
  const std::uint64_t generation = flash_.generation();
  endReveal();
  build();
  lifetime_.afterFramePainted(*this, [this, generation] { revealFlashVerse(generation, 0); });
  lifetime_.afterNextFrame(*this, [this, verse] {
    const std::optional<ReaderLocation> without =
        readerLocationWithoutFlashVerse(container_.read(readerLocationProvider(tabId_)), verse);
    if (without) container_.set(readerLocationProvider(tabId_), std::optional<ReaderLocation>(*without));
  });
  lifetime_.put(flashTimer_, Glib::signal_timeout().connect(
                                 [this, generation] {
                                   if (flash_.generation() != generation) return false;
                                   const auto started = std::chrono::steady_clock::now();
                                   lifetime_.put(flashTimer_, Glib::signal_timeout().connect(
                                                                  [this, generation, started] {
                                                                    fadeStep(generation, started);
                                                                    return false;
                                                                  },
                                                                  kFrameMs));
                                   return false;
                                 },
                                 static_cast<unsigned>(kVerseFlashHold.count())));
}

void ReaderChapterPane::fadeStep(std::uint64_t generation, std::chrono::steady_clock::time_point started) {
  if (flash_.generation() != generation) return;
  const double t = std::min(1.0, std::chrono::duration<double>(std::chrono::steady_clock::now() - started) /
                                     std::chrono::duration<double>(kVerseFlashFade));
  flash_.setFade(t);
  text_.setFlashAlpha(flash_.highlightAlpha());
  if (t >= 1) {
    flash_.finish(generation);
    text_.setFlashAlpha(std::nullopt);
    endReveal();
    return;
  }
  lifetime_.put(flashTimer_, Glib::signal_timeout().connect(
                                 [this, generation, started] {
                                   fadeStep(generation, started);
                                   return false;
                                 },
                                 kFrameMs));
}

bool ReaderChapterPane::flashLit(std::uint64_t generation) const {
  return flash_.generation() == generation && flash_.verse();
}

void ReaderChapterPane::revealFlashVerse(std::uint64_t generation, int attempts) {
  if (!flashLit(generation)) return;
  auto adjustment = scroller_.get_vadjustment();
  if (!text_.flashSpan() || !text_.get_mapped() || adjustment->get_page_size() <= 0) {
    // Not laid out yet, or the chapter lacks the verse: look again.
    if (attempts < kScrollAttempts) {
      lifetime_.afterNextFrame(*this, [this, generation, attempts] { revealFlashVerse(generation, attempts + 1); });
    }
    return;
  }
  // The text view gives its lines their heights in idle steps after the
  // frame; until it is done, the lines below the first screen count as
  // nothing and the verse would be measured far too high. The chapter's
  // height grows with every step, and again when the text is laid out anew
  // (its margins set, the window resized): aim once that has settled, and
  // again after every change while the verse is lit.
  lifetime_.put(revealWatch_, adjustment->signal_changed().connect([this, generation] { aimWhenSettled(generation); }));
  aimWhenSettled(generation);
}

void ReaderChapterPane::aimWhenSettled(std::uint64_t generation) {
  lifetime_.idle(revealAim_, [this, generation] { aimAtFlashVerse(generation); }, kAfterTextLayout);
}

void ReaderChapterPane::aimAtFlashVerse(std::uint64_t generation) {
  if (!flashLit(generation)) {
    endReveal();
    return;
  }
  const std::optional<std::pair<double, double>> span = text_.flashSpan();
  auto adjustment = scroller_.get_vadjustment();
  const double page = adjustment->get_page_size();
  if (!span || page <= 0) return;
  // A scroll under way counts as standing where it goes.
  const double heading = runningScrollTarget(scroller_).value_or(adjustment->get_value());
  const std::optional<double> target = verseFlashScrollTarget(span->first, span->second, page, heading,
                                                              std::max(0.0, adjustment->get_upper() - page));
  if (target) scrollWindowTo(scroller_, *target, static_cast<unsigned>(kVerseFlashScroll.count()));
}

void ReaderChapterPane::scrollByKey(ScrollKey key) {
  scrollPaneByKey(scroller_, key, kChapterTextSize * kChapterLineHeight);
}

void ReaderChapterPane::endReveal() {
  lifetime_.end(revealWatch_);
  lifetime_.end(revealAim_);
  stopScrolling(scroller_);
}

}  // namespace lumenar
