/*
 * Builds rich-text runs from two sources: a text whose note sentinels become marker runs, and a
 * note's display runs, whose style names are layered over a base style. The first walks grapheme
 * clusters and gathers ordinary ones in a pending buffer, flushed before each marker and once at
 * the end. The body variant filters out origin runs, then hands the rest to the general one.
 */
#include "core/widgets/model/note_markers.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/utext.h>

#include <map>
#include <memory>

#include "core/widgets/model/character_style.h"
#include "core/widgets/model/text_offsets.h"

namespace lumenar {

namespace {

// Calls fn(start, length) for each grapheme cluster of text. Without ICU's
// break data each code point stands alone.
template <class F>
void forEachCluster(std::u16string_view text, F fn) {
  // Each thread builds its breaker once and reuses it, because an iterator carries the text and
  // position of the current walk. A failed creation is kept as null, so that thread uses the
  // fallback from then on.
  thread_local std::unique_ptr<icu::BreakIterator> breaker = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    return U_FAILURE(status) ? nullptr : std::move(it);
  }();
  UErrorCode status = U_ZERO_ERROR;
  UText ut = UTEXT_INITIALIZER;
  if (breaker) {
    utext_openUChars(&ut, reinterpret_cast<const UChar*>(text.data()), static_cast<int64_t>(text.size()), &status);
    if (!U_FAILURE(status)) breaker->setText(&ut, status);
  }
  if (!breaker || U_FAILURE(status)) {
    for (std::size_t i = 0; i < text.size();) {
      const std::size_t n = surrogatePairAt(text, i) ? 2 : 1;
      fn(i, n);
      i += n;
    }
    utext_close(&ut);
    return;
  }
  // The text was opened as UTF-16, so boundaries are code unit offsets and index it directly.
  std::int32_t from = breaker->first();
  for (std::int32_t to = breaker->next(); to != icu::BreakIterator::DONE; from = to, to = breaker->next()) {
    fn(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
  }
  utext_close(&ut);
}

}  // namespace

std::vector<RichTextRun> spansWithNoteMarkers(std::u16string_view text, const std::vector<PlacedNote>& notes,
                                              const RichTextStyle& style, double baseFontSize,
                                              const std::optional<RichTextStyle>& highlightStyle) {
  const RichTextStyle& textStyle = highlightStyle ? *highlightStyle : style;
  if (notes.empty()) return {RichTextRun{std::u16string(text), textStyle, std::nullopt, 0.0}};

  std::map<char16_t, const PlacedNote*> bySentinel;
  for (const PlacedNote& note : notes) {
    // Checked before the narrowing cast, so that an index out of range cannot wrap round to some
    // other character.
    if (note.index >= 0 && note.index < static_cast<std::int64_t>(kMaxPlacedNotes)) {
      // Of notes sharing an index, emplace keeps the first. The pointers refer into `notes`, which
      // outlives the map.
      bySentinel.emplace(static_cast<char16_t>(kNoteSentinelBase + note.index), &note);
    }
  }
  std::vector<RichTextRun> out;
  std::u16string pending;
  auto flush = [&] {
    if (pending.empty()) return;
    out.push_back(RichTextRun{std::move(pending), textStyle, std::nullopt, 0.0});
    // A moved-from string has unspecified content, so it is cleared before the next cluster is
    // appended.
    pending.clear();
  };
  forEachCluster(text, [&](std::size_t start, std::size_t length) {
    if (length == 1) {
      auto it = bySentinel.find(text[start]);
      if (it != bySentinel.end()) {
        flush();
        // A marker takes `style` even when a highlight style is given.
        out.push_back(RichTextRun{u"", style, *it->second, baseFontSize});
        return;
      }
    }
    pending.append(text.substr(start, length));
  });
  flush();
  return out;
}

bool isOriginRun(const NoteDisplayRun& run) { return !run.styles.empty() && run.styles.front() == "origin"; }

std::vector<RichTextRun> noteDisplayTextSpans(const std::vector<NoteDisplayRun>& runs, const RichTextStyle& base,
                                              const TextTheme& textTheme) {
  std::vector<RichTextRun> out;
  for (const NoteDisplayRun& run : runs) {
    // Skipped before its break is looked at, so an empty run adds no line break either.
    if (run.text.empty()) continue;
    if (run.breakBefore && !out.empty()) out.push_back(RichTextRun{u"\n", base, std::nullopt, 0.0});
    RichTextStyle style = base;
    for (const std::string& name : run.styles) {
      if (name == "origin") {
        // Starts again from the base: names before "origin" lose their effect, names after it
        // still merge in.
        style = base.merged(richTextStyleOf(textTheme[TextStyleRole::labelLarge]));
        style.foreground = ThemeColor::of(&ColorScheme::onSurfaceVariant);
      } else {
        style = style.merged(ormaxCharacterStyle(name));
      }
    }
    out.push_back(RichTextRun{run.text, style, std::nullopt, 0.0});
  }
  if (out.empty()) out.push_back(RichTextRun{u"", base, std::nullopt, 0.0});
  return out;
}

std::vector<RichTextRun> noteDisplayBodyTextSpans(const std::vector<NoteDisplayRun>& runs,
                                                  const RichTextStyle& base, const TextTheme& textTheme) {
  std::vector<NoteDisplayRun> body;
  for (const NoteDisplayRun& run : runs) {
    // Filtering first means that a break asked for by the first body run is dropped, although an
    // origin run stood before it.
    if (!isOriginRun(run)) body.push_back(run);
  }
  return noteDisplayTextSpans(body, base, textTheme);
}

}  // namespace lumenar
