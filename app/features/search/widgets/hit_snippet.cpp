/*
 * Turns a hit's text, highlight ranges and notes into styled runs for a row. hitSnippetRuns()
 * drives the work: it places the notes, inserts one sentinel character for each, shifts the ranges
 * to match, and passes text and ranges to spansForHighlights(). That function sorts the ranges and
 * cuts the text, with plainHighlightSpans() when there are no notes and with SentinelWalker when
 * there are. Both move a cursor forward only, which is how overlapping ranges get skipped.
 */
#include "features/search/widgets/hit_snippet.h"

#include <algorithm>
#include <exception>
#include <map>

#include "core/theme/model/theme_palette.h"
#include "core/widgets/model/note_markers.h"

namespace lumenar {

namespace {

// The sign and order tests come first, so the cast never sees a negative end. For a length of 10,
// the range 8 to 10 passes, while 8 to 11 and 5 to 5 fail.
bool validFor(const SearchHighlightRange& range, std::size_t length) {
  return range.start >= 0 && range.start < range.end && static_cast<std::size_t>(range.end) <= length;
}

std::vector<SearchHighlightRange> validRanges(std::span<const SearchHighlightRange> ranges, std::size_t length) {
  std::vector<SearchHighlightRange> valid;
  std::copy_if(ranges.begin(), ranges.end(), std::back_inserter(valid),
               [&](const SearchHighlightRange& range) { return validFor(range, length); });
  return valid;
}

// Empty stretches add nothing, so callers need not check for ranges that touch each other or the
// ends of the text.
void addRun(std::vector<RichTextRun>& runs, std::u16string_view text, std::size_t from, std::size_t to,
            const RichTextStyle& style) {
  if (to > from) runs.push_back(RichTextRun{std::u16string(text.substr(from, to - from)), style, std::nullopt, 0.0});
}

double markerFontSize(const RichTextStyle& base) { return base.fontSize.value_or(kSnippetDefaultFontSize); }

// Walks a text with note sentinels, turning each sentinel of a placed note
// into its marker and the stretches between them into runs of a style.
class SentinelWalker {
 public:
  // Keeps a view of the text, a reference to the base style and pointers into the placed notes, so
  // all three must outlive the walker.
  SentinelWalker(std::u16string_view text, const std::vector<PlacedNote>& placed, const RichTextStyle& base)
      : text_(text), markerSize_(markerFontSize(base)), base_(base) {
    for (const PlacedNote& note : placed) {
      // The note's index, not its place in the list, picks the sentinel. If two notes share an
      // index, emplace keeps the first.
      notes_.emplace(static_cast<char16_t>(kNoteSentinelBase + note.index), &note);
    }
  }

  std::size_t cursor() const { return cursor_; }

  // Emits everything from the cursor up to end; an end at or behind the cursor does nothing. For
  // "ab", a sentinel and "cd", a call with end 5 gives the run "ab", a marker and the run "cd".
  void addUpTo(std::size_t end, const RichTextStyle& style) {
    end = std::min(end, text_.size());
    while (cursor_ < end) {
      if (auto note = notes_.find(text_[cursor_]); note != notes_.end()) {
        // The marker takes the base style, not the style passed in, so a marker inside a match is
        // not painted with the highlight.
        runs_.push_back(RichTextRun{u"", base_, *note->second, markerSize_});
        ++cursor_;
        continue;
      }
      // The character at the cursor is known not to be a sentinel here, so stop moves by at least
      // one and the outer loop ends.
      std::size_t stop = cursor_;
      while (stop < end && !notes_.contains(text_[stop])) ++stop;
      addRun(runs_, text_, cursor_, stop, style);
      cursor_ = stop;
    }
  }

  std::vector<RichTextRun> take() { return std::move(runs_); }

