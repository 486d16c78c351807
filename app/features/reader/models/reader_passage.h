#pragma once

// The passage field's typed text ("John 3:16", "#Jn 3", "Ps 23") read as a
// location of an edition, the way a typed-reference search reads a query.

#include <optional>
#include <string_view>
#include <vector>

#include "core/bible_catalog/bible_book.h"
#include "core/bible_catalog/ormax_bible.h"
#include "core/formatting/reference_profile/reference_separator_vocabulary.h"
#include "core/reader/readable_canon.h"
#include "core/reader/reader_location.h"

namespace lumenar {

// parseReaderLocation with the search engine's reading of the text (folded
// as a query is, over the edition's effective book list and the separators
// given). None for text that is not UTF-8.
std::optional<ReaderLocation> readerLocationForPassage(std::string_view text, const OrmaxBible& edition,
                                                       const ReadableCanon& canon, const std::vector<BibleBook>& books,
                                                       const ReferenceSeparatorVocabulary& vocabulary);

}  // namespace lumenar
