#pragma once

// The brief highlight of the verse a reader tab jumped to, as state: which
// verse is lit, how far its fade has run, and when a location the pane
// receives starts a new flash. The pane drives it with its timers (hold 4 s,
// then a linear fade over 3 s) and draws the highlight at highlightAlpha().
//
// A location with a verse starts a flash unless it equals the location of the
// flash started last and the pane has seen no location without a verse since.
// So rebuilding the same location before the pane drops its verse never
// restarts the flash, while the same verse typed again later (the verse was
// dropped in between), the same verse number in another chapter, and a hit
// opened in a new tab (a new pane) all flash.

#include <chrono>
#include <cstdint>
#include <optional>

#include "core/reader/reader_location.h"

namespace lumenar {

inline constexpr std::chrono::milliseconds kVerseFlashHold{4000};
inline constexpr std::chrono::milliseconds kVerseFlashFade{3000};
inline constexpr std::chrono::milliseconds kVerseFlashScroll{300};
// The primary colour's alpha at full strength.
inline constexpr double kVerseFlashAlpha = 0.25;

class ReaderVerseFlash {
 public:
  // Takes a location the pane is given; true when it starts a flash of its
  // verse (the fade is then back at 0).
  bool receive(const ReaderLocation& location);

  // The verse lit now, or none.
  std::optional<std::int64_t> verse() const { return verse_; }
  // Counts the flashes started, so that a timer of an older flash can tell
  // that it no longer applies.
  std::uint64_t generation() const { return generation_; }

  // The fade's value, 0 (full strength) to 1 (gone); ignored without a flash.
  void setFade(double value);
  // (1 − fade) × 0.25 while a verse is lit and that is above 0, else none.
  std::optional<double> highlightAlpha() const;

  // The fade of flash `generation` has completed: the verse goes out, unless
  // a newer flash started meanwhile.
  void finish(std::uint64_t generation);

 private:
  std::optional<ReaderLocation> lastRequest_;
  std::optional<std::int64_t> verse_;
  double fade_ = 0;
  std::uint64_t generation_ = 0;
};

// The tab location to store once the flash of `verse` has been seen: the same
// book and chapter without verse, when the tab still stands on that verse;
// none (leave the tab alone) otherwise.
std::optional<ReaderLocation> readerLocationWithoutFlashVerse(const std::optional<ReaderLocation>& current,
                                                              std::int64_t verse);

// Where to scroll to show the flashed verse, with its anchors' top and bottom
// in content coordinates: its top at the top of the viewport when it is
// taller than the viewport; else its middle at the viewport's middle, limited
// to 0 … maxOffset. None when that is where the view already stands.
std::optional<double> verseFlashScrollTarget(double spanTop, double spanBottom, double viewportHeight,
                                             double currentOffset, double maxOffset);

}  // namespace lumenar