 private:
  std::u16string_view text_;
  double markerSize_;
  const RichTextStyle& base_;
  std::map<char16_t, const PlacedNote*> notes_;
  std::size_t cursor_ = 0;
  std::vector<RichTextRun> runs_;
};

std::vector<RichTextRun> plainRuns(const SearchHit& hit, const RichTextStyle& base) {
  return {RichTextRun{hit.text, base, std::nullopt, 0.0}};
}

std::vector<PlacedNote> placedNotesOf(const SearchHit& hit, const HitSnippetNotes& notes) {
  // A given list wins even when it is empty, which then means no markers.
  if (notes.placed) return *notes.placed;
  if (notes.notes.empty()) return {};
  return placeVerseNotes(notes.notes, hit.text, notes.scriptureNotes);
}

}  // namespace

RichTextStyle keywordHighlightStyle(int termIndex, const ColorScheme& scheme, const RichTextStyle& base) {
  // Only the two colours are replaced; the font settings of the base style stay.
  RichTextStyle style = base;
  if (termIndex == -1) {
    style.background = ThemeColor::fixedColor(keywordHighlightPhraseBackground(scheme));
    style.foreground = ThemeColor::fixedColor(keywordHighlightPhraseInk(scheme));
  } else {
    style.background = ThemeColor::fixedColor(keywordHighlightBackground(termIndex));
    style.foreground = ThemeColor::fixedColor(keywordHighlightInk(termIndex));
  }
  return style;
}

// Expects ranges that are already valid for the text, as nothing is checked here. For 20 units and
// the ranges 2–6, 4–9 and 9–12, the runs are 0–2, 2–6, 6–9, 9–12 and 12–20: 4–9 starts before the
// cursor at 6 and is skipped, while 9–12 is kept.
std::vector<RichTextRun> plainHighlightSpans(std::u16string_view text, std::span<const SearchHighlightRange> sorted,
                                             const ColorScheme& scheme, const RichTextStyle& base) {
  std::vector<RichTextRun> runs;
  std::size_t cursor = 0;
  for (const SearchHighlightRange& range : sorted) {
    const auto start = static_cast<std::size_t>(range.start);
    if (start < cursor) continue;
    addRun(runs, text, cursor, start, base);
    addRun(runs, text, start, static_cast<std::size_t>(range.end), keywordHighlightStyle(range.termIndex, scheme, base));
    cursor = static_cast<std::size_t>(range.end);
  }
  addRun(runs, text, cursor, text.size(), base);
  return runs;
}

std::optional<std::vector<RichTextRun>> spansForHighlights(std::u16string_view text,
                                                           std::span<const SearchHighlightRange> ranges,
                                                           const ColorScheme& scheme, const RichTextStyle& base,
                                                           const std::vector<PlacedNote>& placed) {
  if (text.empty()) return std::vector<RichTextRun>{RichTextRun{u"", base, std::nullopt, 0.0}};
  std::vector<SearchHighlightRange> valid = validRanges(ranges, text.size());
  if (valid.empty() && placed.empty()) return std::nullopt;
  // Of ranges with the same start the first one wins below, and the stable sort keeps that the
  // first one given.
  std::stable_sort(valid.begin(), valid.end(),
                   [](const SearchHighlightRange& a, const SearchHighlightRange& b) { return a.start < b.start; });
  if (placed.empty()) return plainHighlightSpans(text, valid, scheme, base);
  SentinelWalker walker(text, placed, base);
  for (const SearchHighlightRange& range : valid) {
    const auto start = static_cast<std::size_t>(range.start);
    if (start < walker.cursor()) continue;
    walker.addUpTo(start, base);
    walker.addUpTo(static_cast<std::size_t>(range.end), keywordHighlightStyle(range.termIndex, scheme, base));
  }
  walker.addUpTo(text.size(), base);
  return walker.take();
}

std::vector<RichTextRun> hitSnippetRuns(const SearchHit& hit, const ColorScheme& scheme, const RichTextStyle& base,
                                        const HitSnippetNotes& notes) {
  try {
    const std::vector<PlacedNote> placed = placedNotesOf(hit, notes);
    if (placed.empty()) {
      if (hit.highlights.empty()) return plainRuns(hit, base);
      if (auto runs = spansForHighlights(hit.text, hit.highlights, scheme, base)) return std::move(*runs);
      return plainRuns(hit, base);
    }
    const std::u16string text = insertNoteSentinels(hit.text, placed);
    if (hit.highlights.empty()) return spansWithNoteMarkers(text, placed, base, markerFontSize(base));
    std::vector<std::int64_t> positions;
    for (const PlacedNote& note : placed) positions.push_back(note.position);
    // Ranges are checked against the original length before they are shifted. With 10 units and
    // one note the new text has 11, so a bad range of 8 to 11 would pass if checked only
    // afterwards.
    const std::vector<SearchHighlightRange> moved =
        adjustRangesForSentinels(validRanges(hit.highlights, hit.text.size()), std::move(positions));
    if (auto runs = spansForHighlights(text, moved, scheme, base, placed)) return std::move(*runs);
  } catch (const std::exception&) {
    // A snippet never fails a row: the plain text shows instead.
  }
  return plainRuns(hit, base);
}

}  // namespace lumenar
