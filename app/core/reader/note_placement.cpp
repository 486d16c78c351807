/*
 * Resolves a verse's note anchors to UTF-16 offsets in its text, orders and labels the notes, and
 * turns their content into styled display runs. placeVerseNotes drives this: it finds positions,
 * sorts and caps the notes, then builds runs from structured segments or from legacy markup. The
 * two sentinel functions afterwards write marker characters into a copy of the text, for notes by
 * their index and for style spans by the style's place in a fixed table. Both take offsets into
 * the very text they are given, so inserting one kind shifts the offsets for the other.
 */
#include "core/reader/note_placement.h"

#include <stdexcept>
#include <utility>

#include <unicode/uchar.h>

#include "core/base/error.h"
#include "core/bible_catalog/bible_body_v2.h"
#include "core/bible_catalog/verse_key.h"
#include "core/base/utf16.h"

namespace lumenar {

namespace {

bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// ASCII letters and digits, "_", and any single code unit that is a Unicode
// letter. Surrogates are category Cs, so characters beyond the BMP never
// count.
bool isWordChar(char16_t c) {
  if (c < 0x80) return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
  return u_isalpha(c) != 0;
}

bool isWordString(std::u16string_view text) {
  // The emptiness test is needed because all_of is true for an empty range.
  return !text.empty() && std::all_of(text.begin(), text.end(), isWordChar);
}

// An occurrence count as the anchor writes it: an integer, like every
// reference number, or nothing.
std::optional<std::int64_t> readCount(std::u16string_view text) {
  std::string ascii;
  ascii.reserve(text.size());
  for (char16_t c : text) {
    // Keeps the narrowing below lossless: U+0131 cut to one byte would otherwise read as the digit
    // "1".
    if (c >= 0x80) return std::nullopt;
    ascii.push_back(static_cast<char>(c));
  }
  return parseLooseInt(ascii);
}

// The end offset of the n-th occurrence of `word`. Occurrences never overlap:
// after each one, counted or not, the search goes on at its end.
std::optional<std::int64_t> findNthOccurrence(std::u16string_view text, std::u16string_view word, std::int64_t n) {
  if (n < 1) return std::nullopt;
  // An empty word matches at the start of the text for any count from 1 up.
  if (word.empty()) return 0;
  const bool wholeWords = isWordString(word);
  std::int64_t seen = 0;
  std::size_t from = 0;
  while (true) {
    const std::size_t at = text.find(word, from);
    if (at == std::u16string_view::npos) return std::nullopt;
    const std::size_t end = at + word.size();
    // A word made only of word characters must stand alone; other anchors, such as phrases with
    // spaces, match anywhere. For "in" in "within in", the match at 4 follows "h" and is passed
    // over, so the first counted one is at 7 and the result is 9.
    const bool counts = !wholeWords || ((at == 0 || !isWordChar(text[at - 1])) &&
                                        (end >= text.size() || !isWordChar(text[end])));
    if (counts && ++seen == n) return static_cast<std::int64_t>(end);
    from = end;
  }
}

std::string labelFor(std::int64_t n) {
  // The letter repeats once more after each round of 26: 0 is "a", 25 is "z", 26 is "aa", 27 is
  // "bb". A negative number must not reach this.
  return std::string(static_cast<std::size_t>(n / 26 + 1), static_cast<char>('a' + n % 26));
}

bool isOriginSegment(const NoteSegment& s) { return s.name == "fr" || s.name == "xo"; }

bool isAddSegment(const NoteSegment& s) {
  static constexpr std::string_view kAdd[] = {"fq", "fqa", "xq", "fk", "fl", "fdc", "xdc"};
  return std::find(std::begin(kAdd), std::end(kAdd), s.name) != std::end(kAdd);
}

// The text cut at every bound of its spans; each stretch carries the base
// style and the names of the spans that cover it, longest first.
void appendStyledPieces(std::vector<NoteDisplayRun>& runs, std::u16string_view text,
                        const std::vector<StyleSpan>& spans, const char* base, bool breakBefore) {
  const auto length = static_cast<std::int64_t>(text.size());
  if (length == 0) return;
  // Spans may overlap. With length 10 and spans [2, 6) and [4, 8), the cuts are 0, 2, 4, 6, 8, 10,
  // and the piece [4, 6) carries both names.
  std::vector<std::int64_t> cuts{0, length};
  for (const StyleSpan& s : spans) {
    if (0 <= s.start && s.start < s.end && s.end <= length) {
      cuts.push_back(s.start);
      cuts.push_back(s.end);
    }
  }
  std::sort(cuts.begin(), cuts.end());
  // Shared bounds would otherwise produce empty pieces.
  cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
  for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
    const std::int64_t a = cuts[k];
    const std::int64_t b = cuts[k + 1];
    std::vector<const StyleSpan*> covering;
    for (const StyleSpan& s : spans)
      if (s.start <= a && s.end >= b) covering.push_back(&s);
    // Stable, so spans of equal length keep the order in which they were given.
    std::stable_sort(covering.begin(), covering.end(),
                     [](const StyleSpan* x, const StyleSpan* y) { return x->end - x->start > y->end - y->start; });
    NoteDisplayRun run;
    run.text = std::u16string(text.substr(static_cast<std::size_t>(a), static_cast<std::size_t>(b - a)));
    run.styles.emplace_back(base);
    for (const StyleSpan* s : covering) run.styles.push_back(s->name);
    // Only the first piece may start a new line; the others continue the same segment.
    run.breakBefore = breakBefore && k == 0;
    runs.push_back(std::move(run));
  }
}

[[noreturn]] void unknownStyle(const std::string& name) {
  std::string quoted;
  for (char c : name) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  throw InvalidArgumentError("Invalid argument (name): unknown style: \"" + quoted + "\"");
}

// The index is part of the sentinel encoding, so reordering the table changes which characters
// stand for each style.
std::optional<std::size_t> sentinelStyleIndex(std::string_view name) {
  for (std::size_t k = 0; k < std::size(kSentinelStyleNames); ++k)
    if (kSentinelStyleNames[k] == name) return k;
  return std::nullopt;
}

// The order of placed notes that share a position: by key in code units,
// except that pins of one offset follow their counters ("@4", "@4#2", ...,
// "@4#10").
struct PlacementOrder {
  std::int64_t position = 0;
  // The views point into the note keys, so the notes must outlive the sort.
  std::u16string_view base;
  std::int64_t counter = 1;
  std::u16string_view key;

