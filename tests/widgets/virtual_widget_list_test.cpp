// The kit's list of widget rows: only rows in view exist, Tab goes on past
// the last of them and scrolls, and the row that holds the focus stays while
// the wheel takes the view away.

#include "core/widgets/virtual_widget_list.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtkmm/button.h>

#include <string>

#include "widgets/harness/input_events.h"
#include "widgets/harness/widget_harness.h"

namespace lumenar {
namespace {

class VirtualWidgetListTest : public ::testing::Test {
 protected:
  void SetUp() override { LUMENAR_REQUIRE_GTK(); }

  // Row i is a button named "row-<i>", 40 pixels high.
  static Gtk::Widget& buttonRow(std::size_t i) {
    // Managed, so the list that takes the row in also owns it; the test keeps no row alive.
    auto* button = Gtk::make_managed<Gtk::Button>("Row " + std::to_string(i));
    button->set_name("row-" + std::to_string(i));
    // 40 is a minimum, which the button's own needs may exceed; -1 leaves the width to the layout.
    button->set_size_request(-1, 40);
    return *button;
  }

  static std::string focusedName(testing::TestWindow& window) {
    Gtk::Widget* focus = window.window().get_focus();
    return focus != nullptr ? focus->get_name() : "";
  }
};

TEST_F(VirtualWidgetListTest, TabScrollsPastTheRowsInViewAndTheFocusedRowStays) {
  VirtualWidgetList list;
  std::size_t made = 0;
  // Counts calls of the builder, so a row thrown away and built again counts twice.
  list.setRows(1000, [&made](std::size_t i) -> Gtk::Widget& {
    ++made;
    return buttonRow(i);
  });
  testing::TestWindow window(list, 400, 400);
  window.show();
  window.activate();
  // Ten rows of 40 fill the 400 pixels; the rest of the bound leaves room for a few spare rows
  // beyond the edge.
  EXPECT_LT(list.builtRowCount(), 16u);
  EXPECT_GE(list.viewportHeight(), 390);

  list.builtRow(0)->grab_focus();
  testing::Keyboard keys(window);
  // From row 0, the tenth Tab already needs row 10, which lies below the first view.
  for (int i = 0; i < 30; ++i) keys.tap(GDK_KEY_Tab);
  window.nextFrame();
  EXPECT_EQ(focusedName(window), "row-30") << "Tab went on row by row past the first view";
  EXPECT_GT(list.scrollOffset(), 0);
  // The pointer is kept to show later that this is the same widget and not a rebuilt one.
  Gtk::Widget* focused = list.builtRow(30);
  ASSERT_NE(focused, nullptr);
  Gtk::Allocation shown = focused->get_allocation();
  EXPECT_GE(shown.get_y(), 0);
  EXPECT_LE(shown.get_y() + shown.get_height(), list.viewportHeight() + 1) << "the focused row is in view";
  // Reaching row 30 takes 31 rows and some spares; rebuilding the view at each Tab would pass 60.
  EXPECT_LT(made, 60u);

  list.jumpTo(list.maxScrollOffset());
  window.nextFrame();
  EXPECT_NE(list.builtRow(999), nullptr);
  EXPECT_EQ(list.builtRow(30), focused) << "the focused row is kept while it is out of view";
  EXPECT_EQ(focusedName(window), "row-30");
  // Slightly above the first bound, since row 30 is held besides the rows at the end.
  EXPECT_LT(list.builtRowCount(), 18u);
  keys.tap(GDK_KEY_Tab, GDK_SHIFT_MASK);
  window.nextFrame();
  EXPECT_EQ(focusedName(window), "row-29") << "Shift+Tab goes back from the kept row";
}

TEST_F(VirtualWidgetListTest, AShortListIsAsHighAsItsRows) {
  VirtualWidgetList list;
  list.setRows(3, [](std::size_t i) -> Gtk::Widget& { return buttonRow(i); });
  // Without this the list would be stretched to the window's 400 pixels and its own height would
  // not show.
  list.set_valign(Gtk::ALIGN_START);
  testing::TestWindow window(list, 400, 400);
  window.show();
  window.nextFrame();
  window.nextFrame();
  EXPECT_EQ(list.builtRowCount(), 3u);
  // Measured against a real row, as a theme may make buttons higher than 40.
  EXPECT_EQ(list.get_allocated_height(), 3 * list.builtRow(0)->get_allocated_height());
}

}  // namespace
}  // namespace lumenar
