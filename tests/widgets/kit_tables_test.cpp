// Tables and their toolbar as a person uses them: striped rows that the
// pointer and the keyboard highlight, sortable headers, the empty state, rows
// made as they come into view, and the New/Modify/Duplicate/Delete buttons.

#include <gdk/gdkkeysyms.h>
#include <gtkmm/adjustment.h>
#include <gtest/gtest.h>
#include <gtkmm/box.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>

#include <optional>
#include <string>
#include <vector>

#include "core/theme/app_theme_stylesheet.h"
#include "core/theme/model/app_theme.h"
#include "core/widgets/desktop_crud_toolbar.h"
#include "core/widgets/desktop_table.h"
#include "core/widgets/model/desktop_table_colors.h"
#include "widgets/harness/input_events.h"
#include "widgets/harness/widget_harness.h"

namespace lumenar {
namespace {

using testing::find;
using testing::findAllByName;
using testing::Rgb;

// Puts real table rows, headers and toolbars into a test window, sends them pointer and key input,
// and checks the callbacks, the geometry and the pixels drawn. The fixture applies a light theme's
// stylesheet before each test, and the expected colours come from that same theme, so the drawn
// fills and the scheme can be compared directly. makeTable() supplies a table with two sortable
// columns and a fixed one, and plainRow() supplies the rows, either packed into a box or made on
// demand by the table. After a change that shows on screen the tests run a frame before they read
// pixels or allocations.
enum class Column { name, language };

// Carries over the three colour channels only, so that a theme colour can be compared with a pixel
// read from the window.
Rgb rgbOf(Color color) { return {color.red(), color.green(), color.blue()}; }

class KitTablesTest : public ::testing::Test {
 protected:
  // The GTK check comes before the stylesheet is made, which is why stylesheet_ is an optional and
  // not a plain member.
  void SetUp() override {
    LUMENAR_REQUIRE_GTK();
    stylesheet_.emplace();
    stylesheet_->apply(theme_);
  }
  // Resetting an empty optional does nothing, so this also holds when SetUp() ended before making
  // the stylesheet.
  void TearDown() override { stylesheet_.reset(); }

  // The colour a widget shows a few pixels in from its left edge.
  Rgb fillOf(Gtk::Widget& widget) { return testing::pixelOf(widget, 3, widget.get_allocated_height() / 2); }

  // The table starts sorted by name, ascending. "Actions" has no sort key, which makes it the
  // unsortable column. The two flex columns share what its 48 pixels leave: of 600 pixels, 552
  // remain, split 3 to 1 into 414 and 138.
  DesktopSortTable<Column>& makeTable() {
    auto* table = Gtk::make_managed<DesktopSortTable<Column>>(
        std::vector<DesktopTableColumn<Column>>{{.label = "Name", .flex = 3, .sortKey = Column::name},
                                                {.label = "Language", .flex = 1, .sortKey = Column::language},
                                                {.label = "Actions", .width = 48, .icon = "emblem-system-symbolic"}},
        Column::name, true);
    // The table is managed, so the test has to put it into a container, which then owns it.
    return *table;
  }

  // Static, so that the row builders can call it from lambdas that capture nothing. The result is
  // a DesktopStripedTableRow behind a Gtk::Widget reference, which is what makes the static_casts
  // in the tests valid.
  static Gtk::Widget& plainRow(int index, bool selected = false, DesktopRowActions actions = {}) {
    auto* label = Gtk::make_managed<Gtk::Label>("Row " + std::to_string(index));
    label->set_size_request(-1, 32);
    // Centred text keeps the left edge clear, where fillOf() reads its pixel; a letter there would
    // give the text's colour instead of the fill.
    label->set_xalign(0.5);
    return *Gtk::make_managed<DesktopStripedTableRow>(index, *label, selected, std::move(actions));
  }

