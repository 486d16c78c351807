#pragma once

// How the reader groups one chapter's verses before drawing them: a
// version-1.0 edition into paragraphs at its paragraph marks, a version-2.0
// edition into flow blocks cut at its milestones (prose, poetry, blank lines,
// section breaks) with the headings that stand between verses.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/bible_catalog/verse.h"

namespace lumenar {

// A version-1.0 paragraph.
struct ReaderParagraph {
  // At least one, in chapter order.
  std::vector<const Verse*> verses{};
  // Opened by a verse whose paragraph level is exactly 1: the reader leaves
  // a wider gap above it.
  bool isLevelOne = false;

  bool operator==(const ReaderParagraph&) const = default;
};

enum class ReaderFlowKind { prose, poetry1, poetry2, blank, sectionSd2, sectionSd1 };

// "ReaderFlowKind.prose", ...
std::string toString(ReaderFlowKind kind);

// Blank lines and section breaks carry no text.
bool isReaderFlowBreak(ReaderFlowKind kind);

// The part [start, end) of a verse's text that belongs to one block.
struct ReaderVerseSlice {
  const Verse* verse = nullptr;
  std::int64_t start = 0;
  std::int64_t end = 0;

  bool operator==(const ReaderVerseSlice&) const = default;
};

// A version-2.0 flow block.
struct ReaderFlowBlock {
  ReaderFlowKind kind = ReaderFlowKind::prose;
  // In text order; empty for break kinds.
  std::vector<ReaderVerseSlice> slices{};
  // Shown above the block.
  std::optional<VerseHeading> heading{};

  bool operator==(const ReaderFlowBlock&) const = default;
};

// Both take the verses of one chapter in ascending verse order. The results
// point into those verses.
std::vector<ReaderParagraph> groupReaderParagraphs(std::span<const Verse* const> verses);

// Every "p", "m", "q", "q1" or "q2" milestone starts a new text block of its
// kind; "b", "sd1" and "sd2" append a break block, after which text is prose
// until the next text milestone. A verse's heading goes to the first block
// that follows it: the block that begins with the verse's text, or the break
// block that the verse opens with. Every verse has at least one slice, so an
// empty verse keeps its place (and its number) in the flow.
std::vector<ReaderFlowBlock> groupReaderFlowV2(std::span<const Verse* const> verses);

}  // namespace lumenar
