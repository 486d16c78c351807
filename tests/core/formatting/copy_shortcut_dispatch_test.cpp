/*
 * Checks how a pressed key chord is resolved to a copy profile, first by lookupCopyShortcut over
 * the profile list and then, if the result is pending, by matchSecondStroke over the candidates it
 * returned. The lookup result is a variant of none, direct or pending, so each test asks for the
 * alternative it expects before reading it. Small builders make the chords and profiles, leaving
 * all other profile settings at the built-in default. The last test covers the texts shown for
 * shortcuts.
 */
#include "core/formatting/copy_profile/copy_shortcut_dispatch.h"

#include <gtest/gtest.h>

namespace lumenar {
namespace {

CopyShortcutChord chord(bool primary, bool shift, bool alt, std::string key) {
  return {primary, shift, alt, std::move(key)};
}
CopyShortcutChord ctrl(std::string key) { return chord(true, false, false, std::move(key)); }
CopyShortcutChord bare(std::string key) { return chord(false, false, false, std::move(key)); }

// Leaving out the second chord leaves it empty, which makes a one-stroke profile. The name doubles
// as the id, so tests can tell profiles apart by name.
CopyProfile profile(std::string name, CopyShortcutChord first, CopyShortcutChord second = {}) {
  return builtinDefaultCopyProfile().copyWith(
      {.id = name, .name = name, .shortcut1 = std::move(first), .shortcut2 = std::move(second)});
}

// The placeholder text makes a wrong alternative fail as a readable comparison instead of a null
// dereference.
std::string directName(const CopyShortcutLookup& lookup) {
  const auto* direct = std::get_if<CopyShortcutDirect>(&lookup);
  return direct ? direct->profile.name : "<not direct>";
}

TEST(CopyShortcutLookupTest, NoneForEmptyOrUnknownChords) {
  const std::vector<CopyProfile> profiles = {profile("A", ctrl("1"))};
  EXPECT_TRUE(std::holds_alternative<CopyShortcutNone>(lookupCopyShortcut(profiles, {})));
  EXPECT_TRUE(std::holds_alternative<CopyShortcutNone>(lookupCopyShortcut(profiles, ctrl("2"))));
  EXPECT_TRUE(std::holds_alternative<CopyShortcutNone>(lookupCopyShortcut({}, ctrl("1"))));
}

TEST(CopyShortcutLookupTest, LastOneStrokeProfileWinsAndBeatsTwoStrokes) {
  const std::vector<CopyProfile> oneStroke = {profile("A", ctrl("1")), profile("B", ctrl("1"))};
  EXPECT_EQ(directName(lookupCopyShortcut(oneStroke, ctrl("1"))), "B");
  // Keys compare without case.
  EXPECT_EQ(directName(lookupCopyShortcut({profile("Q", ctrl("Q"))}, ctrl("q"))), "Q");

  // A one-stroke match is final: the lookup does not wait for the second key of "Two".
  const std::vector<CopyProfile> mixed = {profile("Two", ctrl("1"), bare("C")), profile("One", ctrl("1"))};
  EXPECT_EQ(directName(lookupCopyShortcut(mixed, ctrl("1"))), "One");
}

TEST(CopyShortcutLookupTest, PendingThenSecondStroke) {
  const std::vector<CopyProfile> profiles = {profile("C-profile", ctrl("2"), bare("C")),
                                             profile("D-profile", ctrl("2"), bare("D")),
                                             profile("Other", ctrl("3"), bare("C"))};
  const auto lookup = lookupCopyShortcut(profiles, ctrl("2"));
  // The pointer looks into the variant, so the lookup result must stay in a named variable while
  // it is used.
  const auto* pending = std::get_if<CopyShortcutPending>(&lookup);
  ASSERT_NE(pending, nullptr);
  EXPECT_EQ(pending->firstChord, ctrl("2"));
  // "Other" also ends in C but starts with Ctrl+3, so only two profiles remain.
  ASSERT_EQ(pending->candidates.size(), 2u);
  EXPECT_EQ(pending->candidates[0].name, "C-profile");
  EXPECT_EQ(formatSecondStrokeOptions(pending->candidates), "C, D");

  EXPECT_EQ(matchSecondStroke(pending->candidates, bare("C"))->name, "C-profile");
  EXPECT_EQ(matchSecondStroke(pending->candidates, bare("d"))->name, "D-profile");
  EXPECT_EQ(matchSecondStroke(pending->candidates, bare("E")), std::nullopt);
  // Modifiers still held from the first stroke are accepted.
  EXPECT_EQ(matchSecondStroke(pending->candidates, ctrl("C"))->name, "C-profile");
  EXPECT_EQ(matchSecondStroke(pending->candidates, {}), std::nullopt);
}

TEST(CopyShortcutLookupTest, SecondChordWithModifiersNeedsExactlyThem) {
  // A bare second chord tolerates held modifiers, but one that names Shift matches neither plain C
  // nor Ctrl+C.
  const std::vector<CopyProfile> candidates = {profile("S", ctrl("2"), chord(false, true, false, "C"))};
  EXPECT_EQ(matchSecondStroke(candidates, chord(false, true, false, "C"))->name, "S");
  EXPECT_EQ(matchSecondStroke(candidates, bare("C")), std::nullopt);
  EXPECT_EQ(matchSecondStroke(candidates, ctrl("C")), std::nullopt);
}

TEST(CopyShortcutLookupTest, ProfilesWithoutFirstChordNeverTakePart) {
  // Ctrl+1 sits only in the second slot of "NoFirst", so pressing it finds nothing.
  const std::vector<CopyProfile> profiles = {profile("NoFirst", {}, ctrl("1")), profile("A", ctrl("5"))};
  EXPECT_EQ(profilesWithShortcuts(profiles).size(), 1u);
  EXPECT_TRUE(std::holds_alternative<CopyShortcutNone>(lookupCopyShortcut(profiles, ctrl("1"))));
}

TEST(CopyShortcutLabels, SecondStrokeOptionsAndMenuLabel) {
  const std::vector<CopyProfile> candidates = {profile("a", ctrl("2"), bare("C")), profile("b", ctrl("2"), ctrl("D")),
                                               profile("c", ctrl("2"), chord(false, true, false, "E"))};
  // The option list drops Ctrl from the second chord of "b" but keeps Shift for "c", joined
  // without a plus sign.
  EXPECT_EQ(formatSecondStrokeOptions(candidates), "C, D, ShiftE");

  // The escapes are the UTF-8 bytes of the right arrow. The space after them also ends the last
  // escape, which would otherwise take in the C as a hex digit.
  EXPECT_EQ(copyProfileShortcutMenuLabel(profile("x", ctrl("2"), bare("C"))), "Ctrl+2 \xE2\x86\x92 C");
  EXPECT_EQ(copyProfileShortcutMenuLabel(profile("y", chord(true, true, false, "C"))), "Ctrl+Shift+C");
  EXPECT_EQ(copyProfileShortcutMenuLabel(profile("z", {}, bare("C"))), "");
}

}  // namespace
}  // namespace lumenar