  bool operator<(const PlacementOrder& o) const {
    if (position != o.position) return position < o.position;
    if (base != o.base) return base < o.base;
    // Compared as numbers, since as text "@4#10" would sort before "@4#2".
    if (counter != o.counter) return counter < o.counter;
    return key < o.key;
  }
};

}  // namespace

// A key is a word, optionally followed by "|" and a count; anything after a second bar is ignored,
// and a missing or unreadable count means 1. The result is the offset just after the match:
// "grace|2" in "grace and grace" gives 15. An empty key means the start of the text, and a word
// not found often enough gives nothing, which makes the caller drop the note.
std::optional<std::int64_t> AnchorUtils::computeAnchorPosition(std::u16string_view key, std::u16string_view text) {
  if (key.empty()) return 0;
  const std::size_t bar = key.find(u'|');
  const std::u16string_view word = key.substr(0, bar);
  std::int64_t n = 1;
  if (bar != std::u16string_view::npos) {
    std::u16string_view count = key.substr(bar + 1);
    count = count.substr(0, count.find(u'|'));
    n = readCount(count).value_or(1);
  }
  return findNthOccurrence(text, word, n);
}

std::vector<PlacedNote> placeVerseNotes(const VerseNotes& notes, std::u16string_view text,
                                        const std::vector<ScriptureNote>& scriptureNotes, std::int64_t labelStart) {
  if (notes.empty()) return {};
  const auto textLength = static_cast<std::int64_t>(text.size());
  struct Candidate {
    PlacementOrder order;
    // Index of the note in its original order, needed to find its content again after sorting.
    std::size_t ordinal = 0;
  };
  std::vector<Candidate> placed;
  std::size_t ordinal = 0;
  for (const auto& [key, value] : notes) {
    std::optional<std::int64_t> position;
    Candidate c;
    c.order.key = key;
    c.order.base = key;
    // A key with "@" is never searched for as a word: if it does not parse or its offset lies
    // outside the text, the note is left out.
    if (!key.empty() && key.front() == u'@') {
      // A further note at an offset that already holds one is pinned under
      // "@<offset>#<n>": it is placed at that offset too, after the first.
      if (const auto pin = parsePinKey(key); pin && pin->offset >= 0 && pin->offset <= textLength) {
        position = pin->offset;
        // Cutting the "#n" part gives "@4" and "@4#2" the same base, so that the counter decides
        // between them.
        c.order.base = std::u16string_view(key).substr(0, key.find(u'#'));
        c.order.counter = pin->counter;
      }
    } else {
      position = AnchorUtils::computeAnchorPosition(key, text);
    }
    if (position) {
      // A marker never goes between the two halves of a surrogate pair.
      const auto p = static_cast<std::size_t>(*position);
      if (p > 0 && p < text.size() && isHighSurrogate(text[p - 1]) && isLowSurrogate(text[p])) ++*position;
      c.order.position = *position;
      c.ordinal = ordinal;
      placed.push_back(c);
    }
    // Counts dropped notes too, to stay in step with the entries and the scripture notes.
    ++ordinal;
  }
  if (placed.empty()) return {};
  std::stable_sort(placed.begin(), placed.end(),
                   [](const Candidate& a, const Candidate& b) { return a.order < b.order; });
  // Done after sorting, so the notes kept are those earliest in the text, and each index stays
  // below the limit when it is added to the sentinel base.
  if (placed.size() > kMaxPlacedNotes) placed.resize(kMaxPlacedNotes);

  // The two lists are matched by ordinal alone, so unequal sizes send all the notes through the
  // legacy markup instead.
  const bool fromScriptureNotes = scriptureNotes.size() == notes.size();
  const std::int64_t first = labelStart < 0 ? 0 : labelStart;
  std::vector<PlacedNote> out;
  out.reserve(placed.size());
  for (std::size_t i = 0; i < placed.size(); ++i) {
    const auto& entry = notes.entries()[placed[i].ordinal];
    PlacedNote note;
    // Labels follow text order, not key order: a start of 25 with two notes gives "z" and "aa".
    note.label = labelFor(first + static_cast<std::int64_t>(i));
    note.text = entry.second;
    note.runs = fromScriptureNotes ? noteRunsFromScriptureNote(scriptureNotes[placed[i].ordinal])
                                   : noteRunsFromLegacyMarkup(entry.second);
    note.position = placed[i].order.position;
    note.index = static_cast<std::int64_t>(i);
    out.push_back(std::move(note));
  }
  return out;
}

