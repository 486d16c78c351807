#include "features/reader/models/reader_chapter_content.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <span>
#include <utility>

#include "core/formatting/typographic_profile/typographic_rules.h"
#include "core/reader/chapter_flow.h"
#include "core/reader/sentinel_runs.h"

namespace lumenar {

namespace {

constexpr int kParagraphGap = 12;
constexpr int kLevelOneParagraphGap = 20;
constexpr int kParagraphSpaceBelow = 12;
constexpr int kFlowTextSpaceBelow = 8;

int flowGap(ReaderFlowKind kind) {
  switch (kind) {
    case ReaderFlowKind::sectionSd1: return 36;
    case ReaderFlowKind::sectionSd2: return 28;
    case ReaderFlowKind::blank: return 16;
    case ReaderFlowKind::poetry1:
    case ReaderFlowKind::poetry2: return 4;
    case ReaderFlowKind::prose: return 12;
  }
  return 0;
}

int flowIndent(ReaderFlowKind kind) {
  switch (kind) {
    case ReaderFlowKind::poetry1: return 24;
    case ReaderFlowKind::poetry2: return 48;
    default: return 0;
  }
}

ChapterBlockKind blockKindOf(ReaderFlowKind kind) {
  switch (kind) {
    case ReaderFlowKind::prose: return ChapterBlockKind::prose;
    case ReaderFlowKind::poetry1: return ChapterBlockKind::poetry1;
    case ReaderFlowKind::poetry2: return ChapterBlockKind::poetry2;
    case ReaderFlowKind::blank: return ChapterBlockKind::blank;
    case ReaderFlowKind::sectionSd2: return ChapterBlockKind::sectionSd2;
    case ReaderFlowKind::sectionSd1: return ChapterBlockKind::sectionSd1;
  }
  return ChapterBlockKind::prose;
}

// The offset of a pin key ("@12", "@12#2"), or none for an anchor key.
std::optional<std::int64_t> pinOffset(std::u16string_view key) {
  if (key.empty() || key.front() != u'@') return std::nullopt;
  std::string digits;
  for (std::size_t i = 1; i < key.size() && key[i] != u'#'; ++i) {
    if (key[i] < u'0' || key[i] > u'9') return std::nullopt;
    digits.push_back(static_cast<char>(key[i]));
  }
  std::int64_t offset = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), offset);
  if (error != std::errc() || end != digits.data() + digits.size() || digits.empty()) return std::nullopt;
  return offset;
}

std::u16string asciiToUtf16(std::string_view ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// A pin belongs to the slice that ends at it; offset 0 to the first slice.
bool pinInSlice(std::int64_t offset, const ReaderVerseSlice& slice) {
  return (slice.start < offset && offset <= slice.end) || (offset == 0 && slice.start == 0);
}

struct SliceNotes {
  VerseNotes notes;
  std::vector<ScriptureNote> scriptureNotes;
};

// The verse's pinned notes that fall in the slice, keyed by their offset in
// the slice. A counter after "#" stays, so several notes at one offset keep
// their order and none replaces another.
SliceNotes notesOfSlice(const ReaderVerseSlice& slice) {
  const Verse& verse = *slice.verse;
  const bool parallel = verse.scriptureNotes.size() == verse.notes.size();
  SliceNotes out;
  std::size_t index = 0;
  for (const auto& [key, text] : verse.notes) {
    const std::size_t at = index++;
    const std::optional<std::int64_t> offset = pinOffset(key);
    if (!offset || !pinInSlice(*offset, slice)) continue;
    std::u16string rekeyed = u"@" + asciiToUtf16(std::to_string(*offset - slice.start));
    if (const std::size_t hash = key.find(u'#'); hash != std::u16string::npos) rekeyed += key.substr(hash);
    out.notes.set(std::move(rekeyed), text);
    if (parallel) out.scriptureNotes.push_back(verse.scriptureNotes[at]);
  }
  if (!parallel) out.scriptureNotes.clear();
  return out;
}

// The verse's style spans cut to the slice, in slice offsets.
std::vector<StyleSpan> stylesOfSlice(const ReaderVerseSlice& slice) {
  const std::int64_t length = slice.end - slice.start;
  std::vector<StyleSpan> out;
  for (const StyleSpan& span : slice.verse->styles) {
    if (span.end <= slice.start || span.start >= slice.end) continue;
    if (std::find(std::begin(kSentinelStyleNames), std::end(kSentinelStyleNames), span.name) ==
        std::end(kSentinelStyleNames)) {
      continue;
    }
    out.push_back(StyleSpan{std::clamp<std::int64_t>(span.start - slice.start, 0, length),
                            std::clamp<std::int64_t>(span.end - slice.start, 0, length), span.name});
  }
  return out;
}

// The text with the sentinels of the placed notes, those at one position in
// label order: insertNoteSentinels puts the later of two notes at one
// position first, so it is handed them last first.
std::u16string withNoteSentinels(std::u16string_view text, const std::vector<PlacedNote>& placed) {
  return insertNoteSentinels(text, std::vector<PlacedNote>(placed.rbegin(), placed.rend()));
}

bool isSentinel(char16_t c) {
  return c >= kNoteSentinelBase && c < kStyleSentinelBase + 2 * std::size(kSentinelStyleNames);
}

// For each run of sentinels in `text`, in order: whether a space stands
// just before it.
std::vector<bool> spacesBeforeSentinelRuns(std::u16string_view text) {
  std::vector<bool> spaces;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!isSentinel(text[i]) || (i > 0 && isSentinel(text[i - 1]))) continue;
    spaces.push_back(i > 0 && text[i - 1] == u' ');
  }
  return spaces;
}

