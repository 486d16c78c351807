// The virtual list over 50,000 rows: only the rows in view are laid out,
// their heights are kept, and the (index, offset, height) records follow the
// wheel, the scroll bar, the keys and jumps.

#include <gdk/gdkkeysyms.h>
#include <gtkmm/adjustment.h>
#include <gtest/gtest.h>
#include <gtkmm/label.h>
#include <gtkmm/scrollbar.h>
#include <pangomm/layout.h>

#include <memory>
#include <set>
#include <string>

#include "core/widgets/virtual_list.h"
#include "widgets/harness/input_events.h"
#include "widgets/harness/scroll_events.h"
#include "widgets/harness/widget_harness.h"

namespace lumenar {
namespace {

using testing::find;

constexpr std::size_t kRows = 50000;
// The height asked of the window. The list's own viewport is read from the list, as it may be
// smaller.
constexpr int kViewport = 400;

// 24, 32 or 40 pixels in turn.
double heightOf(std::size_t index) { return 24.0 + 8.0 * static_cast<double>(index % 3); }

// Rows of one Pango line each, counted as they are made and as they go.
class CountedRows : public VirtualListDelegate {
 public:
  // Each row adds itself to the owner's alive count when built and takes itself off when
  // destroyed, so the count shows which layouts the list still holds. The owner must outlive its
  // rows.
  class Row : public VirtualListRowLayout {
   public:
    Row(CountedRows& owner, std::size_t index, Glib::RefPtr<Pango::Layout> text)
        : owner_(owner), index_(index), text_(std::move(text)) {
      ++owner_.alive;
    }
    ~Row() override { --owner_.alive; }
    double height() const override { return heightOf(index_); }
    void draw(const Cairo::RefPtr<Cairo::Context>& cr, const VirtualListRowState&) const override {
      cr->move_to(4, 2);
      text_->show_in_cairo_context(cr);
    }

   private:
    CountedRows& owner_;
    std::size_t index_;
    Glib::RefPtr<Pango::Layout> text_;
  };

  // Counts every request, repeated ones included. Comparing made with alive tells a row laid out
  // again from one that was kept.
  std::unique_ptr<VirtualListRowLayout> layOutRow(std::size_t index, int width, Gtk::Widget& list) override {
    ++made;
    lastWidth = width;
    auto text = Pango::Layout::create(list.get_pango_context());
    text->set_text("Row " + std::to_string(index));
    return std::make_unique<Row>(*this, index, text);
  }

  int made = 0;
  int alive = 0;
  int lastWidth = 0;
};

class KitVirtualListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LUMENAR_REQUIRE_GTK();
    list_ = Gtk::make_managed<VirtualList>(rows_);
    list_->setRowCount(kRows);
    window_.emplace(*list_, 600, kViewport);
    window_->show();
  }
  void TearDown() override { window_.reset(); }

  // Contiguous records that cover the viewport, each laid out once and alive.
  void expectRowsInView() {
    // An empty list ends the helper here, because back() below needs at least one record.
    const auto& laidOut = list_->laidOutRows();
    ASSERT_FALSE(laidOut.empty());
    const double top = list_->scrollOffset();
    const double bottom = top + list_->viewportHeight();
    for (std::size_t k = 0; k < laidOut.size(); ++k) {
      EXPECT_EQ(laidOut[k].height, heightOf(laidOut[k].index));
      // Both comparisons are strict: a row that only touches the edge of the viewport is not in
      // view and must have no record.
      EXPECT_GT(laidOut[k].offset + laidOut[k].height, top);
      EXPECT_LT(laidOut[k].offset, bottom);
      if (k > 0) {
        EXPECT_EQ(laidOut[k].index, laidOut[k - 1].index + 1);
        // Each offset must be the sum of the row before it, for instance 0, 24, 56 and 96 for the
        // first four rows.
        EXPECT_DOUBLE_EQ(laidOut[k].offset, laidOut[k - 1].offset + laidOut[k - 1].height);
      }
    }
    // The rows reach the bottom edge, unless the list itself ends sooner.
    EXPECT_TRUE(laidOut.back().offset + laidOut.back().height >= bottom || laidOut.back().index + 1 == kRows);
    EXPECT_EQ(rows_.alive, static_cast<int>(laidOut.size())) << "layouts of rows out of view are let go";
  }

