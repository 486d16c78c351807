#pragma once

// Body version 2.0 of a bible document: one line per verse with inline
// milestones, character styles and notes, and heading lines between verses.

#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "core/bible_catalog/verse.h"

namespace lumenar {

struct OrmaxBibleV2ParseResult {
  // Ascending verse keys, one verse per key (a later line with the same key
  // replaces the earlier verse).
  std::vector<Verse> verses{};
  // book × 1000 + chapter to the highest verse number seen in that chapter.
  std::map<std::int64_t, std::int64_t> maxVersePerChapter{};
  // The heading left after the last verse line, if any.
  std::optional<VerseHeading> trailingHeading{};
};

// Throws OrmaxParseException at the first defect.
OrmaxBibleV2ParseResult parseOrmaxBibleV2Content(std::string_view body);

}  // namespace lumenar