// The text dressed by the profile, the sentinels in place. The rules see a
// sentinel as a letter: after a sentence's end that a style's closing or a
// note marker follows, they add a space before the sentinels although the
// text's own space (or the blank between two verses) comes after them. Such
// an added space, one the source did not have before that run of sentinels
// and that the end of the text or another space follows, is dropped.
std::u16string dressed(const TypographicProfile& profile, std::u16string_view withSentinels) {
  const std::u16string text = applyTypographicRules(profile, withSentinels);
  const std::vector<bool> source = spacesBeforeSentinelRuns(withSentinels);
  if (spacesBeforeSentinelRuns(text).size() != source.size()) return text;
  std::u16string out;
  out.reserve(text.size());
  std::size_t run = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u' ' && i + 1 < text.size() && isSentinel(text[i + 1])) {
      std::size_t after = i + 1;
      while (after < text.size() && isSentinel(text[after])) ++after;
      const bool added = !source[run];
      if (added && (after == text.size() || text[after] == u' ')) continue;
    }
    if (isSentinel(text[i]) && (i == 0 || !isSentinel(text[i - 1]))) ++run;
    out += text[i];
  }
  return out;
}

class ChapterBuilder {
 public:
  ChapterBuilder(const TypographicProfile& profile, const ReaderChapterRequest& request)
      : profile_(profile), request_(request) {}

