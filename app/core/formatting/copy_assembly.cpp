/*
 * Groups the selected occurrences into blocks and renders each one as verse text, citation or
 * both. copyVerses then takes one of two paths: by default every block is formatted with its own
 * citation and the results are joined, while grouped references put all verse texts together
 * beside a single combined citation. Verse text passes through newline handling, typographic rules
 * and quoting in that order, and the profile's custom texts are wrapped around the result
 * untouched.
 */
#include "core/formatting/copy_assembly.h"

#include <vector>

#include "core/formatting/formatting_text.h"
#include "core/formatting/reference_profile/citation.h"
#include "core/formatting/typographic_profile/typographic_rules.h"

namespace lumenar {

namespace {

// One run of occurrences copied as one unit.
struct VerseBlock {
  // Both point into the caller's occurrences, so a block must not outlive that span; they are the
  // same pointer for a single verse.
  const CopyVerseOccurrence* first;
  const CopyVerseOccurrence* last;
  std::u16string text;
};

std::vector<VerseBlock> groupIntoBlocks(const CopyProfile& profile, std::span<const CopyVerseOccurrence> occurrences) {
  // Which setting decides depends on the output: the verse setting when verse text is copied, the
  // reference setting when only citations are.
  const bool group = profile.includeVerse ? profile.groupConsecutiveVerses : profile.groupConsecutiveReferences;
  std::vector<VerseBlock> blocks;
  for (const CopyVerseOccurrence& o : occurrences) {
    // Keys wrap like the verse store's, so the successor is taken unsigned.
    if (!blocks.empty() && group &&
        static_cast<std::uint64_t>(o.verseKey()) == static_cast<std::uint64_t>(blocks.back().last->verseKey()) + 1) {
      // Extends the open block. Only the directly preceding occurrence is compared, so the given
      // order matters: keys 62002012, 62002013 and 62002015 give two blocks, and the same verses
      // in descending order give three.
      VerseBlock& open = blocks.back();
      open.last = &o;
      if (profile.includeVerse) {
        open.text += u' ';
        open.text += o.text;
      }
      continue;
    }
    blocks.push_back({&o, &o, profile.includeVerse ? o.text : std::u16string()});
  }
  return blocks;
}

CitationSegment blockToSegment(const VerseBlock& block) {
  const CopyVerseOccurrence& a = *block.first;
  const CopyVerseOccurrence& b = *block.last;
  // Only the two ends are compared, and the book is taken from the first one. A block of one verse
  // has the same pointer at both ends and so lands here.
  if (a.chapter == b.chapter && a.verse == b.verse) return CitationSingleVerse{a.bookUid, a.chapter, a.verse};
  if (a.chapter == b.chapter) return CitationSameChapterRange{a.bookUid, a.chapter, a.verse, b.verse};
  return CitationCrossChapterRange{a.bookUid, a.chapter, a.verse, b.chapter, b.verse};
}

// The search resumes behind each match in the source, so inserted text is not scanned again within
// one call. The pattern must not be empty, or the loop would never advance.
std::u16string replaceAll(std::u16string_view text, std::u16string_view pattern, std::u16string_view replacement) {
  std::u16string out;
  out.reserve(text.size());
  std::size_t from = 0;
  for (std::size_t at = text.find(pattern); at != std::u16string_view::npos; at = text.find(pattern, from)) {
    out.append(text.substr(from, at - from));
    out.append(replacement);
    from = at + pattern.size();
  }
  out.append(text.substr(from));
  return out;
}

// One, two or three line breaks in a row become one replacement; the later
// passes also see line feeds that an earlier pass inserted.
std::u16string replaceParagraphBreaks(std::u16string_view text, std::u16string_view replacement) {
  // Longest runs go first, otherwise the single-break pass would consume them one by one. With a
  // space as replacement, four breaks become two spaces: one for the first three and one for the
  // remaining break.
  std::u16string out = normalizeNewlines(text);
  out = replaceAll(out, u"\n\n\n", replacement);
  out = replaceAll(out, u"\n\n", replacement);
  return replaceAll(out, u"\n", replacement);
}

// A code point that names no character counts as none.
std::u16string charFromCodePoint(std::int64_t cp) {
  std::u16string out;
  if (cp != 0 && isScalarValue(cp)) appendCodePoint(out, static_cast<char32_t>(cp));
  return out;
}

std::u16string wrapInLevel1Quotes(const TypographicProfile& profile, const std::u16string& text) {
  const std::u16string open = charFromCodePoint(profile.quoteLevel1Open);
  const std::u16string close = charFromCodePoint(profile.quoteLevel1Close);
  // One missing mark is enough to fall back to straight quotes on both sides, and the inner space
  // is then dropped too. A missing space alone just adds nothing.
  if (open.empty() || close.empty()) return u"\"" + text + u"\"";
  const std::u16string space = charFromCodePoint(profile.quoteLevel1Space);
  return open + space + text + space + close;
}

std::u16string formatVerseOnly(const CopyProfile& profile, std::u16string_view blockText,
                               const TypographicProfile& typographic) {
  std::u16string text = normalizeNewlines(blockText);
  // An empty replacement means the breaks stay in the text, not that they are removed.
  if (!profile.replaceNewParagraphWith.empty()) text = replaceParagraphBreaks(text, profile.replaceNewParagraphWith);
  // The rules are told through the last argument that outer quotes will follow. Those marks are
  // added only afterwards, so this pass does not process them.
  text = applyTypographicRules(typographic, text, profile.setVerseInQuotes ? 1 : 0);
  if (profile.setVerseInQuotes) text = wrapInLevel1Quotes(typographic, text);
  // The custom texts go in as they are held, after the typographic pass.
  return profile.customTextBeforeVerse + text + profile.customTextAfterVerse;
}

std::u16string referencePart(std::span<const BibleBook> books, const CopyProfile& profile,
                             const ReferenceProfile& reference, const TypographicProfile& typographic,
                             std::span<const CitationSegment> segments) {
  // Typographic rules cover the citation alone; the custom texts around it go in as they are held.
  const std::u16string citation =
      applyTypographicRules(typographic, formatReferenceCitations(reference, books, segments), 0);
  return profile.customTextBeforeReference + citation + profile.customTextAfterReference;
}

std::u16string combineVerseAndReference(const CopyProfile& profile, const std::u16string& reference,
                                        const std::u16string& verse) {
  // The custom text between the parts is used only side by side; above and below put a line feed
  // there instead.
  switch (profile.referencePosition) {
    case ReferencePosition::beforeVerse: return reference + profile.customTextBetweenVerseAndReference + verse;
    case ReferencePosition::afterVerse: return verse + profile.customTextBetweenVerseAndReference + reference;
    case ReferencePosition::aboveVerse: return reference + u"\n" + verse;
    case ReferencePosition::belowVerse: return verse + u"\n" + reference;
  }
  return verse;
}

std::u16string formatBlock(const VerseBlock& block, std::span<const BibleBook> books, const CopyProfile& profile,
                           const ReferenceProfile& reference, const TypographicProfile& typographic) {
  std::u16string verse = profile.includeVerse ? formatVerseOnly(profile, block.text, typographic) : std::u16string();
  // With both verse and reference switched off this returns an empty text, which copyVerses skips.
  if (!profile.includeReference) return verse;
  const CitationSegment segment = blockToSegment(block);
  std::u16string ref = referencePart(books, profile, reference, typographic, std::span(&segment, 1));
  return profile.includeVerse ? combineVerseAndReference(profile, ref, verse) : ref;
}

std::u16string copyWithGroupedReferences(const std::vector<VerseBlock>& blocks, std::span<const BibleBook> books,
                                         const CopyProfile& profile, const ReferenceProfile& reference,
                                         std::u16string_view separator, const TypographicProfile& typographic) {
  std::u16string verses;
  std::vector<CitationSegment> segments;
  segments.reserve(blocks.size());
  bool firstVerse = true;
  for (const VerseBlock& block : blocks) {
    if (profile.includeVerse) {
      // The separator stands between blocks only; verses merged into one block are already joined
      // by a space.
      if (!firstVerse) verses += separator;
      firstVerse = false;
      verses += formatVerseOnly(profile, block.text, typographic);
    }
    segments.push_back(blockToSegment(block));
  }
  // All segments go to the formatter in one call, so the custom texts before and after the
  // reference appear once for the whole copy.
  const std::u16string ref = referencePart(books, profile, reference, typographic, segments);
  return combineVerseAndReference(profile, ref, verses);
}

}  // namespace

std::u16string copyVerses(std::span<const BibleBook> books, const CopyProfile& copyProfile,
                          const ReferenceProfile& referenceProfile, const TypographicProfile& typographicProfile,
                          std::span<const CopyVerseOccurrence> occurrences) {
  if (occurrences.empty()) return {};
  const std::vector<VerseBlock> blocks = groupIntoBlocks(copyProfile, occurrences);
  if (blocks.empty()) return {};
  // An empty separator falls back to a line feed, so blocks never run together. The view borrows
  // the profile's string, which outlives this call.
  const std::u16string_view separator =
      copyProfile.separateVersesWith.empty() ? std::u16string_view(u"\n") : copyProfile.separateVersesWith;
  if (copyProfile.groupAllReferencesTogether && copyProfile.includeReference)
    return copyWithGroupedReferences(blocks, books, copyProfile, referenceProfile, separator, typographicProfile);

  std::u16string out;
  bool first = true;
  for (const VerseBlock& block : blocks) {
    const std::u16string text = formatBlock(block, books, copyProfile, referenceProfile, typographicProfile);
    // Skipped before the separator is added, so an empty block leaves no doubled separator behind.
    if (text.empty()) continue;
    if (!first) out += separator;
    first = false;
    out += text;
  }
  return out;
}

ReferenceProfile resolveReferenceProfileForCopy(const CopyProfile& copyProfile,
                                                std::span<const ReferenceProfile> referenceProfiles,
                                                const TypographicProfile& typographicProfile) {
  // Tried in order of preference. An id that is unset, or that matches no profile in the list,
  // moves on to the next candidate, so a reference to a deleted profile does not fail the copy.
  for (const auto* id : {&copyProfile.referenceProfileId, &typographicProfile.defaultReferenceProfileId}) {
    if (!*id) continue;
    for (const auto& p : referenceProfiles)
      if (p.id() == **id) return p;
  }
  return builtinNeutralReferenceProfile();
}

}  // namespace lumenar
