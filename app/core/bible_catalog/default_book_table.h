#pragma once

// The 66 books of the Protestant canon, known without any file: English names,
// abbreviations, verse counts and reading proportions. Editions and shared
// book tables are merged over it; the reading tracker reads its verse counts
// and proportions directly.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/bible_catalog/bible_book.h"

namespace lumenar {

inline constexpr std::int64_t kDefaultBookCount = 66;
// Uids 1 to 39 are the Old Testament, 40 to 66 the New.
inline constexpr std::int64_t kLastOldTestamentUid = 39;

// The built-in table in uid order (row index = uid - 1). Built once, never
// changed, safe to read from any thread. Its verse counts follow the King
// James versification: 1,189 chapters, 31,102 verses.
const std::vector<BibleBook>& defaultBookTable();

// The same list as a shared value, for holders of book lists that fall back
// to the default table without copying it.
const std::shared_ptr<const std::vector<BibleBook>>& defaultBookTableShared();

// The default row of a uid, or nullptr outside 1..66.
const BibleBook* defaultBookByUid(std::int64_t uid);

}  // namespace lumenar
