/*
 * Checks the built-in shortcut table and the helpers that turn chords into labels and tell whether
 * the primary modifier is down. The table is indexed by id, each row may carry a default chord,
 * and the labels of the reserved rows are made with the same formatter that is tested by itself
 * further down.
 */
#include "core/shortcuts/app_shortcuts.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/shortcuts/primary_modifier.h"
#include "core/shortcuts/shortcut_labels.h"

namespace lumenar {
namespace {

TEST(AppShortcutTable, OneRowPerIdInOrder) {
  const auto table = appShortcutTable();
  ASSERT_EQ(table.size(), 27u);
  // Each id's numeric value equals its row position, so a new id must be added at the same place
  // in the enum and in the table.
  for (std::size_t i = 0; i < table.size(); ++i) EXPECT_EQ(static_cast<std::size_t>(table[i].id), i);
  EXPECT_EQ(table.front().id, AppShortcutId::workspaceNewSearch);
  EXPECT_EQ(table.back().id, AppShortcutId::copyChordCancel);
  EXPECT_EQ(table.back().group, AppShortcutGroup::copy);
}

TEST(AppShortcutTable, ReservedRows) {
  std::vector<std::string> reserved;
  for (const auto& row : appShortcutTable()) {
    if (!row.reservesCopyChord) continue;
    // A reserved row must have a default chord, and the line after this one dereferences it.
    ASSERT_TRUE(row.defaultChord.has_value());
    const auto& c = *row.defaultChord;
    reserved.push_back(formatPrimaryShortcut(c.key, {c.primary, c.shift, c.alt}));
  }
  // Labels come in table order, so moving a reserved row changes this list. The two Alt+ARROW rows
  // show that a reserved chord need not use the primary modifier.
  EXPECT_EQ(reserved, (std::vector<std::string>{"Ctrl+T", "Ctrl+N", "Ctrl+W", "Ctrl+TAB", "Ctrl+Shift+TAB",
                                                "Ctrl+PAGEDOWN", "Ctrl+PAGEUP", "Ctrl+K", "Ctrl+Shift+K", "Ctrl+F",
                                                "Ctrl+ENTER", "Alt+ARROWLEFT", "Alt+ARROWRIGHT", "Ctrl+A",
                                                "Ctrl+SPACE"}));
}

TEST(AppShortcutTable, BuiltInShortcut) {
  const auto& guide = builtInShortcut(AppShortcutId::userGuide);
  ASSERT_TRUE(guide.defaultChord.has_value());
  // The flags are primary, shift and alt, so F1 stands alone without modifiers.
  EXPECT_EQ(*guide.defaultChord, (AppShortcutChord{false, false, false, "F1"}));
  EXPECT_FALSE(guide.reservesCopyChord);
  const auto& copy = builtInShortcut(AppShortcutId::resultsCopyDefault);
  EXPECT_EQ(*copy.defaultChord, (AppShortcutChord{true, false, false, "C"}));
  // Ctrl+C is the copy command's own default and is not marked as reserved.
  EXPECT_FALSE(copy.reservesCopyChord);
  // A row may lack a default chord, so callers have to test for one before reading it.
  EXPECT_FALSE(builtInShortcut(AppShortcutId::resultsMove).defaultChord.has_value());
  EXPECT_EQ(appShortcutIdName(AppShortcutId::searchHistoryBack), "searchHistoryBack");
  try {
    // 99 lies beyond the 27 rows. The lookup throws instead of returning a wrong row, and the
    // message carries the number because no name exists for it.
    builtInShortcut(static_cast<AppShortcutId>(99));
    FAIL() << "expected a state error";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "Missing shortcut spec for AppShortcutId.99");
  }
}

TEST(ShortcutLabels, FormatPrimaryShortcut) {
  // An empty key gives an empty label, not a dangling "Ctrl+", even though the primary modifier is
  // on by default.
  EXPECT_EQ(formatPrimaryShortcut(""), "");
  EXPECT_EQ(formatPrimaryShortcut("N"), "Ctrl+N");
  EXPECT_EQ(formatPrimaryShortcut("X", {.primary = false, .shift = true}), "Shift+X");
  // Modifiers are written in the fixed order Ctrl, Shift, Alt, with the key last.
  EXPECT_EQ(formatPrimaryShortcut("F5", {.primary = true, .shift = true, .alt = true}), "Ctrl+Shift+Alt+F5");
  EXPECT_EQ(primaryModifierLabel, "Ctrl");
}

// Either Control key is enough, whatever else is held. Meta does not count, not even with both of
// its keys down.
TEST(PrimaryModifier, OnlyControlCounts) {
  EXPECT_TRUE(primaryModifierIsPressed({LogicalKey::controlLeft}));
  EXPECT_TRUE(primaryModifierIsPressed({LogicalKey::shiftLeft, LogicalKey::controlRight}));
  EXPECT_FALSE(primaryModifierIsPressed({LogicalKey::metaLeft, LogicalKey::metaRight}));
  EXPECT_FALSE(primaryModifierIsPressed({LogicalKey::altLeft}));
  EXPECT_FALSE(primaryModifierIsPressed({}));
}

}  // namespace
}  // namespace lumenar
