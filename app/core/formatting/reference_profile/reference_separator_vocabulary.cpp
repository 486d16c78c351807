/*
 * Collects the separators a citation reader should accept, one set per role. fromProfiles adds
 * common spellings and the built-in profile's separators, then those of the given profiles, and
 * sorts last. The same text may belong to several sets, as "-" does to verse ranges and chapter
 * spans.
 */
#include "core/formatting/reference_profile/reference_separator_vocabulary.h"

#include <algorithm>

namespace lumenar {

bool SeparatorSet::contains(std::u16string_view text) const {
  return std::find(members_.begin(), members_.end(), text) != members_.end();
}

// Skipping empty text matters for a within-chapter separator that is present but empty: a reader
// would match it everywhere.
void SeparatorSet::add(std::u16string_view text) {
  if (!text.empty() && !contains(text)) members_.emplace_back(text);
}

void SeparatorSet::sortLongestFirst() {
  // Puts "; " before ";", which would otherwise match first and leave the space unread.
  std::stable_sort(members_.begin(), members_.end(),
                   [](const std::u16string& a, const std::u16string& b) { return a.size() > b.size(); });
}

ReferenceSeparatorVocabulary ReferenceSeparatorVocabulary::fromProfiles(std::span<const ReferenceProfile> profiles) {
  const ReferenceProfile builtin = builtinNeutralReferenceProfile();
  ReferenceSeparatorVocabulary v;
  for (auto s : {u":", u",", u"."}) v.chapterVerse_.add(s);
  v.chapterVerse_.add(builtin.chapterVerseSeparator());
  for (auto s : {u"-", u"\u2013", u"\u2014"}) v.verseRange_.add(s);
  v.verseRange_.add(builtin.verseRangeSeparator());
  v.chapterSpan_.add(builtin.chapterSpanSeparator());
  for (auto s : {u"-", u"\u2013", u"\u2014"}) v.chapterSpan_.add(s);
  v.passageGroup_.add(builtin.passageGroupSeparator());
  for (auto s : {u";", u"; "}) v.passageGroup_.add(s);
  for (auto s : {u",", u", "}) v.withinChapter_.add(s);
  if (builtin.listSeparatorWithinChapter()) v.withinChapter_.add(*builtin.listSeparatorWithinChapter());

  for (const auto& p : profiles) {
    v.chapterVerse_.add(p.chapterVerseSeparator());
    v.verseRange_.add(p.verseRangeSeparator());
    v.chapterSpan_.add(p.chapterSpanSeparator());
    v.passageGroup_.add(p.passageGroupSeparator());
    if (p.listSeparatorWithinChapter()) v.withinChapter_.add(*p.listSeparatorWithinChapter());
  }
  // Has to follow the last add, which appends at the end regardless of length.
  for (SeparatorSet* set : {&v.chapterVerse_, &v.verseRange_, &v.chapterSpan_, &v.passageGroup_, &v.withinChapter_})
    set->sortLongestFirst();
  return v;
}

}  // namespace lumenar