  // Declared first and so destroyed last: rows still held by the list write to its alive count as
  // they go.
  CountedRows rows_;
  VirtualList* list_ = nullptr;
  // Optional, so that the window is built in SetUp, after the GTK check, and taken down in
  // TearDown while rows_ still exists.
  std::optional<testing::TestWindow> window_;
};

TEST_F(KitVirtualListTest, OnlyTheRowsInViewAreLaidOut) {
  ASSERT_TRUE(list_->hasScrollPosition());
  EXPECT_GT(list_->viewportHeight(), kViewport / 2);
  expectRowsInView();
  const std::size_t inView = list_->laidOutRows().size();
  // 400 / 24 rounds up to 17, and one more row can be cut by the top edge. With the real mix a
  // full 400 pixels takes 13 rows from the top: twelve fill 384 and the next starts there.
  EXPECT_LE(inView, 18u) << "rows of 24 pixels at the least fill 400 with 17";
  EXPECT_LE(rows_.made, static_cast<int>(2 * inView)) << "a first layout and, at most, the one for the final width";
  EXPECT_EQ(list_->laidOutRows().front(), (VirtualListRow{0, 0, 24}));
  // Only rows that were laid out count as measured; the others still have estimated heights.
  EXPECT_EQ(list_->extents().measuredCount(), inView);

  // A small scroll lays out only the rows that come into view.
  const int before = rows_.made;
  // Ten pixels are less than the lowest row, so at most one new row can enter at the bottom. The
  // limit of one also shows that rows staying in view are not laid out again.
  list_->scrollBy(10);
  EXPECT_EQ(list_->scrollOffset(), 10);
  EXPECT_LE(rows_.made - before, 1);
  expectRowsInView();
}

TEST_F(KitVirtualListTest, RecordsFollowAJumpAndKeptHeightsKeepOffsets) {
  // The row that the estimates put at the offset shows at the top; the
  // offset itself then follows the heights measured around it.
  const std::size_t target = *list_->extents().indexAt(700000);
  // The target has to be read before the jump, because measuring rows on arrival can change which
  // row lies at 700000.
  list_->jumpTo(700000);
  expectRowsInView();
  EXPECT_EQ(list_->laidOutRows().front().index, target);
  // At 32 pixels on average, over 20,000 rows lie above this offset. Fewer than 60 measured
  // heights show that the jump passes over them.
  EXPECT_LT(list_->extents().measuredCount(), 60u);
  EXPECT_TRUE(list_->extents().measured(0)) << "the rows seen at the top keep their heights";

  const std::size_t first = list_->laidOutRows().front().index;
  // indexAtY counts from the top of the viewport, so the scroll offset is taken off. The result is
  // zero or negative when the first row is cut by the top edge.
  EXPECT_EQ(list_->indexAtY(list_->laidOutRows().front().offset - list_->scrollOffset()), first);
  const double above = list_->laidOutRows().front().offset - list_->scrollOffset() - 1;
  // A row does exist one pixel higher, as the list is far from its start. It has no layout, and
  // that is why nothing is hit.
  EXPECT_EQ(list_->indexAtY(above), std::nullopt) << "only laid-out rows can be hit";

  list_->jumpTo(0);
  EXPECT_EQ(list_->laidOutRows().front(), (VirtualListRow{0, 0, 24}));
  expectRowsInView();

  EXPECT_TRUE(list_->scrollForKey(GDK_KEY_End));
  const VirtualListRow last = list_->laidOutRows().back();
  EXPECT_EQ(last.index, kRows - 1);
  // Measuring the last rows can change the total height, so the end must hold for the measured
  // heights: the last row's bottom meets the bottom of the viewport.
  EXPECT_DOUBLE_EQ(last.offset + last.height, list_->scrollOffset() + list_->viewportHeight());
  EXPECT_DOUBLE_EQ(list_->scrollOffset(), list_->maxScrollOffset());
  expectRowsInView();
  EXPECT_TRUE(list_->scrollForKey(GDK_KEY_Home));
  EXPECT_EQ(list_->scrollOffset(), 0);
  // The result tells whether the key was used; a letter is not a scroll key.
  EXPECT_FALSE(list_->scrollForKey(GDK_KEY_a));
}