  std::vector<ChapterBlock> paragraphs(std::span<const Verse* const> verses) {
    std::vector<ChapterBlock> blocks;
    const std::vector<ReaderParagraph> paragraphs = groupReaderParagraphs(verses);
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
      ChapterBlock block;
      block.kind = ChapterBlockKind::paragraph;
      block.spaceAbove = i == 0 ? 0 : paragraphs[i].isLevelOne ? kLevelOneParagraphGap : kParagraphGap;
      block.spaceBelow = kParagraphSpaceBelow;
      const std::vector<const Verse*>& members = paragraphs[i].verses;
      for (std::size_t j = 0; j < members.size(); ++j) {
        const Verse& verse = *members[j];
        const bool flash = isFlashed(verse);
        if (flash) block.runs.push_back(marker(ChapterRunKind::flashStart, verse.verse));
        verseNumber(block.runs, verse, flash);
        paragraphText(block.runs, verse, flash);
        if (flash) block.runs.push_back(marker(ChapterRunKind::flashEnd, verse.verse));
        if (j + 1 < members.size()) block.runs.push_back(blank());
      }
      blocks.push_back(std::move(block));
    }
    return blocks;
  }

  std::vector<ChapterBlock> flow(std::span<const Verse* const> verses) {
    const std::vector<ReaderFlowBlock> flow = groupReaderFlowV2(verses);
    findFlashSlices(flow);
    std::vector<ChapterBlock> blocks;
    for (std::size_t i = 0; i < flow.size(); ++i) {
      const ReaderFlowBlock& source = flow[i];
      ChapterBlock block;
      block.kind = blockKindOf(source.kind);
      if (source.heading) block.heading = source.heading->text;
      const int gap = i == 0 ? 0 : flowGap(source.kind);
      if (isReaderFlowBreak(source.kind)) {
        block.spaceBelow = gap;
        blocks.push_back(std::move(block));
        continue;
      }
      block.spaceAbove = gap;
      block.spaceBelow = kFlowTextSpaceBelow;
      block.indent = flowIndent(source.kind);
      for (std::size_t k = 0; k < source.slices.size(); ++k) {
        const ReaderVerseSlice& slice = source.slices[k];
        const bool flash = isFlashed(*slice.verse);
        if (flash && firstFlashSlice_ == std::pair(i, k)) {
          block.runs.push_back(marker(ChapterRunKind::flashStart, slice.verse->verse));
        }
        if (slice.start == 0) verseNumber(block.runs, *slice.verse, flash);
        sliceText(block.runs, slice, flash);
        if (flash && lastFlashSlice_ == std::pair(i, k)) {
          block.runs.push_back(marker(ChapterRunKind::flashEnd, slice.verse->verse));
        }
        if (k + 1 < source.slices.size()) block.runs.push_back(blank());
      }
      blocks.push_back(std::move(block));
    }
    return blocks;
  }

 private:
  bool isFlashed(const Verse& verse) const { return request_.flashVerse && *request_.flashVerse == verse.verse; }

  static ChapterRun marker(ChapterRunKind kind, std::int64_t verse) {
    ChapterRun run;
    run.kind = kind;
    run.verse = verse;
    return run;
  }

  static ChapterRun blank() {
    ChapterRun run;
    run.text = u" ";
    return run;
  }

  void verseNumber(std::vector<ChapterRun>& runs, const Verse& verse, bool flash) const {
    if (!request_.showVerseNumbers) return;
    ChapterRun run = marker(ChapterRunKind::verseNumber, verse.verse);
    run.highlighted = flash;
    runs.push_back(std::move(run));
  }

  static void appendSentinelRuns(std::vector<ChapterRun>& runs, const std::vector<SentinelRun>& pieces,
                                 std::int64_t verse, bool flash) {
    for (const SentinelRun& piece : pieces) {
      ChapterRun run;
      run.verse = verse;
      run.highlighted = flash;
      if (piece.isNote()) {
        run.kind = ChapterRunKind::noteMarker;
        run.note = *piece.note;
      } else {
        run.text = piece.text;
        run.styles = piece.styles;
      }
      runs.push_back(std::move(run));
    }
  }

  // A version-1.0 verse: its lines, with a line break between two lines, so
  // that two breaks in a row leave an empty line.
  void paragraphText(std::vector<ChapterRun>& runs, const Verse& verse, bool flash) {
    std::vector<PlacedNote> placed;
    if (!verse.notes.empty()) placed = placeVerseNotes(verse.notes, verse.text, verse.scriptureNotes, labelCount_);
    labelCount_ += static_cast<std::int64_t>(placed.size());
    const std::u16string text = dressed(profile_, withNoteSentinels(verse.text, placed));
    std::size_t from = 0;
    while (true) {
      const std::size_t newline = text.find(u'\n', from);
      const std::u16string_view line =
          std::u16string_view(text).substr(from, newline == std::u16string::npos ? std::u16string::npos : newline - from);
      if (!line.empty()) appendSentinelRuns(runs, runsFromSentinels(line, placed, false), verse.verse, flash);
      if (newline == std::u16string::npos) break;
      ChapterRun lineBreak = marker(ChapterRunKind::lineBreak, verse.verse);
      lineBreak.text = u"\n";
      runs.push_back(std::move(lineBreak));
      from = newline + 1;
    }
  }

  void sliceText(std::vector<ChapterRun>& runs, const ReaderVerseSlice& slice, bool flash) {
    const Verse& verse = *slice.verse;
    const std::u16string_view plain =
        std::u16string_view(verse.text).substr(static_cast<std::size_t>(slice.start),
                                               static_cast<std::size_t>(slice.end - slice.start));
    const std::vector<StyleSpan> spans = stylesOfSlice(slice);
    const std::u16string styled = insertStyleSentinels(plain, spans);
    const SliceNotes notes = notesOfSlice(slice);
    std::vector<PlacedNote> placed;
    if (!notes.notes.empty()) placed = placeVerseNotes(notes.notes, plain, notes.scriptureNotes, labelCount_);
    labelCount_ += static_cast<std::int64_t>(placed.size());
    // Each note keeps its place among the style sentinels: it moves past
    // every style bound at or before it.
    std::vector<std::int64_t> bounds;
    for (const StyleSpan& span : spans) {
      bounds.push_back(span.start);
      bounds.push_back(span.end);
    }
    for (PlacedNote& note : placed) {
      note.position += std::count_if(bounds.begin(), bounds.end(), [&](std::int64_t b) { return b <= note.position; });
    }
    const std::u16string text = dressed(profile_, withNoteSentinels(styled, placed));
    appendSentinelRuns(runs, runsFromSentinels(text, placed, true), verse.verse, flash);
  }

  void findFlashSlices(const std::vector<ReaderFlowBlock>& flow) {
    if (!request_.flashVerse) return;
    for (std::size_t i = 0; i < flow.size(); ++i) {
      for (std::size_t k = 0; k < flow[i].slices.size(); ++k) {
        if (flow[i].slices[k].verse->verse != *request_.flashVerse) continue;
        if (firstFlashSlice_.first == std::string::npos) firstFlashSlice_ = std::pair(i, k);
        lastFlashSlice_ = std::pair(i, k);
      }
    }
  }

  const TypographicProfile& profile_;
  const ReaderChapterRequest& request_;
  std::int64_t labelCount_ = 0;
  // Block and slice index of the flashed verse's first and last slice; npos
  // without one.
  std::pair<std::size_t, std::size_t> firstFlashSlice_{std::string::npos, std::string::npos};
  std::pair<std::size_t, std::size_t> lastFlashSlice_{std::string::npos, std::string::npos};
};

}  // namespace

ReaderChapterContent buildReaderChapterContent(const OrmaxBible& edition, const ReadableCanon& canon,
                                               const TypographicProfile& profile, const ReaderChapterRequest& request) {
  ReaderChapterContent content;
  content.title = canon.labelFor(request.location);
  const std::vector<const Verse*> verses =
      readerChapterVerses(edition, request.location.bookUid, request.location.chapter);
  if (verses.empty()) return content;
  ChapterBuilder builder(profile, request);
  content.blocks = edition.bodyVersion() == "2.0" ? builder.flow(verses) : builder.paragraphs(verses);
  return content;
}

}  // namespace lumenar
