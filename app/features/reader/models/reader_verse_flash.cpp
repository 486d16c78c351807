/*
 * Tracks one verse flash at a time and computes the scroll that shows it. receive lights the verse
 * and raises the generation, setFade dims it, and finish puts it out if that generation is still
 * current.
 */
#include "features/reader/models/reader_verse_flash.h"

#include <algorithm>

namespace lumenar {

bool ReaderVerseFlash::receive(const ReaderLocation& location) {
  if (!location.verse) {
    // Only the remembered request is cleared: a verse already lit goes on fading, and the same
    // location can flash again.
    lastRequest_.reset();
    return false;
  }
  if (lastRequest_ == location) return false;
  lastRequest_ = location;
  verse_ = location.verse;
  fade_ = 0;
  ++generation_;
  return true;
}

void ReaderVerseFlash::setFade(double value) {
  if (verse_) fade_ = std::clamp(value, 0.0, 1.0);
}

std::optional<double> ReaderVerseFlash::highlightAlpha() const {
  if (!verse_) return std::nullopt;
  const double alpha = (1 - fade_) * kVerseFlashAlpha;
  if (alpha <= 0) return std::nullopt;
  return alpha;
}

void ReaderVerseFlash::finish(std::uint64_t generation) {
  if (generation != generation_) return;
  verse_.reset();
  fade_ = 0;
}

std::optional<ReaderLocation> readerLocationWithoutFlashVerse(const std::optional<ReaderLocation>& current,
                                                              std::int64_t verse) {
  if (!current || current->verse != verse) return std::nullopt;
  return current->copyWith();
}

std::optional<double> verseFlashScrollTarget(double spanTop, double spanBottom, double viewportHeight,
                                             double currentOffset, double maxOffset) {
  double target = 0;
  if (spanBottom - spanTop > viewportHeight) {
    target = spanTop;
  } else {
    // A verse from 900 to 1000 in a viewport 600 high gives 950 − 300 = 650 before the limits
    // apply.
    target = (spanTop + spanBottom) / 2 - viewportHeight / 2;
  }
  target = std::clamp(target, 0.0, std::max(0.0, maxOffset));
  if (target == currentOffset) return std::nullopt;
  return target;
}

}  // namespace lumenar