// The category label is shown once, before the first segment that is not an origin, or at the end
// if there is none. Leading origin segments therefore come ahead of it.
std::vector<NoteDisplayRun> noteRunsFromScriptureNote(const ScriptureNote& note) {
  std::vector<NoteDisplayRun> runs;
  std::u16string label = note.categoryLabel ? trimmed(*note.categoryLabel) : std::u16string();
  auto emitLabel = [&] {
    if (label.empty()) return;
    runs.push_back(NoteDisplayRun{std::move(label), {"origin"}, true});
    // An empty label marks it as already shown; a moved-from string has no guaranteed content, so
    // it is cleared explicitly.
    label.clear();
  };
  for (const NoteSegment& segment : note.segments) {
    if (isOriginSegment(segment)) {
      const std::u16string_view whole = segment.text;
      std::size_t lead = 0;
      while (lead < whole.size() && isTrimSpace(whole[lead])) ++lead;
      const std::u16string_view text = trimView(whole);
      if (text.empty()) continue;
      const auto length = static_cast<std::int64_t>(text.size());
      const auto shift = static_cast<std::int64_t>(lead);
      std::vector<StyleSpan> spans;
      for (const StyleSpan& s : segment.spans) {
        // Span offsets refer to the untrimmed text. For "  1:2 " the lead is 2, so a span [2, 5)
        // becomes [0, 3).
        const std::int64_t start = s.start - shift;
        const std::int64_t end = s.end - shift;
        // Spans lying wholly in the trimmed spaces go; those that reach partly into them are
        // clamped.
        if (end <= 0 || start >= length) continue;
        spans.push_back(StyleSpan{std::clamp<std::int64_t>(start, 0, length),
                                  std::clamp<std::int64_t>(end, 0, length), s.name});
      }
      appendStyledPieces(runs, text, spans, "origin", true);
      continue;
    }
    emitLabel();
    appendStyledPieces(runs, segment.text, segment.spans, isAddSegment(segment) ? "add" : "body",
                       segment.name == "fp");
  }
  emitLabel();
  return runs;
}

