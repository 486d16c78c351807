#pragma once

// Typed Bible references inside free text ("John 3:16", "Jn 3:16-18, 20; 4:2",
// "1 John 2", "Rom 8:28-30, 9:1"): the keys of the verses they name in one
// edition, in the order typed, each once. After a comma a bare number is
// another verse of the chapter at hand, and a chapter with a verse starts a
// new citation in the same book. Book names come from the edition's
// effective book list, separators from a vocabulary built from the reference
// profiles.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/bible_catalog/effective_books.h"
#include "core/bible_catalog/ormax_bible.h"
#include "core/formatting/reference_profile/reference_profile.h"
#include "core/formatting/reference_profile/reference_separator_vocabulary.h"
#include "core/search/book_label_table.h"

namespace lumenar {

class ReferenceHitResolver {
 public:
  // The verse keys (book × 1000000 + chapter × 1000 + verse) of every verse of
  // the edition that the text names; empty when it names none. Never fails.
  // The work of one citation is bounded by the verses the edition has, not by
  // the numbers typed.
  static std::vector<std::int64_t> resolve(std::u16string_view text, const OrmaxBible& edition,
                                           const ReferenceSeparatorVocabulary& vocabulary, BookListView books);
  // The same with the label table of the books made beforehand, as a search
  // backend keeps it for each edition.
  static std::vector<std::int64_t> resolve(std::u16string_view text, const OrmaxBible& edition,
                                           const ReferenceSeparatorVocabulary& vocabulary,
                                           const BookLabelTable& labels);
};

// The profile that matches the edition's language first (an English one for
// an "en…" edition without a match), then every other profile in list order,
// each id once.
std::vector<ReferenceProfile> orderReferenceProfilesForSearch(std::string_view editionLanguage,
                                                              std::span<const ReferenceProfile> profiles);

// The language trimmed; "en" when that leaves nothing.
std::string normalizeBibleLanguageForSearch(std::string_view language);

}  // namespace lumenar
