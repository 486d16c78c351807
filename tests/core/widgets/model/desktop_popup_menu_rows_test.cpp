/*
 * Checks how a menu's entries become visible rows and how the keyboard moves among them.
 * desktopMenuRows flattens the entries, using one open flag per entry, into rows that hold an
 * entry index and, for a child, its index within the expander. The selection and stepping
 * functions take those rows together with the same entries, so both must come from the same state
 * of the menu. A step returns an index into the rows, not into the entries.
 */
#include "core/widgets/model/desktop_popup_menu_rows.h"

#include <gtest/gtest.h>

namespace lumenar {
namespace {

using Kind = DesktopMenuEntryKind;

DesktopMenuEntrySpec entry(Kind kind, std::string label, bool enabled = true) {
  DesktopMenuEntrySpec spec;
  spec.kind = kind;
  spec.label = std::move(label);
  spec.enabled = enabled;
  return spec;
}

// header, item, divider, disabled item, expander (2 children), checked item
std::vector<DesktopMenuEntrySpec> sampleMenu() {
  // The tests address these entries by position, so a change of order here changes the expected
  // indices below.
  std::vector<DesktopMenuEntrySpec> entries = {
      entry(Kind::header, "Editions"),   entry(Kind::item, "KJV"),
      entry(Kind::divider, ""),          entry(Kind::item, "Offline", false),
      entry(Kind::expander, "Styles"),   entry(Kind::checkedItem, "Automatic"),
  };
  // Index 4 is the expander "Styles".
  entries[4].children = {{"Plain", ""}, {"Quoted", "Ctrl+Q"}};
  return entries;
}

TEST(DesktopPopupMenuRowsTest, AnOpenExpanderShowsItsChildrenInPlace) {
  const auto entries = sampleMenu();
  EXPECT_EQ(desktopMenuRows(entries, {}).size(), 6u) << "every expander starts collapsed";
  // Flags go by entry index, and a missing flag means collapsed: five flags are enough for six
  // entries here, and the empty list above opens nothing. Opening entry 4 adds two rows after it
  // and moves entry 5 from row 5 to row 7.
  const auto rows = desktopMenuRows(entries, {false, false, false, false, true});
  ASSERT_EQ(rows.size(), 8u);
  EXPECT_EQ(rows[4], (DesktopMenuRow{4, std::nullopt}));
  EXPECT_EQ(rows[5], (DesktopMenuRow{4, 0}));
  EXPECT_EQ(rows[6], (DesktopMenuRow{4, 1}));
  EXPECT_EQ(rows[7], (DesktopMenuRow{5, std::nullopt}));
}

// Two menus have the same rows when labels, children and the number of entries agree. Marks and
// availability are left out of the comparison.
TEST(DesktopPopupMenuRowsTest, RowsChangedOnlyInTheirMarksStayTheSameRows) {
  const auto shown = sampleMenu();
  auto checked = shown;
  checked[5].checked = true;
  checked[1].enabled = false;
  EXPECT_TRUE(desktopMenuSameRows(shown, checked)) << "a check mark and a row's availability update in place";
  auto renamed = shown;
  renamed[1].label = "WEB";
  EXPECT_FALSE(desktopMenuSameRows(shown, renamed));
  auto moreChildren = shown;
  moreChildren[4].children.push_back({"Spaced", ""});
  EXPECT_FALSE(desktopMenuSameRows(shown, moreChildren));
  // The last entry is dropped, so a list that is merely the beginning of the other one does not
  // count as the same.
  EXPECT_FALSE(desktopMenuSameRows(shown, {shown.begin(), shown.end() - 1}));
}

TEST(DesktopPopupMenuRowsTest, OnlyChoosableRowsAreSelectable) {
  const auto entries = sampleMenu();
  const auto rows = desktopMenuRows(entries, {false, false, false, false, true});
  std::vector<bool> selectable;
  for (const DesktopMenuRow& row : rows) selectable.push_back(desktopMenuRowSelectable(entries, row));
  // header, item, divider, disabled, expander, child, child, checked
  EXPECT_EQ(selectable, (std::vector<bool>{false, true, false, false, true, true, true, true}));
  // Indices out of range are answered with false, so a row that has outlived its entries can still
  // be asked about.
  EXPECT_FALSE(desktopMenuRowSelectable(entries, {9, std::nullopt})) << "an entry that is not there";
  EXPECT_FALSE(desktopMenuRowSelectable(entries, {4, 2})) << "a child that is not there";
}

TEST(DesktopPopupMenuRowsTest, ArrowsSkipHeadersDividersAndDisabledItemsAndWrap) {
  const auto entries = sampleMenu();
  const auto rows = desktopMenuRows(entries, {false, false, false, false, true});
  struct Case {
    std::optional<std::size_t> from;
    int step;
    std::optional<std::size_t> expected;
  };
  // Selectable rows are 1, 4, 5, 6 and 7. From 1 a step down passes 2 and 3 and lands on 4; a step
  // up passes the header at 0 and wraps to 7. With nothing current, the search starts at the end
  // that the direction comes from.
  const Case cases[] = {
      {std::nullopt, 1, 1},  // Down with nothing current: the first item, not the header
      {std::nullopt, -1, 7},
      {1, 1, 4},             // past the divider and the disabled item
      {4, 1, 5},             // into the expander's children
      {7, 1, 1},             // wraps past the header
      {1, -1, 7},
      {4, -1, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(desktopMenuStep(entries, rows, c.from, c.step), c.expected)
        << "from " << (c.from ? std::to_string(*c.from) : "none") << " by " << c.step;
  }
  EXPECT_EQ(desktopMenuFirstSelectable(entries, rows), 1u);
  EXPECT_EQ(desktopMenuLastSelectable(entries, rows), 7u);

  const std::vector<DesktopMenuEntrySpec> headersOnly = {entry(Kind::header, "A"), entry(Kind::divider, "")};
  // With nothing to land on, the search gives up after going round instead of looping, and an
  // empty menu gives the same answer.
  EXPECT_EQ(desktopMenuStep(headersOnly, desktopMenuRows(headersOnly, {}), std::nullopt, 1), std::nullopt);
  EXPECT_EQ(desktopMenuStep({}, {}, std::nullopt, 1), std::nullopt);
}

}  // namespace
}  // namespace lumenar
