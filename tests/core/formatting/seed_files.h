/*
 * Holds two complete profile documents as compile-time text, one with a single copy profile and
 * one with typographic profiles for English, French and Portuguese. Both share the same header
 * layout and differ in the list name, which is also the key the rows stand under. Spacing,
 * quoting, field order and the final line break are all part of the text, so a comparison with it
 * notices any change in how a file is written.
 */
#pragma once

// The files a first start writes, byte for byte.

#include <string_view>

namespace lumenar::testing {

// The named delimiter is needed because the text contains a closing parenthesis followed by a
// quote, as in the value ")", which would end a plain raw string early. Being raw, the text keeps
// its backslashes: the separator value holds two of them before the n, and the quotes inside the
// name stay escaped. The opening dashes follow the parenthesis directly, since a line break there
// would become the first byte.
inline constexpr std::string_view kSeedCopyProfilesFile = R"golden(---
ormax:
  type: "data"
  version: 1.0
data:
  type: "list"
  name: "copyprofile"
copyprofile:
  - GUIDCopyProfile: "1e3c3ae22a0a4d39818456401501834b"
    Name: "\"…\" (1:1)"
    IsDefault: true
    ShortcutKey1: "Primary+C"
    IncludeVerse: true
    SetVerseInQuotes: true
    GroupConsecutiveVerses: true
    ReplaceNewParagraphWith: " "
    SeparateVersesWith: "\\n"
    IncludeReference: true
    CustomTextBeforeReference: "("
    CustomTextAfterReference: ")"
    GroupConsecutiveReferences: false
    ReferencePosition: 2
    CustomTextBetweenVerseAndReference: " "
    GroupAllReferencesTogether: false
---
)golden";

// The three rows list the same fields in the same order, and zeros and empty texts are written out
// instead of being left away. Each row is the default for its own language code. The Portuguese id
// is a readable word, not 32 hex digits like the other two, so code that handles ids cannot count
// on the hex form. Names hold accented letters, so the bytes depend on this source being stored
// and compiled as UTF-8.
inline constexpr std::string_view kSeedTypographicProfilesFile = R"golden(---
ormax:
  type: "data"
  version: 1.0
data:
  type: "list"
  name: "typographicprofile"
typographicprofile:
  - GUIDTypographicProfile: "18f4ed0bd3654efdb3d0e2eedcbfcec0"
    Name: "English"
    LanguageCode: "en"
    IsDefaultForLanguage: true
    ReplaceAposToTypesetApos: true
    ReplaceQuotesToCurved: true
    TypoQuotesLevel1Open: 8220
    TypoQuotesLevel1Close: 8221
    TypoQuotesLevel1Space: 0
    TypoQuotesLevel2Open: 8216
    TypoQuotesLevel2Close: 8217
    TypoQuotesLevel2Space: 0
    TypoQuotesLevel3Open: 0
    TypoQuotesLevel3Close: 0
    TypoQuotesLevel3Space: 0
    RangeDashType: 8211
    ReplaceOEtoLigature: false
    ReplacePeriodsToEllipsis: true
    ReplaceSpacedHyphenToDash: true
    RemoveSquareBrackets: true
    CustomReplacements: ""
    SpaceBeforeEllipsis: 32
    SpaceBeforeExclamationQuestion: 0
    SpaceBeforeColon: 0
    SpaceBeforeSemiColon: 0
    SpaceBeforeEmDash: 0
    SpaceNumberAfterPeriodEllipsis: 1
    SpaceNumberAfterExclamationQuestion: 1
    SpaceNumberAfterColon: 1
    SpaceAfterEmDash: 0
  - GUIDTypographicProfile: "b980a87e3d4c4ab6b26f386077235056"
    Name: "Français"
    LanguageCode: "fr"
    IsDefaultForLanguage: true
    ReplaceAposToTypesetApos: true
    ReplaceQuotesToCurved: true
    TypoQuotesLevel1Open: 171
    TypoQuotesLevel1Close: 187
    TypoQuotesLevel1Space: 160
    TypoQuotesLevel2Open: 8220
    TypoQuotesLevel2Close: 8221
    TypoQuotesLevel2Space: 0
    TypoQuotesLevel3Open: 8216
    TypoQuotesLevel3Close: 8217
    TypoQuotesLevel3Space: 0
    RangeDashType: 8211
    ReplaceOEtoLigature: true
    ReplacePeriodsToEllipsis: true
    ReplaceSpacedHyphenToDash: true
    RemoveSquareBrackets: true
    CustomReplacements: ""
    SpaceBeforeEllipsis: 0
    SpaceBeforeExclamationQuestion: 8201
    SpaceBeforeColon: 8239
    SpaceBeforeSemiColon: 8201
    SpaceBeforeEmDash: 32
    SpaceNumberAfterPeriodEllipsis: 1
    SpaceNumberAfterExclamationQuestion: 1
    SpaceNumberAfterColon: 1
    SpaceAfterEmDash: 32
  - GUIDTypographicProfile: "seed-typographic-pt"
    Name: "Português"
    LanguageCode: "pt"
    IsDefaultForLanguage: true
    ReplaceAposToTypesetApos: true
    ReplaceQuotesToCurved: true
    TypoQuotesLevel1Open: 8220
    TypoQuotesLevel1Close: 8221
    TypoQuotesLevel1Space: 0
    TypoQuotesLevel2Open: 8216
    TypoQuotesLevel2Close: 8217
    TypoQuotesLevel2Space: 0
    TypoQuotesLevel3Open: 0
    TypoQuotesLevel3Close: 0
    TypoQuotesLevel3Space: 0
    RangeDashType: 8211
    ReplaceOEtoLigature: false
    ReplacePeriodsToEllipsis: true
    ReplaceSpacedHyphenToDash: true
    RemoveSquareBrackets: false
    CustomReplacements: ""
    SpaceBeforeEllipsis: 0
    SpaceBeforeExclamationQuestion: 0
    SpaceBeforeColon: 0
    SpaceBeforeSemiColon: 0
    SpaceBeforeEmDash: 32
    SpaceNumberAfterPeriodEllipsis: 1
    SpaceNumberAfterExclamationQuestion: 1
    SpaceNumberAfterColon: 1
    SpaceAfterEmDash: 32
---
)golden";

}  // namespace lumenar::testing
