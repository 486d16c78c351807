/*
 * Rewrites a query in one pass over its UTF-16 units, with a flag that lets only the first blank
 * of a run through.
 */
#include "core/search/query_normalizer.h"

#include "core/search/engine/text_tables.h"

namespace lumenar {

std::u16string normalizeSearchQuery(std::u16string_view query) {
  const SearchTextTables& tables = SearchTextTables::get();
  std::u16string out;
  out.reserve(query.size());
  bool inSpace = false;
  for (const char16_t c : query) {
    // U+00A0 and U+202F are white space of the query set as well.
    if (tables.isQuerySpace(c)) {
      if (!inSpace) out.push_back(u' ');
      inSpace = true;
      continue;
    }
    // Cleared by each unit that is not white space, so the next run gets its own space.
    inSpace = false;
    switch (c) {
      case 0x00E6:
        out += u"ae";
        break;
      case 0x0153:
        out += u"oe";
        break;
      case 0x2019:
        out.push_back(u'\'');
        break;
      default:
        out.push_back(c);
    }
  }
  return out;
}

}  // namespace lumenar
