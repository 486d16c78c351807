/*
 * Checks the copy profile as a value: its built-in contents, copying, validation, the default
 * flag, and the conversion to and from a stored row. Validation returns the first problem as a
 * message, or nothing when the profile may be saved, and it compares the profile with the others
 * in the list. Rows are written in one strict form but read leniently. Glue texts, the custom
 * texts and separators around verses, are escaped on the way out and decoded on the way in.
 */
#include "core/formatting/copy_profile/copy_profile.h"

#include <gtest/gtest.h>

#include <limits>

namespace lumenar {
namespace {

CopyShortcutChord chord(bool primary, bool shift, bool alt, std::string key) {
  return {primary, shift, alt, std::move(key)};
}
CopyShortcutChord ctrl(std::string key) { return chord(true, false, false, std::move(key)); }

// The default flag and the built-in Ctrl+C are cleared. With them, profiles made here would clash
// over the same shortcut, and the checks for names or defaults would not stand alone.
CopyProfile named(std::string id, std::string name) {
  return builtinDefaultCopyProfile().copyWith(
      {.id = std::move(id), .name = std::move(name), .isDefault = false, .shortcut1 = CopyShortcutChord{}});
}

// The id doubles as the name, so names stay unique and a message such as "profile: A" points at
// one profile.
CopyProfile withChords(std::string id, CopyShortcutChord first, CopyShortcutChord second = {}) {
  return named(id, id).copyWith({.shortcut1 = std::move(first), .shortcut2 = std::move(second)});
}

TEST(CopyProfileModel, BuiltinProfile) {
  const CopyProfile p = builtinDefaultCopyProfile();
  EXPECT_EQ(p.id, "1e3c3ae22a0a4d39818456401501834b");
  EXPECT_EQ(p.name, "\"\xE2\x80\xA6\" (1:1)");
  EXPECT_TRUE(p.isDefault);
  EXPECT_EQ(p.shortcut1, ctrl("C"));
  EXPECT_TRUE(p.shortcut2.isEmpty());
  EXPECT_TRUE(p.setVerseInQuotes);
  EXPECT_EQ(p.separateVersesWith, u"\n");
  EXPECT_EQ(p.referencePosition, ReferencePosition::afterVerse);
  EXPECT_EQ(p, builtinDefaultCopyProfile());
  EXPECT_EQ(p.hashValue(), builtinDefaultCopyProfile().hashValue());
}

TEST(CopyProfileModel, CopyWithReferenceProfileId) {
  const CopyProfile p = builtinDefaultCopyProfile().copyWith({.referenceProfileId = "ref"});
  EXPECT_EQ(p.referenceProfileId, "ref");
  EXPECT_EQ(p.copyWith({}).referenceProfileId, "ref");
  // An unset optional means "keep", so copyWith needs a separate flag to remove the id. The flag
  // wins even when a new id is passed along.
  EXPECT_EQ(p.copyWith({.referenceProfileId = "other", .clearReferenceProfileId = true}).referenceProfileId,
            std::nullopt);
  EXPECT_NE(p, builtinDefaultCopyProfile());
}

TEST(CopyProfileModel, GluePresets) {
  EXPECT_EQ(guessGluePreset(u""), CopyGluePreset::none);
  EXPECT_EQ(guessGluePreset(u" "), CopyGluePreset::space);
  EXPECT_EQ(guessGluePreset(u"\n\n"), CopyGluePreset::doubleNewLine);
  EXPECT_EQ(guessGluePreset(u"\t"), CopyGluePreset::tab);
  // A preset needs an exact match. A space followed by a line feed is made of two preset texts but
  // equals neither, so it counts as custom.
  EXPECT_EQ(guessGluePreset(u" \n"), CopyGluePreset::custom);
  for (auto preset : {CopyGluePreset::none, CopyGluePreset::space, CopyGluePreset::newLine,
                      CopyGluePreset::doubleNewLine, CopyGluePreset::tab})
    EXPECT_EQ(guessGluePreset(gluePresetText(preset)), preset);
}

TEST(CopyProfileModel, StoredReferencePositions) {
  EXPECT_EQ(storedNumber(ReferencePosition::beforeVerse), 1);
  EXPECT_EQ(storedNumber(ReferencePosition::belowVerse), 4);
  EXPECT_EQ(referencePositionFromStored(3), ReferencePosition::aboveVerse);
  EXPECT_EQ(referencePositionFromStored(7), ReferencePosition::beforeVerse);
  // A missing or unknown number gives beforeVerse, although the built-in profile uses afterVerse.
  EXPECT_EQ(referencePositionFromStored(std::nullopt), ReferencePosition::beforeVerse);
}

TEST(CopyProfileValidation, Names) {
  const std::vector<CopyProfile> others = {named("a", "Daily")};
  EXPECT_EQ(validateCopyProfile(named("b", "   "), others), "Profile name must not be empty");
  // Names are trimmed before they are compared, but case counts, so "daily" passes beside "Daily".
  EXPECT_EQ(validateCopyProfile(named("b", " Daily "), others), "Profile name must be unique");
  EXPECT_EQ(validateCopyProfile(named("b", "daily"), others), std::nullopt);
  // The same id is the profile itself.
  EXPECT_EQ(validateCopyProfile(named("a", "Daily"), others), std::nullopt);
}

TEST(CopyProfileValidation, GlueEscapes) {
  // A backslash must start a known escape, and \U is none. A backslash at the very end is
  // accepted, and a doubled one is consumed as a pair, so the x after it is plain text.
  EXPECT_EQ(validateCustomGlueEscapes(u"C:\\Users"), "Invalid escape sequence \\U in glue field");
  EXPECT_EQ(validateCustomGlueEscapes(u"end\\"), std::nullopt);
  EXPECT_EQ(validateCustomGlueEscapes(u"\\\\x"), std::nullopt);
  EXPECT_EQ(validateCustomGlueEscapes(u"a\\nb\\tc"), std::nullopt);
  // The message quotes the whole character in UTF-8, both bytes of it, not half of it.
  EXPECT_EQ(validateCustomGlueEscapes(u"\\\u00E9"), "Invalid escape sequence \\\xC3\xA9 in glue field");
  // The first bad glue field is reported, in field order.
  const CopyProfile p = named("b", "B").copyWith(
      {.customTextAfterReference = u"\\q", .customTextBetweenVerseAndReference = u"\\z"});
  EXPECT_EQ(validateCopyProfile(p, {}), "Invalid escape sequence \\q in glue field");
}

TEST(CopyProfileValidation, Chords) {
  struct Case {
    CopyShortcutChord first;
    CopyShortcutChord second;
    std::optional<std::string> message;
  };
  // The order of checks decides the message. F13 without a modifier is reported for the missing
  // modifier, not for the key. Alt+ARROWLEFT is a reserved chord, yet the invalid key is reported
  // first. Function keys run from F1 to F12 without a leading zero, in either case. A second key
  // needs no modifier, and adding one does not free a reserved first chord.
  for (const auto& c : {
           // An empty first key skips every chord check.
           Case{{}, chord(false, false, false, "??"), std::nullopt},
           Case{chord(false, true, false, "F12"), {}, std::nullopt},
           Case{chord(false, true, false, "f5"), {}, std::nullopt},
           Case{chord(false, true, false, "F13"), {}, "First shortcut contains an invalid key: F13"},
           Case{chord(true, false, false, "F0"), {}, "First shortcut contains an invalid key: F0"},
           Case{chord(true, false, false, "F01"), {}, "First shortcut contains an invalid key: F01"},
           Case{chord(true, false, false, "SPACE"), {}, "First shortcut contains an invalid key: SPACE"},
           Case{chord(false, false, false, "F13"), {}, "First shortcut chord requires at least one modifier"},
           Case{ctrl("2"), chord(false, false, false, "!"), "Second shortcut contains an invalid key: !"},
           Case{ctrl("2"), chord(false, false, false, "d"), std::nullopt},
           Case{ctrl("K"), {}, "Shortcut is reserved for an app command"},
           Case{ctrl("k"), chord(false, false, false, "1"), "Shortcut is reserved for an app command"},
           Case{chord(false, false, true, "ARROWLEFT"), {}, "First shortcut contains an invalid key: ARROWLEFT"},
           Case{ctrl("C"), {}, std::nullopt},
       }) {
    // The list of others is empty, so name and conflict checks cannot supply the message.
    EXPECT_EQ(validateCopyProfile(withChords("p", c.first, c.second), {}), c.message) << c.first.serialize();
  }
}

TEST(CopyProfileValidation, ChordConflicts) {
  // Primary+K is reserved by the shortcut table, so these profiles use Primary+2.
  const CopyProfile a = withChords("A", ctrl("2"), chord(false, false, false, "1"));
  const CopyProfile b = withChords("B", ctrl("2"), chord(false, false, false, "2"));
  EXPECT_EQ(validateCopyProfile(a, {b}), std::nullopt);
  EXPECT_EQ(validateCopyProfile(b, {a}), std::nullopt);
  // Two-stroke profiles may share a first chord while their second keys differ. A profile with
  // that first chord alone cannot join them, as the first stroke would already complete it. Both A
  // and B clash here, and the earlier one in the list is named.
  EXPECT_EQ(validateCopyProfile(withChords("C", ctrl("2")), {a, b}), "First chord conflicts with profile: A");
  EXPECT_EQ(validateCopyProfile(withChords("D", ctrl("2"), chord(false, false, false, "1")), {a, b}),
            "Shortcut already used by profile: A");
  // A one-stroke profile blocks a two-stroke one on the same first chord.
  const CopyProfile one = withChords("One", ctrl("3"));
  EXPECT_EQ(validateCopyProfile(withChords("E", ctrl("3"), chord(false, false, false, "X")), {one}),
            "First chord conflicts with profile: One");
  EXPECT_EQ(validateCopyProfile(withChords("F", ctrl("3")), {one}), "Shortcut already used by profile: One");
  // The other profile's stored name is quoted untrimmed.
  const CopyProfile spaced = named("G", " Spaced ").copyWith({.shortcut1 = ctrl("4")});
  EXPECT_EQ(validateCopyProfile(withChords("H", ctrl("4")), {spaced}), "Shortcut already used by profile:  Spaced ");
}

TEST(CopyProfileDefaults, ExactlyOneDefault) {
  // An empty list is filled with the built-in profile, so a caller can count on a first element.
  // Otherwise the first flagged profile keeps the flag, and if none has it the first in the list
  // gets it.
  const auto alone = applyCopyProfileDefaults({});
  ASSERT_EQ(alone.size(), 1u);
  EXPECT_EQ(alone[0], builtinDefaultCopyProfile());

  auto a = named("a", "A").copyWith({.isDefault = true});
  auto b = named("b", "B").copyWith({.isDefault = true});
  auto both = applyCopyProfileDefaults({a, b});
  EXPECT_TRUE(both[0].isDefault);
  EXPECT_FALSE(both[1].isDefault);

  auto none = applyCopyProfileDefaults({named("a", "A"), named("b", "B")});
  EXPECT_TRUE(none[0].isDefault);
  EXPECT_FALSE(none[1].isDefault);

  auto second = applyCopyProfileDefaults({named("a", "A"), b});
  EXPECT_FALSE(second[0].isDefault);
  EXPECT_TRUE(second[1].isDefault);
}

TEST(CopyProfileRows, BuiltinRow) {
  const PlainMap row = builtinDefaultCopyProfile().toMap();
  // Empty or unset fields have no key here: the second shortcut, the custom texts around the verse
  // and the reference profile id. The separator is stored as a backslash and n, and the position
  // as its number.
  const PlainMap expected = {
      {"GUIDCopyProfile", "1e3c3ae22a0a4d39818456401501834b"},
      {"Name", "\"\xE2\x80\xA6\" (1:1)"},
      {"IsDefault", true},
      {"ShortcutKey1", "Primary+C"},
      {"IncludeVerse", true},
      {"SetVerseInQuotes", true},
      {"GroupConsecutiveVerses", true},
      {"ReplaceNewParagraphWith", " "},
      {"SeparateVersesWith", "\\n"},
      {"IncludeReference", true},
      {"CustomTextBeforeReference", "("},
      {"CustomTextAfterReference", ")"},
      {"GroupConsecutiveReferences", false},
      {"ReferencePosition", 2},
      {"CustomTextBetweenVerseAndReference", " "},
      {"GroupAllReferencesTogether", false},
  };
  EXPECT_EQ(row, expected);
  EXPECT_EQ(CopyProfile::fromMap(row), builtinDefaultCopyProfile());
}

TEST(CopyProfileRows, MissingKeysAndLenientValues) {
  // The values for missing keys are not those of the built-in profile: quotes are off and the
  // reference comes before the verse.
  const CopyProfile empty = CopyProfile::fromMap({});
  EXPECT_EQ(empty.id, "");
  EXPECT_TRUE(empty.includeVerse);
  EXPECT_TRUE(empty.includeReference);
  EXPECT_FALSE(empty.setVerseInQuotes);
  EXPECT_EQ(empty.separateVersesWith, u"\n");
  EXPECT_EQ(empty.referencePosition, ReferencePosition::beforeVerse);
  EXPECT_TRUE(empty.shortcut1.isEmpty());
  EXPECT_EQ(empty.referenceProfileId, std::nullopt);

  EXPECT_EQ(CopyProfile::fromMap({{"SeparateVersesWith", nullptr}}).separateVersesWith, u"");
  EXPECT_EQ(CopyProfile::fromMap({{"GUIDCopyProfile", 42}}).id, "42");

  struct Flag {
    PlainValue stored;
    bool value;
  };
  // Text counts as true for "yes" and "true" in any case shown here, but not for "on". A number is
  // true unless it is zero.
  for (const auto& f : {Flag{"Yes", true}, Flag{"on", false}, Flag{2, true}, Flag{0.0, false}, Flag{"TRUE", true}})
    EXPECT_EQ(CopyProfile::fromMap({{"IsDefault", f.stored}}).isDefault, f.value) << plainToText(f.stored);
  EXPECT_FALSE(CopyProfile::fromMap({{"IncludeVerse", "no"}}).includeVerse);

  struct Position {
    PlainValue stored;
    ReferencePosition value;
  };
  // Text is trimmed and parsed, and a fraction is cut off, so 2.9 gives 2 and afterVerse. Infinity
  // has no integer value, and casting it would be undefined behaviour in C++, so it has to end as
  // the fallback.
  for (const auto& p : {Position{"3", ReferencePosition::aboveVerse}, Position{7, ReferencePosition::beforeVerse},
                        Position{2.9, ReferencePosition::afterVerse}, Position{" 4 ", ReferencePosition::belowVerse},
                        Position{"x", ReferencePosition::beforeVerse},
                        Position{std::numeric_limits<double>::infinity(), ReferencePosition::beforeVerse}})
    EXPECT_EQ(CopyProfile::fromMap({{"ReferencePosition", p.stored}}).referencePosition, p.value)
        << plainToText(p.stored);

  const CopyProfile lower = CopyProfile::fromMap({{"ShortcutKey1", "ctrl+shift+k"}});
  EXPECT_EQ(lower.shortcut1, chord(true, true, false, "K"));
  EXPECT_EQ(lower.toMap().find("ShortcutKey1")->asText(), "Primary+Shift+K");
}

TEST(CopyProfileRows, EmptySeparatorReadsBackAsLineFeed) {
  // The empty separator is not written, and a missing key means a line feed, so this value cannot
  // survive a round trip through a row.
  const CopyProfile p = builtinDefaultCopyProfile().copyWith({.separateVersesWith = u""});
  const PlainMap row = p.toMap();
  EXPECT_FALSE(row.contains("SeparateVersesWith"));
  EXPECT_EQ(CopyProfile::fromMap(row).separateVersesWith, u"\n");
}

TEST(CopyGlueStorage, Escapes) {
  EXPECT_EQ(escapeCopyGlueForStorage(u""), "");
  EXPECT_EQ(escapeCopyGlueForStorage(u"a\\nb"), "a\\\\nb");
  EXPECT_EQ(escapeCopyGlueForStorage(u"a\nb\tc"), "a\\nb\\tc");
  // CRLF is one line break, not two, and a lone carriage return is stored as a line feed as well.
  EXPECT_EQ(escapeCopyGlueForStorage(u"a\r\nb\rc"), "a\\nb\\nc");
  EXPECT_EQ(escapeCopyGlueForStorage(u"  x  "), "  x  ");

  EXPECT_EQ(unescapeCopyGlue("\\s"), u" ");
  EXPECT_EQ(unescapeCopyGlue("\\#8212;"), u"\u2014");
  EXPECT_EQ(unescapeCopyGlue("x\\#128512;y"), u"x\U0001F600y");
  EXPECT_EQ(unescapeCopyGlue("\\q\\"), u"\\q\\");
  EXPECT_EQ(unescapeCopyGlue("\\#;\\#12"), u"\\#;\\#12");
  // Codes that name no character stay as written instead of failing the file.
  EXPECT_EQ(unescapeCopyGlue("\\#1114112;"), u"\\#1114112;");
  // 55296 is 0xD800, half of a surrogate pair and no character by itself.
  EXPECT_EQ(unescapeCopyGlue("\\#55296;"), u"\\#55296;");
  // This number does not fit into 64 bits, so the parser has to survive the overflow and leave the
  // text as written.
  EXPECT_EQ(unescapeCopyGlue("\\#99999999999999999999999;"), u"\\#99999999999999999999999;");
  EXPECT_EQ(resolveStoredGlue(nullptr), u"");
  const PlainValue number(5);
  EXPECT_EQ(resolveStoredGlue(&number), u"5");
}

TEST(CopyGlueStorage, EveryGlueTextSurvivesASaveAndAReload) {
  // The order of decoding matters. Two backslashes before #65; are stored as four, and each pair
  // must read back as one. A separate pass for numeric escapes would find \#65; among them and
  // turn it into the letter A.
  for (const std::u16string& text : {
           std::u16string(u"\\n"),          // a backslash and n, not a line feed
           std::u16string(u"\n"),
           std::u16string(u"\t|\t"),
           std::u16string(u"\\\\#65;"),     // escaped backslashes before a numeric escape
           std::u16string(u"\\#65;"),
           std::u16string(u"C:\\Users\\"),
           std::u16string(u"\\s and \\t"),
           std::u16string(u" \u00AB\u00A0"),
       }) {
    const CopyProfile p = builtinDefaultCopyProfile().copyWith({.customTextBeforeVerse = text});
    EXPECT_EQ(CopyProfile::fromMap(p.toMap()).customTextBeforeVerse, text);
  }
}

}  // namespace
}  // namespace lumenar
