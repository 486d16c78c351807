#pragma once

// Versification remapping: an edition maps its own verse keys onto unified
// keys, a numbering shared by every edition, so that the same verse can be
// found across editions. The "versification.remapping" map of a bible
// document is expanded once per load into one target per verse key, and the
// edition keeps two indexes built from it.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "core/bible_catalog/verse.h"
#include "core/ormax/plain_value.h"

namespace lumenar {

// A verse key's target: its unified key, or a range text that still contains
// "-" and is resolved per verse.
using RemapTarget = std::variant<std::int64_t, std::string>;

// The expanded remapping: at most one target per verse key.
class ExpandedRemapping {
 public:
  std::optional<RemapTarget> targetFor(std::int64_t verseKey) const;
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

 private:
  friend struct VerseMapper;
  struct Entry {
    std::int64_t key;
    std::int64_t value;
    // Index into texts_, or -1 for an integer target.
    std::int32_t text;
  };
  // Sorted by key, one entry per key.
  std::vector<Entry> entries_;
  std::vector<std::string> texts_;
};

struct VerseMapper {
  // Ranges are written out key by key. The format sets no bound, so a range
  // spanning millions of keys would cost memory in proportion; a remapping
  // that writes more keys than this in total is refused.
  static constexpr std::uint64_t kMaxExpandedKeys = 1000000;

  // Entries it cannot read are skipped; a later entry overwrites what an
  // earlier one set for the same verse key. Throws FormatException only when
  // the expansion would exceed kMaxExpandedKeys.
  static ExpandedRemapping expandRemapping(const PlainMap& remapping);
};

// A range text "<first>-<last>", cut at its first "{": exactly two integers
// (white space around them allowed), the second not below the first.
std::optional<std::pair<std::int64_t, std::int64_t>> parseRange(std::string_view text);

// The two indexes of an edition over its verse list (ascending verse keys,
// one verse per key), addressed by the position of a verse in that list.
class VersificationIndex {
 public:
  // Range targets resolve to one unified key each; across an edition they
  // may not give more than this many, so that a bad file cannot exhaust
  // memory.
  static constexpr std::uint64_t kMaxRangeUnifiedKeys = 1000000;

  VersificationIndex() = default;

  // A verse without a target keeps its own verse key; an integer target is
  // its unified key; a range text gives every key of the range, or none when
  // it does not resolve. Throws FormatException past kMaxRangeUnifiedKeys.
  static VersificationIndex build(const std::vector<Verse>& verses, const ExpandedRemapping& remapping);

  // The unified keys of the verse at that position, ascending for ranges;
  // possibly empty.
  std::span<const std::int64_t> unifiedKeysAt(std::size_t position) const;
  // The positions of the verses that carry the unified key, ascending.
  std::vector<std::size_t> positionsCovering(std::int64_t unifiedKey) const;
  std::size_t verseCount() const { return offsets_.empty() ? 0 : offsets_.size() - 1; }

 private:
  // unified_[offsets_[i], offsets_[i + 1]) are the keys of verse i.
  std::vector<std::uint32_t> offsets_;
  std::vector<std::int64_t> unified_;
  // (unified key, verse position), sorted.
  std::vector<std::pair<std::int64_t, std::uint32_t>> byUnified_;
};

}  // namespace lumenar
