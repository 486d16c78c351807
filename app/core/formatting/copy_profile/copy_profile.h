#pragma once

// A copy profile: the recipe, chosen by the user, that turns selected verses
// into clipboard text.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/bible_catalog/bible_book.h"
#include "core/bible_catalog/verse_key.h"
#include "core/formatting/copy_profile/copy_shortcut_chord.h"
#include "core/ormax/plain_value.h"

namespace lumenar {

// Where the citation stands relative to the verse text. Stored as 1 to 4.
enum class ReferencePosition { beforeVerse, afterVerse, aboveVerse, belowVerse };

int storedNumber(ReferencePosition position);
// 2 afterVerse, 3 aboveVerse, 4 belowVerse, anything else (none included)
// beforeVerse.
ReferencePosition referencePositionFromStored(std::optional<std::int64_t> number);

// The glue choices of the editor: "", " ", "\n", "\n\n", "\t", or any other text.
enum class CopyGluePreset { none, space, newLine, doubleNewLine, tab, custom };

// The glue text of a preset; the empty text for custom.
std::u16string_view gluePresetText(CopyGluePreset preset);
CopyGluePreset guessGluePreset(std::u16string_view text);

// One verse to copy.
struct CopyVerseOccurrence {
  std::int64_t bookUid = 0;
  std::int64_t chapter = 0;
  std::int64_t verse = 0;
  // May hold line breaks: a paragraph break inside the verse.
  std::u16string text{};

  std::int64_t verseKey() const { return verseKeyOf(bookUid, chapter, verse); }
  bool operator==(const CopyVerseOccurrence&) const = default;
};

struct CopyProfileChanges;

// The glue fields hold the exact characters to insert (real line feeds and
// tabs); only the stored form escapes them.
struct CopyProfile {
  std::string id;
  std::string name;
  bool isDefault = false;
  CopyShortcutChord shortcut1;
  CopyShortcutChord shortcut2;
  bool includeVerse = true;
  bool setVerseInQuotes = false;
  std::u16string customTextBeforeVerse;
  std::u16string customTextAfterVerse;
  bool groupConsecutiveVerses = false;
  std::u16string replaceNewParagraphWith;
  std::u16string separateVersesWith = u"\n";
  bool includeReference = true;
  std::u16string customTextBeforeReference;
  std::u16string customTextAfterReference;
  bool groupConsecutiveReferences = false;
  ReferencePosition referencePosition = ReferencePosition::beforeVerse;
  std::u16string customTextBetweenVerseAndReference;
  bool groupAllReferencesTogether = false;
  std::optional<std::string> referenceProfileId;

  // Absent changes keep the current value. clearReferenceProfileId makes the
  // reference profile id none whatever else was passed.
  CopyProfile copyWith(const CopyProfileChanges& changes) const;

  // The stored row, keys in file order; defaults of missing keys are those of
  // the file, not the built-in profile's.
  PlainMap toMap() const;
  static CopyProfile fromMap(const PlainMap& row);

  std::size_t hashValue() const;
  bool operator==(const CopyProfile&) const = default;
};

struct CopyProfileChanges {
  std::optional<std::string> id{};
  std::optional<std::string> name{};
  std::optional<bool> isDefault{};
  std::optional<CopyShortcutChord> shortcut1{};
  std::optional<CopyShortcutChord> shortcut2{};
  std::optional<bool> includeVerse{};
  std::optional<bool> setVerseInQuotes{};
  std::optional<std::u16string> customTextBeforeVerse{};
  std::optional<std::u16string> customTextAfterVerse{};
  std::optional<bool> groupConsecutiveVerses{};
  std::optional<std::u16string> replaceNewParagraphWith{};
  std::optional<std::u16string> separateVersesWith{};
  std::optional<bool> includeReference{};
  std::optional<std::u16string> customTextBeforeReference{};
  std::optional<std::u16string> customTextAfterReference{};
  std::optional<bool> groupConsecutiveReferences{};
  std::optional<ReferencePosition> referencePosition{};
  std::optional<std::u16string> customTextBetweenVerseAndReference{};
  std::optional<bool> groupAllReferencesTogether{};
  std::optional<std::string> referenceProfileId{};
  bool clearReferenceProfileId = false;
};

inline constexpr std::string_view kBuiltinCopyProfileId = "1e3c3ae22a0a4d39818456401501834b";

// The only profile of a new data folder: verse in quotes, consecutive verses
// grouped, "(citation)" after the verse, Primary+C.
CopyProfile builtinDefaultCopyProfile();

// None when the profile may be stored beside the others, else the English
// message of the first failed check. Others with the profile's id are skipped.
std::optional<std::string> validateCopyProfile(const CopyProfile& profile, const std::vector<CopyProfile>& others);

// None, or "Invalid escape sequence \c in glue field" for the first backslash
// followed by anything but n, t or a backslash.
std::optional<std::string> validateCustomGlueEscapes(std::u16string_view text);

// The list a load publishes: the built-in profile alone for an empty list,
// else the same profiles with exactly one flagged default (the first flagged
// one, or the first profile).
std::vector<CopyProfile> applyCopyProfileDefaults(std::vector<CopyProfile> profiles);

// The sample books and verses of the editor's live preview: French when the
// language tag, lower-cased, starts with "fr", English otherwise. The books
// carry only uid, name, abbreviations and sort order.
std::vector<BibleBook> copyProfilePreviewBooks(std::string_view languageTag);
std::vector<CopyVerseOccurrence> copyProfilePreviewVerses(std::string_view languageTag);

// The stored form of a glue text: line breaks normalised, backslashes doubled,
// LF as backslash-n, tab as backslash-t.
std::string escapeCopyGlueForStorage(std::u16string_view text);
// Reads a stored glue text back: backslash followed by n, t, s or a backslash,
// and numeric escapes backslash-#digits-semicolon, in one left-to-right pass.
std::u16string unescapeCopyGlue(std::string_view text);
// None or the empty text gives the empty text; anything else is unescaped.
std::u16string resolveStoredGlue(const PlainValue* value);

}  // namespace lumenar

template <>
struct std::hash<lumenar::CopyShortcutChord> {
  std::size_t operator()(const lumenar::CopyShortcutChord& c) const noexcept;
};

template <>
struct std::hash<lumenar::CopyProfile> {
  std::size_t operator()(const lumenar::CopyProfile& p) const noexcept { return p.hashValue(); }
};
