#include "features/reader/models/reader_passage.h"

#include "core/base/utf16.h"
#include "core/search/query_normalizer.h"
#include "core/search/reference_resolver.h"

namespace lumenar {

std::optional<ReaderLocation> readerLocationForPassage(std::string_view text, const OrmaxBible& edition,
                                                       const ReadableCanon& canon, const std::vector<BibleBook>& books,
                                                       const ReferenceSeparatorVocabulary& vocabulary) {
  // The field hands over what GTK holds, which is valid UTF-8; anything else
  // names no passage rather than failing the submission.
  if (findInvalidUtf8(text)) return std::nullopt;
  const ReaderPassageResolver resolver = [&](std::string_view passage) {
    return ReferenceHitResolver::resolve(normalizeSearchQuery(utf8ToUtf16(passage)), edition, vocabulary, books);
  };
  return parseReaderLocation(text, edition, canon, resolver);
}

}  // namespace lumenar