  // Must stay declared before scheme_, which refers into it: members are initialized in the order
  // of their declaration.
  const ThemeData theme_ = AppTheme::themeData(ThemeSpec{}, Brightness::light);
  const ColorScheme& scheme_ = theme_.colorScheme;
  std::optional<AppThemeStylesheet> stylesheet_;
};

TEST_F(KitTablesTest, RowsAreStripedAndTheHoveredRowIsTintedOverItsOwnFill) {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  std::vector<DesktopStripedTableRow*> rows;
  for (int i = 0; i < 4; ++i) {
    // Row 3 is the selected one. It is odd as well, so its fill has to differ from the plain
    // stripe of row 1 by the selection alone.
    auto& row = static_cast<DesktopStripedTableRow&>(plainRow(i, i == 3, {.onTap = [] {}}));
    rows.push_back(&row);
    box->pack_start(row, Gtk::PACK_SHRINK);
  }
  testing::TestWindow window(*box, 400, 300);
  window.show();
  EXPECT_EQ(fillOf(*rows[0]), rgbOf(scheme_.surface));
  EXPECT_EQ(fillOf(*rows[1]), rgbOf(scheme_.surfaceContainerLow));
  EXPECT_EQ(fillOf(*rows[2]), rgbOf(scheme_.surface));
  EXPECT_EQ(fillOf(*rows[3]), rgbOf(desktopTableRowFill(scheme_, false, 3, true)));

  testing::Pointer pointer(window);
  pointer.moveToCentre(*rows[1]);
  window.nextFrame();
  EXPECT_TRUE(rows[1]->hovered());
  EXPECT_EQ(fillOf(*rows[1]), rgbOf(desktopTableHoverFill(scheme_, scheme_.surfaceContainerLow)));
  // One move does two things: it leaves row 1, which must get its stripe back, and enters row 3.
  pointer.moveToCentre(*rows[3]);
  window.nextFrame();
  EXPECT_FALSE(rows[1]->hovered());
  EXPECT_EQ(fillOf(*rows[1]), rgbOf(scheme_.surfaceContainerLow));
  EXPECT_EQ(fillOf(*rows[3]), rgbOf(desktopTableHoverFill(scheme_, desktopTableRowFill(scheme_, false, 3, true))))
      << "the tint lies over the blended selection, not over the stripe";
}

// The callbacks and the focus handler write to one log, so the final comparison checks their order
// as well as their number.
TEST_F(KitTablesTest, APressFocusesAnActivatableRowBeforeItsTapDownAndEnterActivatesIt) {
  std::vector<std::string> log;
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  auto& row = static_cast<DesktopStripedTableRow&>(
      plainRow(0, false,
               {.onTap = [&log] { log.push_back("tap"); },
                .onTapDown = [&log](const GdkEventButton&) { log.push_back("tap down"); },
                .onActivate = [&log] { log.push_back("activate"); }}));
  box->pack_start(row, Gtk::PACK_SHRINK);
  auto& other = plainRow(1);
  box->pack_start(other, Gtk::PACK_SHRINK);
  testing::TestWindow window(*box, 400, 300);
  window.show();
  window.activate();
  // Activating the window may already have focused the row, and then the press would raise no
  // focus-in event and "focus" would be missing from the log.
  window.window().unset_focus();
  // The last argument connects this before the default handler, and returning false lets the event
  // go on to it, so that logging does not change how the row takes the focus.
  row.signal_focus_in_event().connect(
      [&log](GdkEventFocus*) {
        log.push_back("focus");
        return false;
      },
      false);

  testing::Pointer pointer(window);
  pointer.click(row);
  testing::Keyboard(window).tap(GDK_KEY_Return);
  testing::Keyboard(window).tap(GDK_KEY_KP_Enter);
  // A letter key must add nothing: the log ends with two activations, one for Return and one for
  // the keypad's Enter.
  testing::Keyboard(window).tap(GDK_KEY_a);
  EXPECT_EQ(log, (std::vector<std::string>{"focus", "tap down", "tap", "activate", "activate"}));

  // With the pointer on the other row, the tint still seen on this one can come only from the
  // focus.
  pointer.moveToCentre(other);
  window.nextFrame();
  EXPECT_FALSE(row.hovered());
  EXPECT_TRUE(row.focused());
  EXPECT_EQ(fillOf(row), rgbOf(desktopTableHoverFill(scheme_, scheme_.surface))) << "focused rows stay tinted";

  // setActions() replaces the whole set, so onActivate is gone. The onTap that remains does not
  // make a row focusable.
  row.setActions({.onTap = [] {}});
  window.nextFrame();
  EXPECT_FALSE(row.focused()) << "without an activate action the row gives up the focus";
  EXPECT_FALSE(row.get_can_focus());
  EXPECT_EQ(fillOf(row), rgbOf(scheme_.surface));

  // A row without actions is only a background: a press does nothing.
  auto& plain = static_cast<DesktopStripedTableRow&>(other);
  pointer.click(plain);
  EXPECT_FALSE(plain.has_focus());
}

TEST_F(KitTablesTest, AFocusedRowReadsAsASelectableListItemAndSpaceSelectsIt) {
  int selects = 0;
  int activations = 0;
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  auto& row = static_cast<DesktopStripedTableRow&>(
      plainRow(0, false, {.onActivate = [&activations] { ++activations; }, .onSelect = [&selects] { ++selects; }}));
  box->pack_start(row, Gtk::PACK_SHRINK);
  testing::TestWindow window(*box, 400, 300);
  window.show();
  window.activate();
  row.grab_focus();
  window.nextFrame();

  AtkObject* accessible = row.get_accessible()->gobj();
  EXPECT_EQ(atk_object_get_role(accessible), ATK_ROLE_LIST_ITEM);
  EXPECT_STREQ(atk_object_get_name(accessible), "Row 0") << "named by the texts it shows";
  // Asks for the states anew at each call, so the same lambda sees the change made by
  // setSelected().
  auto hasState = [accessible](AtkStateType state) {
    // This returns a new reference, which the caller must release once the state has been read.
    AtkStateSet* states = atk_object_ref_state_set(accessible);
    const bool has = atk_state_set_contains_state(states, state);
    g_object_unref(states);
    return has;
  };
  EXPECT_TRUE(hasState(ATK_STATE_SELECTABLE));
  EXPECT_FALSE(hasState(ATK_STATE_SELECTED));

  testing::Keyboard(window).tap(GDK_KEY_space);
  EXPECT_EQ(selects, 1);
  EXPECT_EQ(activations, 0) << "Space selects, Enter opens";
  // The onSelect given above only counts, so the test marks the row as selected itself.
  row.setSelected(true);
  EXPECT_TRUE(hasState(ATK_STATE_SELECTED));
  testing::Keyboard(window).tap(GDK_KEY_Return);
  EXPECT_EQ(activations, 1);

  // The row's class, not the toolkit's, carries its accessible.
  Gtk::EventBox other;
  EXPECT_NE(G_OBJECT_TYPE(other.get_accessible()->gobj()), G_OBJECT_TYPE(accessible))
      << "an ordinary event box is no list row";
}

TEST_F(KitTablesTest, ASortableHeaderReportsItsKeyAndAnUnsortableOneDoesNothing) {
  DesktopSortTable<Column>& table = makeTable();
  std::vector<Column> reported;
  table.signalSort().connect([&reported](Column key) { reported.push_back(key); });
  table.setRows(3, [](int i) -> Gtk::Widget& { return plainRow(i); });
  testing::TestWindow window(table, 600, 400);
  window.show();

  // These pointers are looked up again after each sort change below, so the test does not rely on
  // the cells outliving it.
  auto cells = findAllByName(table, "desktop-table-header-cell");
  ASSERT_EQ(cells.size(), 3u);
  EXPECT_EQ(cells[2]->get_allocated_width(), 48) << "a fixed column takes exactly its width";
  // With 552 pixels left beside the fixed column, this means 414 against 138.
  EXPECT_EQ(cells[0]->get_allocated_width(), 3 * cells[1]->get_allocated_width()) << "the others share by flex";
  EXPECT_EQ(cells[2]->get_tooltip_text(), "Actions") << "an icon column's label is its tooltip";
  EXPECT_EQ(findAllByName(*cells[0], "desktop-table-sort-up").size(), 1u);
  EXPECT_TRUE(find<Gtk::Label>(*cells[0], "desktop-table-header-label")
                  .get_style_context()
                  ->has_class("lumenar-desktop-table-sorted"));

  testing::Pointer pointer(window);
  // The second header comes first, so the reported keys also show that each click reports its own
  // column and in which order.
  pointer.click(*cells[1]);
  pointer.click(*cells[0]);
  pointer.click(*cells[2]);
  EXPECT_EQ(reported, (std::vector<Column>{Column::language, Column::name}))
      << "the current sort column reports too; the unsortable one does not";

  // Measured while the column is unsorted and has no arrow, to compare with its place once the
  // arrow is there.
  const int labelX = find<Gtk::Label>(*cells[1], "desktop-table-header-label").get_allocation().get_x();
  table.setSort(Column::language, false);
  window.nextFrame();
  cells = findAllByName(table, "desktop-table-header-cell");
  EXPECT_TRUE(findAllByName(*cells[0], "desktop-table-sort-up").empty());
  EXPECT_EQ(findAllByName(*cells[1], "desktop-table-sort-down").size(), 1u);
  EXPECT_EQ(find<Gtk::Label>(*cells[1], "desktop-table-header-label").get_allocation().get_x(), labelX)
      << "the arrow has a slot of its own: the label does not move";

  // From the keys: a sortable header is a button named by its label.
  EXPECT_TRUE(cells[0]->get_can_focus());
  EXPECT_FALSE(cells[2]->get_can_focus()) << "an unsortable header is no Tab stop";
  EXPECT_STREQ(atk_object_get_name(cells[0]->get_accessible()->gobj()), "Name");
  EXPECT_EQ(atk_object_get_role(cells[0]->get_accessible()->gobj()), ATK_ROLE_PUSH_BUTTON);
  window.activate();
  cells[0]->grab_focus();
  testing::Keyboard(window).tap(GDK_KEY_space);
  cells = findAllByName(table, "desktop-table-header-cell");
  cells[1]->grab_focus();
  testing::Keyboard(window).tap(GDK_KEY_Return);
  // The first two keys are from the clicks, the last two from Space and Return. setSort() adds
  // none: it changes the header without reporting a sort.
  EXPECT_EQ(reported, (std::vector<Column>{Column::language, Column::name, Column::name, Column::language}));
}

TEST_F(KitTablesTest, WithNoRowsTheEmptyContentShowsAloneInItsOwnArea) {
  DesktopSortTable<Column>& table = makeTable();
  table.setRows(0, [](int i) -> Gtk::Widget& { return plainRow(i); });
  testing::TestWindow window(table, 600, 400);
  window.show();
  // Having no rows is not enough to hide the header; that also takes an empty content, set below.
  EXPECT_TRUE(testing::shownInTree(find(table, "desktop-table-header"))) << "no empty content: header over nothing";

  auto* empty = Gtk::make_managed<Gtk::Label>("No copy profiles yet.");
  empty->set_name("empty-text");
  // Set while the table is already shown without rows, so the table must switch over at this call
  // and not only at the next setRows().
  table.setEmptyContent(empty);
  window.nextFrame();
  EXPECT_FALSE(testing::shownInTree(find(table, "desktop-table-header")));
  EXPECT_TRUE(testing::shownInTree(*empty));
  EXPECT_EQ(find(table, "desktop-table-empty").get_allocated_height(), kDesktopTableEmptyHeight);

  // Rows bring the header back and hide the empty content, which is hidden rather than destroyed:
  // the pointer is still used below.
  table.setRows(2, [](int i) -> Gtk::Widget& { return plainRow(i); });
  window.nextFrame();
  EXPECT_TRUE(testing::shownInTree(find(table, "desktop-table-header")));
  EXPECT_FALSE(testing::shownInTree(*empty));
}

TEST_F(KitTablesTest, OnlyTheRowsInViewAreMade) {
  DesktopSortTable<Column>& table = makeTable();
  int made = 0;
  // The table calls this later, as rows come into view, so the counter it refers to must live as
  // long as the table is shown.
  table.setRows(500, [&made](int i) -> Gtk::Widget& {
    ++made;
    return plainRow(i);
  });
  table.set_valign(Gtk::ALIGN_FILL);
  testing::TestWindow window(table, 600, 400);
  window.show();
  // Rows are at least 32 pixels high, so about 12 fit into 400. The limit of 40 leaves room for
  // some made beyond the view but is far below 500.
  EXPECT_LT(made, 40);
  EXPECT_NE(table.builtRow(0), nullptr);
  EXPECT_EQ(table.builtRow(499), nullptr);

  VirtualWidgetList& list = table.rowList();
  // Goes to the end in one step; passing through the offsets between would bring the other rows
  // into view and have them made.
  list.jumpTo(list.maxScrollOffset());
  window.nextFrame();
  testing::pumpPending();
  EXPECT_NE(table.builtRow(499), nullptr) << "the last row is made once it is in view";
  EXPECT_EQ(table.builtRow(0), nullptr) << "the first row went with the view";
  EXPECT_LT(table.builtRowCount(), 40);
  // Counts the rows made at both ends together: fewer than 40 at the top and about as many at the
  // bottom.
  EXPECT_LT(made, 80) << "the rows scrolled over were never made";
  EXPECT_GE(list.scrollOffset(), list.maxScrollOffset() - 1);
}

TEST_F(KitTablesTest, TheToolbarEnablesAButtonOnlyWithItsActionAndNeverWhileBusy) {
  std::vector<std::string> log;
  auto* toolbar = Gtk::make_managed<DesktopCrudToolbar>(DesktopCrudLabels{"New", "Modify", "Duplicate", "Delete"});
  testing::TestWindow window(*toolbar, 600, 200);
  window.show();
  auto sensitivity = [&] {
    std::vector<bool> out;
    for (std::size_t i = 0; i < 4; ++i) out.push_back(toolbar->button(i).get_sensitive());
    return out;
  };
  // Before the first update() there are no actions, so no button can be pressed.
  EXPECT_EQ(sensitivity(), (std::vector<bool>{false, false, false, false}));

  const DesktopCrudActions all{.onNew = [&log] { log.push_back("new"); },
                               .onModify = [&log] { log.push_back("modify"); },
                               .onDuplicate = [&log] { log.push_back("duplicate"); },
                               .onDelete = [&log] { log.push_back("delete"); }};
  // The three actions left out are empty functions, and an empty function leaves its button
  // disabled.
  toolbar->update({.onNew = all.onNew}, false);
  EXPECT_EQ(sensitivity(), (std::vector<bool>{true, false, false, false}));
  toolbar->update(all, true);
  EXPECT_EQ(sensitivity(), (std::vector<bool>{false, false, false, false})) << "busy disables all four";
  toolbar->update(all, false);
  EXPECT_EQ(sensitivity(), (std::vector<bool>{true, true, true, true}));

  testing::Pointer pointer(window);
  // Index 0 to 3 is New, Modify, Duplicate, Delete. A button wired to another's action would
  // change the order of the log.
  for (std::size_t i = 0; i < 4; ++i) pointer.click(toolbar->button(i));
  EXPECT_EQ(log, (std::vector<std::string>{"new", "modify", "duplicate", "delete"}));
  EXPECT_TRUE(toolbar->button(0).get_style_context()->has_class("suggested-action")) << "New is the filled one";

  // Eight pixels apart on one line; wrapped onto more lines when narrow.
  const auto x = [&](std::size_t i) {
    // Despite its name the lambda gives both coordinates: first is used for the gap between
    // buttons, second to tell the lines apart.
    int bx = 0;
    int by = 0;
    toolbar->button(i).translate_coordinates(*toolbar, 0, 0, bx, by);
    return std::pair{bx, by};
  };
  // If New starts at 0 and is 60 wide, Modify has to start at 68.
  EXPECT_EQ(x(1).first, x(0).first + toolbar->button(0).get_allocated_width() + 8);
  EXPECT_EQ(x(3).second, x(0).second);
  window.window().resize(200, 200);
  toolbar->set_size_request(-1, -1);
  // GTK resizes a window asynchronously, so frames have to run before the new positions are read.
  window.nextFrame();
  window.nextFrame();
  EXPECT_GT(x(3).second, x(0).second) << "a short width wraps the buttons";
}

TEST_F(KitTablesTest, TheCaptionChipIsOnThePrimaryContainer) {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  auto* chip = Gtk::make_managed<DesktopCaptionChip>("Default");
  box->pack_start(*chip, Gtk::PACK_SHRINK);
  testing::TestWindow window(*box, 300, 100);
  window.show();
  EXPECT_EQ(testing::pixelOf(*chip, 4, chip->get_allocated_height() / 2), rgbOf(scheme_.primaryContainer));
  // A vertical box gives its child the full width by default, here 300 pixels, so this fails if
  // the chip stretches.
  EXPECT_LT(chip->get_allocated_width(), 150) << "no wider than its label";
}

}  // namespace
}  // namespace lumenar
