#pragma once

// Where a verse's notes stand in its text and which labels they get, the
// styled pieces a note's popover shows, and the private-use sentinels that
// mark note positions and style bounds inside a text for the drawing code.
// Every position counts UTF-16 code units.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/bible_catalog/verse.h"

namespace lumenar {

// Note sentinels: kNoteSentinelBase + the placed note's index (0 to 25).
inline constexpr char16_t kNoteSentinelBase = 0xE000;
inline constexpr std::size_t kMaxPlacedNotes = 26;
// Style sentinels: kStyleSentinelBase + 2 × style index, + 1 for a closing;
// the style index is the position in kSentinelStyleNames.
inline constexpr char16_t kStyleSentinelBase = 0xE020;
inline constexpr std::string_view kSentinelStyleNames[] = {"add", "em", "wj", "nd"};

// One styled piece of a note's popover text.
struct NoteDisplayRun {
  std::u16string text{};
  // Outermost first: the base style "body", "add" or "origin", then any
  // character styles of the note ("add", "em", "wj", "nd").
  std::vector<std::string> styles{};
  // Starts on a new line (ignored for the first run shown).
  bool breakBefore = false;

  bool operator==(const NoteDisplayRun&) const = default;
};

// One note placed in a verse text.
struct PlacedNote {
  // "a" to "z", then "aa" to "zz", "aaa", ...
  std::string label{};
  // The note text as the verse's notes map holds it.
  std::u16string text{};
  std::vector<NoteDisplayRun> runs{};
  // Where the marker goes: 0 before the first code unit, the text length
  // after the last.
  std::int64_t position = 0;
  // Rank among the verse's placed notes, 0 to 25; selects the sentinel.
  std::int64_t index = 0;

  bool operator==(const PlacedNote&) const = default;
};

// Places the notes of one verse (its notes map or a slice of it) in `text`.
// Anchor keys ("", "word", "word|n") go after the occurrence they name; pin
// keys ("@<offset>", and "@<offset>#<n>" for further notes at one offset) at
// their offset. Entries that cannot be placed are left out. The placed notes
// are ordered by position, then key (several pins at one offset in the order
// of their counters), and at most 26 are kept. Labels start at `labelStart`
// so that several verses in one view run on ("z", then "aa").
//
// The popover runs come from the i-th scripture note when the list has
// exactly one per notes entry (a version-2.0 verse), else from the entry's
// text read as legacy markup.
std::vector<PlacedNote> placeVerseNotes(const VerseNotes& notes, std::u16string_view text,
                                        const std::vector<ScriptureNote>& scriptureNotes,
                                        std::int64_t labelStart = 0);

struct AnchorUtils {
  // "" gives 0; "word" the end of its first occurrence, "word|n" of its n-th
  // (n not a number counts as 1). A word of letters, digits and "_" only
  // matches whole words; anything else matches anywhere. Nothing when the
  // occurrence does not exist or n < 1.
  static std::optional<std::int64_t> computeAnchorPosition(std::u16string_view key, std::u16string_view text);
};

// The popover runs of a version-2.0 footnote or cross reference: origin
// segments ("fr", "xo") and the category label in the origin style on lines
// of their own, quotation-like categories in "add", the rest in "body".
std::vector<NoteDisplayRun> noteRunsFromScriptureNote(const ScriptureNote& note);

// The popover runs of a version-1.0 or notes-document text, where "<i>…</i>"
// and "_…_" mark added words.
std::vector<NoteDisplayRun> noteRunsFromLegacyMarkup(std::u16string_view text);

// The text with each placed note's sentinel inserted at its position (in
// the coordinates of `text`; below 0 prepends, past the end appends). Notes
// at one position end up in descending index order.
std::u16string insertNoteSentinels(std::u16string_view text, const std::vector<PlacedNote>& notes);

// The text with an opening sentinel at each span's start and a closing one at
// its end; at one position closings come first. Throws std::invalid_argument
// "Invalid argument (name): unknown style: \"<name>\"" for a name that is not
// one of the four styles, before anything is produced.
std::u16string insertStyleSentinels(std::u16string_view text, const std::vector<StyleSpan>& spans);

// A stretch [start, end) of a text.
struct TextRange {
  std::int64_t start = 0;
  std::int64_t end = 0;

  bool operator==(const TextRange&) const = default;
};

// Moves ranges over note sentinels that are inserted at `positions` (the
// placed notes' positions, before insertion): each bound moves by the number
// of positions at or before it, counted with repeats. Works on any range
// type with `start` and `end` members; other members are kept.
template <class Range>
std::vector<Range> adjustRangesForSentinels(std::vector<Range> ranges, std::vector<std::int64_t> positions) {
  if (ranges.empty() || positions.empty()) return ranges;
  std::sort(positions.begin(), positions.end());
  auto atOrBefore = [&](std::int64_t offset) {
    return static_cast<std::int64_t>(std::upper_bound(positions.begin(), positions.end(), offset) -
                                     positions.begin());
  };
  for (Range& r : ranges) {
    const std::int64_t start = static_cast<std::int64_t>(r.start);
    const std::int64_t end = static_cast<std::int64_t>(r.end);
    r.start = static_cast<decltype(r.start)>(start + atOrBefore(start));
    r.end = static_cast<decltype(r.end)>(end + atOrBefore(end));
  }
  return ranges;
}

}  // namespace lumenar
