#pragma once

// One chapter of a reader tab's edition: its title and blocks in a column
// at most 720 pixels wide, centred in a vertical scroll view, the verse
// numbers following the global flag, the tab's typographic profile applied,
// note markers that open their note. A progress indicator stands in while
// the edition is being resolved; a chapter without verses shows its title
// alone.
//
// Given a location with a verse, the pane flashes that verse: it scrolls it
// into view, lights it for 4 seconds, fades it over 3, and drops the verse
// from the tab's location once it has been seen. The verse is measured once
// the chapter's layout has settled, and again whenever the layout changes
// while the verse is lit, until the person scrolls or goes elsewhere.
//
// The chapter scrolls by keys as a text view does: the arrows by a line,
// Page Up, Page Down and Space by a page less a line, Home and End to its
// start and end.

#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/spinner.h>
#include <gtkmm/stack.h>

#include <chrono>
#include <cstdint>
#include <optional>

#include "core/reader/reader_location.h"
#include "core/state/container.h"
#include "core/widgets/model/key_scroll.h"
#include "core/widgets/widget_lifetime.h"
#include "features/reader/models/reader_chapter_content.h"
#include "features/reader/models/reader_verse_flash.h"
#include "features/reader/widgets/reader_chapter_text.h"

namespace lumenar {

class ReaderChapterPane : public Gtk::Stack {
 public:
  ReaderChapterPane(lumenar::Container& container, int tabId);

  // The chapter to show; a verse in it is flashed when it is a new target.
  void setLocation(const ReaderLocation& location);

  ReaderChapterText& text() { return text_; }
  Gtk::ScrolledWindow& scroller() { return scroller_; }
  // The content shown now (for what the pane draws).
  const ReaderChapterContent& content() const { return content_; }

 private:
  void scheduleBuild();
  void build();
  void startFlash(std::int64_t verse);
  bool flashLit(std::uint64_t generation) const;
  void revealFlashVerse(std::uint64_t generation, int attempts);
  void aimWhenSettled(std::uint64_t generation);
  void aimAtFlashVerse(std::uint64_t generation);
  void endReveal();
  void scrollByKey(ScrollKey key);
  void fadeStep(std::uint64_t generation, std::chrono::steady_clock::time_point started);

  lumenar::Container& container_;
  int tabId_;
  std::optional<ReaderLocation> location_;
  ReaderVerseFlash flash_;
  ReaderChapterContent content_;
  bool built_ = false;
  Gtk::Spinner spinner_;
  Gtk::Label emptyTitle_;
  Gtk::ScrolledWindow scroller_;
  ReaderChapterText text_;
  Lifetime::Slot pendingBuild_;
  Lifetime::Slot sideMargin_;
  Lifetime::Slot flashTimer_;
  Lifetime::Slot revealWatch_;
  Lifetime::Slot revealAim_;
  WidgetLifetime lifetime_;
};

}  // namespace lumenar
