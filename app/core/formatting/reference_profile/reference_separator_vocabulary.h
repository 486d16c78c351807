#pragma once

// The reading side of the reference profiles: every separator that the
// built-in profile, common spellings and the user's profiles can write, so
// that a typed citation reads back whichever profile produced it.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/formatting/reference_profile/reference_profile.h"

namespace lumenar {

// A fixed set of separators. Never holds the empty text; members() lists the
// longest first (ties in the order they were added), the order in which a
// reader should try them.
class SeparatorSet {
 public:
  SeparatorSet() = default;
  bool contains(std::u16string_view text) const;
  std::span<const std::u16string> members() const { return members_; }
  std::size_t size() const { return members_.size(); }

 private:
  friend class ReferenceSeparatorVocabulary;
  void add(std::u16string_view text);
  void sortLongestFirst();
  std::vector<std::u16string> members_;
};

class ReferenceSeparatorVocabulary {
 public:
  static ReferenceSeparatorVocabulary fromProfiles(std::span<const ReferenceProfile> profiles);

  const SeparatorSet& chapterVerse() const { return chapterVerse_; }
  const SeparatorSet& verseRange() const { return verseRange_; }
  const SeparatorSet& chapterSpan() const { return chapterSpan_; }
  const SeparatorSet& passageGroup() const { return passageGroup_; }
  const SeparatorSet& withinChapter() const { return withinChapter_; }

 private:
  SeparatorSet chapterVerse_;
  SeparatorSet verseRange_;
  SeparatorSet chapterSpan_;
  SeparatorSet passageGroup_;
  SeparatorSet withinChapter_;
};

}  // namespace lumenar
