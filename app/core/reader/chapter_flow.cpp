/*
 * Turns a chapter's verses into drawable groups in one forward pass. Paragraph grouping looks only
 * at paragraph levels, while flow grouping collects verse slices in a bucket and flushes it as a
 * block whenever a heading or a known milestone ends the current run. The current kind and a
 * waiting heading carry over from verse to verse, so verses must arrive in order.
 */
#include "core/reader/chapter_flow.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace lumenar {

namespace {

// Names not listed give nothing, and the caller then ignores the milestone without cutting the
// text.
std::optional<ReaderFlowKind> kindForMarker(std::string_view name) {
  if (name == "p" || name == "m") return ReaderFlowKind::prose;
  if (name == "q" || name == "q1") return ReaderFlowKind::poetry1;
  if (name == "q2") return ReaderFlowKind::poetry2;
  if (name == "b") return ReaderFlowKind::blank;
  if (name == "sd2") return ReaderFlowKind::sectionSd2;
  if (name == "sd1") return ReaderFlowKind::sectionSd1;
  return std::nullopt;
}

std::optional<VerseHeading> take(std::optional<VerseHeading>& heading) {
  std::optional<VerseHeading> out = std::move(heading);
  // Moving from an optional leaves it engaged, so without this reset the same heading would be
  // attached to later blocks too.
  heading.reset();
  return out;
}

}  // namespace

std::string toString(ReaderFlowKind kind) {
  switch (kind) {
    case ReaderFlowKind::prose:
      return "ReaderFlowKind.prose";
    case ReaderFlowKind::poetry1:
      return "ReaderFlowKind.poetry1";
    case ReaderFlowKind::poetry2:
      return "ReaderFlowKind.poetry2";
    case ReaderFlowKind::blank:
      return "ReaderFlowKind.blank";
    case ReaderFlowKind::sectionSd2:
      return "ReaderFlowKind.sectionSd2";
    case ReaderFlowKind::sectionSd1:
      return "ReaderFlowKind.sectionSd1";
  }
  return "ReaderFlowKind.prose";
}

bool isReaderFlowBreak(ReaderFlowKind kind) {
  return kind == ReaderFlowKind::blank || kind == ReaderFlowKind::sectionSd2 || kind == ReaderFlowKind::sectionSd1;
}

std::vector<ReaderParagraph> groupReaderParagraphs(std::span<const Verse* const> verses) {
  std::vector<ReaderParagraph> out;
  for (const Verse* v : verses) {
    if (out.empty() || v->paragraphLevel >= 1) {
      // The first verse opens a paragraph whatever its level, and never counts as level one
      // because nothing stands above it.
      out.push_back(ReaderParagraph{{}, !out.empty() && v->paragraphLevel == 1});
    }
    out.back().verses.push_back(v);
  }
  return out;
}

std::vector<ReaderFlowBlock> groupReaderFlowV2(std::span<const Verse* const> verses) {
  std::vector<ReaderFlowBlock> out;
  ReaderFlowKind kind = ReaderFlowKind::prose;
  std::vector<ReaderVerseSlice> bucket;
  // A heading waits for the first block made after it, so that it is shown
  // once, above the text of its verse (or the break that verse opens with).
  std::optional<VerseHeading> pending;
  auto flush = [&] {
    // Returning here leaves the pending heading untouched, so a break that opens the verse can
    // still take it.
    if (bucket.empty()) return;
    out.push_back(ReaderFlowBlock{kind, std::move(bucket), take(pending)});
    bucket.clear();
  };

  std::vector<Milestone> milestones;
  for (const Verse* v : verses) {
    const auto length = static_cast<std::int64_t>(v->text.size());
    if (v->heading) {
      // Closes the earlier verses' block first, or the new heading would land above their text.
      // The kind is kept, so poetry goes on under the heading.
      flush();
      pending = v->heading;
    }
    if (v->milestones.empty()) {
      bucket.push_back(ReaderVerseSlice{v, 0, length});
      continue;
    }
    milestones = v->milestones;
    // Stable, so milestones at one offset act in their given order: "b" then "q1" at 0 gives a
    // blank followed by poetry.
    std::stable_sort(milestones.begin(), milestones.end(),
                     [](const Milestone& a, const Milestone& b) { return a.offset < b.offset; });
    std::int64_t cursor = 0;
    bool sliced = false;
    for (const Milestone& m : milestones) {
      const auto markerKind = kindForMarker(m.name);
      if (!markerKind) continue;
      const std::int64_t offset = std::clamp<std::int64_t>(m.offset, 0, length);
      // With a text of length 10 in prose and "q1" at 4, [0, 4) is flushed as prose and [4, 10)
      // later joins a poetry1 block.
      if (cursor < offset) {
        bucket.push_back(ReaderVerseSlice{v, cursor, offset});
        sliced = true;
      }
      flush();
      if (isReaderFlowBreak(*markerKind)) {
        out.push_back(ReaderFlowBlock{*markerKind, {}, take(pending)});
        kind = ReaderFlowKind::prose;
      } else {
        kind = *markerKind;
      }
      cursor = offset;
    }
    // An empty verse whose milestones left it no slice still gets one, so
    // that its number is drawn.
    if (cursor < length || !sliced) bucket.push_back(ReaderVerseSlice{v, cursor, length});
  }
  // The last block has no milestone or heading after it to close it.
  flush();
  return out;
}

}  // namespace lumenar
