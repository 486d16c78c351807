// scrollIntoView on laid-out scrolled windows: the widget ends where the
// alignment puts it, through an eased scroll of several frames (or at once
// with GTK's animations off), in each scrolled window around it, and a
// scroll the person makes meanwhile wins. scrollWindowTo goes to an offset
// the same way, tells where it goes and stops where it stands.

#include <gtest/gtest.h>
#include <gtkmm/adjustment.h>
#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/widgets/scroll_into_view.h"
#include "widgets/harness/scroll_events.h"
#include "widgets/harness/widget_harness.h"

namespace lumenar {
namespace {

constexpr int kRowHeight = 40;
constexpr int kRows = 40;

// A scrolled column of rows 40 high, row `named` named "wanted".
Gtk::ScrolledWindow& scrolledRows(int height) {
  auto& scroller = *Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller.set_size_request(300, height);
  auto& column = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  for (int i = 0; i < kRows; ++i) {
    auto& row = *Gtk::make_managed<Gtk::Label>("Row " + std::to_string(i));
    row.set_size_request(-1, kRowHeight);
    if (i == 20) row.set_name("wanted");
    column.pack_start(row, Gtk::PACK_SHRINK);
  }
  scroller.add(column);
  return scroller;
}

// Where the widget's top stands in the scrolled window's viewport.
int topInViewport(Gtk::Widget& widget, Gtk::ScrolledWindow& scroller) {
  int x = 0;
  int y = 0;
  widget.translate_coordinates(*scroller.get_child(), 0, 0, x, y);
  return y;
}

bool settledAt(Gtk::ScrolledWindow& scroller, double value) {
  return std::abs(scroller.get_vadjustment()->get_value() - value) < 0.01;
}

class ScrollIntoViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LUMENAR_REQUIRE_GTK();
    g_object_set(gtk_settings_get_default(), "gtk-enable-animations", TRUE, nullptr);
  }
  void TearDown() override {
    if (testing::gtkAvailable()) g_object_set(gtk_settings_get_default(), "gtk-enable-animations", FALSE, nullptr);
  }
};

TEST_F(ScrollIntoViewTest, EasesTheWidgetToThreeTenthsOfTheViewport) {
  Gtk::ScrolledWindow& scroller = scrolledRows(400);
  testing::TestWindow window(scroller, 300, 400);
  window.show();
  Gtk::Widget& wanted = testing::find(window, "wanted");
  Glib::RefPtr<Gtk::Adjustment> adjustment = scroller.get_vadjustment();
  std::vector<double> values;
  adjustment->signal_value_changed().connect([&] { values.push_back(adjustment->get_value()); });

  scrollIntoView(wanted, 0.3, 200);
  // The row's top (800 in the content) at 120 of the 400-high viewport.
  ASSERT_TRUE(testing::pumpUntil([&] { return settledAt(scroller, 680); }));
  window.nextFrame();
  EXPECT_EQ(topInViewport(wanted, scroller), 120);
  ASSERT_GE(values.size(), 3u) << "a scroll over several frames, not a jump";
  for (std::size_t i = 1; i < values.size(); ++i) EXPECT_GT(values[i], values[i - 1]);
  EXPECT_NEAR(values.back(), 680, 0.01);
}

TEST_F(ScrollIntoViewTest, JumpsWhenAnimationsAreOff) {
  g_object_set(gtk_settings_get_default(), "gtk-enable-animations", FALSE, nullptr);
  Gtk::ScrolledWindow& scroller = scrolledRows(400);
  testing::TestWindow window(scroller, 300, 400);
  window.show();
  scrollIntoView(testing::find(window, "wanted"), 0.3, 200);
  EXPECT_NEAR(scroller.get_vadjustment()->get_value(), 680, 0.01) << "at once";
}

TEST_F(ScrollIntoViewTest, ScrollsEachScrolledWindowAroundTheWidget) {
  // The inner area, 200 high, stands below 600 pixels of other content in
  // an outer area 300 high.
  auto& outer = *Gtk::make_managed<Gtk::ScrolledWindow>();
  outer.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  auto& column = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  auto& above = *Gtk::make_managed<Gtk::Label>("Above");
  above.set_size_request(-1, 600);
  column.pack_start(above, Gtk::PACK_SHRINK);
  Gtk::ScrolledWindow& inner = scrolledRows(200);
  column.pack_start(inner, Gtk::PACK_SHRINK);
  auto& below = *Gtk::make_managed<Gtk::Label>("Below");
  below.set_size_request(-1, 600);
  column.pack_start(below, Gtk::PACK_SHRINK);
  outer.add(column);
  testing::TestWindow window(outer, 300, 300);
  window.show();

  scrollIntoView(testing::find(window, "wanted"), 0.3, 200);
  // Inside: the row's top at 60 of 200. Outside: the inner area (600 in the
  // content) at 90 of 300.
  ASSERT_TRUE(testing::pumpUntil([&] { return settledAt(inner, 740) && settledAt(outer, 510); }));
  window.nextFrame();
  EXPECT_EQ(topInViewport(testing::find(window, "wanted"), inner), 60);
  EXPECT_EQ(topInViewport(inner, outer), 90);
}

TEST_F(ScrollIntoViewTest, AWindowScrolledToAnOffsetTellsWhereItGoesAndStopsWhereItStands) {
  Gtk::ScrolledWindow& scroller = scrolledRows(400);
  testing::TestWindow window(scroller, 300, 400);
  window.show();
  Glib::RefPtr<Gtk::Adjustment> adjustment = scroller.get_vadjustment();

  // 40 rows of 40 in 400 pixels: offsets end at 1200.
  scrollWindowTo(scroller, 5000, 200);
  EXPECT_EQ(runningScrollTarget(scroller), 1200);
  ASSERT_TRUE(testing::pumpUntil([&] { return settledAt(scroller, 1200); }));
  window.nextFrame();
  EXPECT_EQ(runningScrollTarget(scroller), std::nullopt) << "done";

  scrollWindowTo(scroller, 300, 60000);
  ASSERT_TRUE(testing::pumpUntil([&] { return adjustment->get_value() < 1200; }));
  stopScrolling(scroller);
  const double stopped = adjustment->get_value();
  EXPECT_EQ(runningScrollTarget(scroller), std::nullopt);
  for (int frame = 0; frame < 5; ++frame) window.nextFrame();
  EXPECT_EQ(adjustment->get_value(), stopped) << "it stays where it stood";
}

TEST_F(ScrollIntoViewTest, TheWheelMeanwhileEndsTheScroll) {
  Gtk::ScrolledWindow& scroller = scrolledRows(400);
  testing::TestWindow window(scroller, 300, 400);
  window.show();
  Glib::RefPtr<Gtk::Adjustment> adjustment = scroller.get_vadjustment();
  // A long scroll, so that the wheel comes while it runs.
  scrollIntoView(testing::find(window, "wanted"), 0.3, 60000);
  ASSERT_TRUE(testing::pumpUntil([&] { return adjustment->get_value() > 0; }));
  testing::scrollAt(scroller, 150, 200, GDK_SCROLL_UP);
  ASSERT_TRUE(testing::pumpUntil([&] { return adjustment->get_value() == 0; })) << "the wheel took it back up";
  for (int frame = 0; frame < 5; ++frame) window.nextFrame();
  EXPECT_EQ(adjustment->get_value(), 0) << "the scroll did not resume";
}

}  // namespace
}  // namespace lumenar