TEST_F(KitVirtualListTest, TheWheelAndTheScrollBarScrollIt) {
  int scrolled = 0;
  list_->signalScrolled().connect([&scrolled] { ++scrolled; });
  testing::scrollAt(list_->rowsArea(), 50, 50, GDK_SCROLL_DOWN);
  EXPECT_GT(list_->scrollOffset(), 0);
  // One turn of the wheel must report one scroll, not one for each inner update.
  EXPECT_EQ(scrolled, 1);
  expectRowsInView();
  testing::scrollAt(list_->rowsArea(), 50, 50, GDK_SCROLL_UP);
  EXPECT_EQ(list_->scrollOffset(), 0);

  auto& bar = find<Gtk::Scrollbar>(*window_, "virtual-list-vscrollbar");
  EXPECT_TRUE(bar.get_visible());
  EXPECT_NEAR(bar.get_adjustment()->get_upper(), list_->extents().totalExtent(), 0.5);
  // Read before the bar moves, for the same reason as with a jump: new heights can shift the
  // estimates.
  const std::size_t target = *list_->extents().indexAt(123456);
  bar.get_adjustment()->set_value(123456);
  EXPECT_EQ(list_->laidOutRows().front().index, target);
  // Compared with the list's offset and not with 123456, since the list may correct its offset
  // once the rows there are measured, and the bar has to take the corrected value.
  EXPECT_EQ(bar.get_adjustment()->get_value(), list_->scrollOffset());
  expectRowsInView();
  list_->scrollByPages(1);
  EXPECT_NEAR(bar.get_adjustment()->get_value(), list_->scrollOffset(), 0.001) << "the bar follows the list";
}

TEST_F(KitVirtualListTest, OneHorizontalOffsetMovesTheHeaderAndTheRows) {
  auto* header = Gtk::make_managed<Gtk::Label>("Header");
  header->set_name("header");
  header->set_xalign(0);
  list_->setHeader(*header);
  // Wider than the 600-pixel window, so there is something to scroll sideways.
  list_->setContentWidth(2000);
  window_->nextFrame();
  EXPECT_EQ(rows_.lastWidth, 2000) << "rows are laid out as wide as the content";
  int x0 = 0;
  int y0 = 0;
  // The header's starting place is measured rather than taken as 0, and only the difference is
  // checked later.
  header->translate_coordinates(*list_, 0, 0, x0, y0);

  testing::scrollAt(list_->rowsArea(), 50, 50, GDK_SCROLL_DOWN, GDK_SHIFT_MASK);
  EXPECT_GT(list_->horizontalOffset(), 0) << "Shift with the wheel scrolls sideways";
  // Sets an absolute offset, so the distance the wheel just moved does not matter for the 300
  // pixels expected below.
  list_->setHorizontalOffset(300);
  window_->nextFrame();
  int x1 = 0;
  int y1 = 0;
  header->translate_coordinates(*list_, 0, 0, x1, y1);
  EXPECT_EQ(x1, x0 - 300);
  list_->setHorizontalOffset(1e6);
  // A value far too large stops where the content's right edge meets that of the rows area: with
  // an area 580 wide, at 1420.
  EXPECT_EQ(list_->horizontalOffset(), 2000 - list_->rowsArea().get_allocated_width());
}

// Three rows take the vertical bar away: they are laid out in the layout
// pass that gives them the bar's room, once, at that width.
TEST_F(KitVirtualListTest, ANewListStartsAtTheTopWithNoHeightsKept) {
  list_->jumpTo(5000);
  // The width while the bar is still shown. It and the count are taken after the jump, so the rows
  // laid out there are not counted below.
  const int narrow = list_->rowsWidth();
  const int made = rows_.made;
  // The three rows are 24 + 32 + 40 = 96 pixels high and fit the viewport, so no bar is needed.
  // The offset is reset at once, but the rows wait for the layout pass.
  list_->setRowCount(3);
  EXPECT_EQ(list_->scrollOffset(), 0);
  ASSERT_TRUE(testing::pumpUntil([this] { return list_->laidOutRows().size() == 3u; }));
  EXPECT_GT(list_->rowsWidth(), narrow);
  EXPECT_EQ(rows_.made, made + 3) << "laid out once, not first at the width beside the bar";
  EXPECT_EQ(rows_.lastWidth, list_->rowsWidth());
  EXPECT_EQ(list_->maxScrollOffset(), 0);
  list_->setRowCount(0);
  // No pumping here: emptying the list must drop its records and layouts at once.
  EXPECT_TRUE(list_->laidOutRows().empty());
  EXPECT_EQ(rows_.alive, 0);
}

}  // namespace
}  // namespace lumenar