// Text between two underscores or inside <i> and </i> becomes an "add" run without its delimiters,
// the rest "body": "see _or_ this" gives "see ", "or" and " this". There is no nesting, so the
// other kind of marker inside a pair stays as literal text.
std::vector<NoteDisplayRun> noteRunsFromLegacyMarkup(std::u16string_view text) {
  std::vector<NoteDisplayRun> runs;
  auto body = [&](std::u16string_view piece) {
    runs.push_back(NoteDisplayRun{std::u16string(piece), {"body"}, false});
  };
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t underscore = text.find(u'_', pos);
    const std::size_t italic = text.find(u"<i>", pos);
    // A marker that is not found is npos, the largest value, so the minimum is the nearest one
    // present.
    const std::size_t marker = std::min(underscore, italic);
    if (marker == std::u16string_view::npos) {
      body(text.substr(pos));
      break;
    }
    if (marker > pos) body(text.substr(pos, marker - pos));
    const bool isItalic = marker == italic;
    const std::size_t open = marker + (isItalic ? 3 : 1);
    const std::size_t close = isItalic ? text.find(u"</i>", open) : text.find(u'_', open);
    // An opening marker without its partner is ordinary text, and everything from it on is kept as
    // body.
    if (close == std::u16string_view::npos) {
      body(text.substr(marker));
      pos = text.size();
      break;
    }
    runs.push_back(NoteDisplayRun{std::u16string(text.substr(open, close - open)), {"add"}, false});
    pos = close + (isItalic ? 4 : 1);
  }
  // Reached with no runs only for an empty text, which still yields one empty body run.
  if (runs.empty()) body(text);
  return runs;
}

std::u16string insertNoteSentinels(std::u16string_view text, const std::vector<PlacedNote>& notes) {
  std::u16string out(text);
  if (notes.empty()) return out;
  std::vector<const PlacedNote*> order;
  order.reserve(notes.size());
  for (const PlacedNote& n : notes) order.push_back(&n);
  // Inserting from the back leaves the offsets of notes nearer the start valid.
  std::stable_sort(order.begin(), order.end(),
                   [](const PlacedNote* a, const PlacedNote* b) { return a->position > b->position; });
  for (const PlacedNote* n : order) {
    // The character encodes the note's index, not its place in the list passed in, which ties it
    // to the right note.
    const auto sentinel = static_cast<char16_t>(kNoteSentinelBase + n->index);
    // Positions outside the text are held to its two ends.
    if (n->position <= 0) {
      out.insert(out.begin(), sentinel);
    } else if (n->position >= static_cast<std::int64_t>(out.size())) {
      out.push_back(sentinel);
    } else {
      out.insert(static_cast<std::size_t>(n->position), 1, sentinel);
    }
  }
  return out;
}

std::u16string insertStyleSentinels(std::u16string_view text, const std::vector<StyleSpan>& spans) {
  if (spans.empty()) return std::u16string(text);
  struct Event {
    std::int64_t position;
    int closing;
    char16_t sentinel;
  };
  std::vector<Event> events;
  events.reserve(spans.size() * 2);
  for (const StyleSpan& s : spans) {
    const auto index = sentinelStyleIndex(s.name);
    // An unknown name throws before any output is built, so no partly marked text is returned.
    if (!index) unknownStyle(s.name);
    // Each style owns two neighbouring characters, even offset to open and odd to close: index 3
    // opens with base + 6 and closes with base + 7.
    const auto open = static_cast<char16_t>(kStyleSentinelBase + 2 * *index);
    events.push_back(Event{s.start, 0, open});
    events.push_back(Event{s.end, 1, static_cast<char16_t>(open + 1)});
  }
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
    if (a.position != b.position) return a.position < b.position;
    // At a shared position closings come first, so with [0, 4) and [4, 8) the first span ends
    // before the second begins.
    return a.closing > b.closing;
  });
  const auto length = static_cast<std::int64_t>(text.size());
  std::u16string out;
  out.reserve(text.size() + events.size());
  std::int64_t cursor = 0;
  for (const Event& e : events) {
    // After sorting, only a negative position can lie before the cursor. Skipping it, and any past
    // the end, keeps the cursor within the text, where substr does not throw.
    if (e.position < cursor || e.position > length) continue;
    out.append(text.substr(static_cast<std::size_t>(cursor), static_cast<std::size_t>(e.position - cursor)));
    cursor = e.position;
    out.push_back(e.sentinel);
  }
  out.append(text.substr(static_cast<std::size_t>(cursor)));
  return out;
}

}  // namespace lumenar
