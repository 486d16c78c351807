/*
 * Cuts a text with sentinels into runs of styled text and note markers. runsFromSentinels splits
 * the text into grapheme clusters and feeds them in order to a SentinelWalk, which gathers
 * ordinary clusters and closes the gathered run whenever a sentinel arrives. The styles open at
 * that moment are copied into the run. finish() must come last, as it hands over the text still
 * pending.
 */
#include "core/reader/sentinel_runs.h"

#include <memory>
#include <optional>

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace lumenar {

namespace {

// One grapheme break iterator per thread, made once.
icu::BreakIterator* graphemeBreaker() {
  // A break iterator holds its text and position, so threads cannot share one. If creation fails,
  // the null is kept and that thread does not try again.
  thread_local std::unique_ptr<icu::BreakIterator> breaker = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> made(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) made.reset();
    return made;
  }();
  return breaker.get();
}

// The single code unit of a cluster that is exactly one unit long.
std::optional<char16_t> loneUnit(std::u16string_view cluster) {
  if (cluster.size() != 1) return std::nullopt;
  return cluster.front();
}

class SentinelWalk {
 public:
  SentinelWalk(const std::vector<PlacedNote>& notes, bool styleSentinels)
      : notes_(notes), styleSentinels_(styleSentinels) {}

  void cluster(std::u16string_view cluster) {
    if (const std::optional<char16_t> unit = loneUnit(cluster)) {
      // The 8 is two codes, opening and closing, for each of the four names in
      // kSentinelStyleNames; a change to that list must change it too.
      if (styleSentinels_ && *unit >= kStyleSentinelBase && *unit < kStyleSentinelBase + 8) {
        style(*unit - kStyleSentinelBase);
        return;
      }
      if (const PlacedNote* note = noteFor(*unit)) {
        // The text before the marker has to go out first, or the marker would overtake it.
        flush();
        runs_.push_back(SentinelRun{{}, open_, note});
        return;
      }
    }
    pending_.append(cluster);
  }

  std::vector<SentinelRun> finish() {
    flush();
    return std::move(runs_);
  }

 private:
  void style(int code) {
    flush();
    // For U+E023 the code is 3: 3 / 2 picks name 1, "em", and the odd remainder makes it a
    // closing.
    const std::string name(kSentinelStyleNames[code / 2]);
    if (code % 2 == 0) {
      open_.push_back(name);
      return;
    }
    for (auto it = open_.rbegin(); it != open_.rend(); ++it) {
      if (*it == name) {
        // A reverse iterator's base() lies one element further on, so next(it).base() is the
        // element itself. Closing "add" with "add", "em", "add" open leaves "add", "em".
        open_.erase(std::next(it).base());
        return;
      }
    }
  }

  const PlacedNote* noteFor(char16_t unit) const {
    for (const PlacedNote& note : notes_) {
      if (unit == kNoteSentinelBase + note.index) return &note;
    }
    return nullptr;
  }

  void flush() {
    if (pending_.empty()) return;
    runs_.push_back(SentinelRun{std::move(pending_), open_, nullptr});
    // A moved-from string has an unspecified value, so it must be cleared before it is filled
    // again.
    pending_.clear();
  }

  // Marker runs point into this vector, so it must outlive them and stay unchanged.
  const std::vector<PlacedNote>& notes_;
  const bool styleSentinels_;
  std::vector<std::string> open_;
  std::u16string pending_;
  std::vector<SentinelRun> runs_;
};

}  // namespace

std::vector<SentinelRun> runsFromSentinels(std::u16string_view text, const std::vector<PlacedNote>& notes,
                                           bool styleSentinels) {
  SentinelWalk walk(notes, styleSentinels);
  if (text.empty()) return walk.finish();
  icu::BreakIterator* breaker = graphemeBreaker();
  if (breaker == nullptr) {
    // Without break data every code unit stands alone: sentinels are still
    // found, and text is only split where nothing depends on it.
    for (std::size_t i = 0; i < text.size(); ++i) walk.cluster(text.substr(i, 1));
    return walk.finish();
  }
  // With these arguments the string aliases the text instead of copying it; false says that no
  // terminating zero follows.
  const icu::UnicodeString unicode(false, text.data(), static_cast<int32_t>(text.size()));
  breaker->setText(unicode);
  std::int32_t from = breaker->first();
  for (std::int32_t to = breaker->next(); to != icu::BreakIterator::DONE; from = to, to = breaker->next()) {
    walk.cluster(text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)));
  }
  return walk.finish();
}

std::vector<SentinelRun> runsFromStyleSentinels(std::u16string_view text) {
  // The temporary empty note list is harmless to the result, since without notes no run points
  // into it.
  return runsFromSentinels(text, {}, true);
}

}  // namespace lumenar
