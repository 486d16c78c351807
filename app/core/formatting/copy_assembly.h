#pragma once

// Turns selected verses into clipboard text, driven by a copy profile (what
// and how), a reference profile (the citations) and a typographic profile
// (quotes and typesetting). Pure functions of their arguments.

#include <span>
#include <string>

#include "core/bible_catalog/bible_book.h"
#include "core/formatting/copy_profile/copy_profile.h"
#include "core/formatting/reference_profile/reference_profile.h"
#include "core/formatting/typographic_profile/typographic_profile.h"

namespace lumenar {

// The clipboard text of the occurrences, taken in the order given. The books
// are those of the edition copied from; an occurrence whose book is not among
// them makes the citation throw ArgumentError ("Unknown book uid").
std::u16string copyVerses(std::span<const BibleBook> books, const CopyProfile& copyProfile,
                          const ReferenceProfile& referenceProfile, const TypographicProfile& typographicProfile,
                          std::span<const CopyVerseOccurrence> occurrences);

// The reference profile a copy uses: the copy profile's own, else the
// typographic profile's default, else the built-in neutral profile. The list
// is the persisted reference profiles (empty while they load).
ReferenceProfile resolveReferenceProfileForCopy(const CopyProfile& copyProfile,
                                                std::span<const ReferenceProfile> referenceProfiles,
                                                const TypographicProfile& typographicProfile);

}  // namespace lumenar
