// Popup menus as a person uses them: opened at their anchor or at the
// pointer, driven with the arrow keys, Enter, Escape and clicks, with
// headers that cannot be chosen, expanders that open in place, and menus of
// toggles that stay open.

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/fixed.h>

#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "core/base/error.h"
#include "core/theme/app_theme_stylesheet.h"
#include "core/theme/model/app_theme.h"
#include "core/widgets/desktop_popup_menu.h"
#include "core/widgets/layer_stack.h"
#include "widgets/harness/input_events.h"
#include "widgets/harness/widget_harness.h"

namespace lumenar {
namespace {

using Menu = DesktopPopupMenu;
using testing::find;
using testing::findAllByName;

// The tests measure against these: with the 8 pixels a menu keeps from the edges, its right edge
// can reach 792 and its bottom edge 592.
constexpr int kWidth = 800;
constexpr int kHeight = 600;

// Each test gets a themed window whose layer stack has two anchor buttons in its workspace. The
// helpers open a menu, let a frame pass and record how it completed, so a test body is mostly
// keys, clicks and measurements.
class KitMenusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LUMENAR_REQUIRE_GTK();
    stylesheet_.emplace();
    stylesheet_->apply(AppTheme::themeData(ThemeSpec{}, Brightness::light));
    fixed_ = Gtk::make_managed<Gtk::Fixed>();
    anchor_ = Gtk::make_managed<Gtk::Button>("Edition");
    anchor_->set_name("anchor");
    anchor_->set_size_request(120, 32);
    fixed_->put(*anchor_, 100, 50);
    rightAnchor_ = Gtk::make_managed<Gtk::Button>("Options");
    rightAnchor_->set_size_request(100, 32);
    // Spans 700 to 800, flush with the window's right edge, so a menu aligned to its end has to be
    // pushed inwards.
    fixed_->put(*rightAnchor_, kWidth - 100, 50);
    stack_ = Gtk::make_managed<LayerStack>(*fixed_);
    window_.emplace(*stack_, kWidth, kHeight);
    window_->show();
  }
  // The window goes before the stylesheet, the reverse of how they were made, so the widgets are
  // not left without their theme while they still stand.
  void TearDown() override {
    window_.reset();
    stylesheet_.reset();
  }

  // Opens entries at position and records the completion.
  void open(std::vector<DesktopMenuEntry<std::string>> entries, const Edges& position,
            DesktopMenuConstraints constraints = {}) {
    // Cleared on every opening, because several tests open one menu after another and would
    // otherwise take the last result for the new one.
    completed_ = false;
    chosen_.reset();
    Menu::show<std::string>(
        *anchor_, std::move(entries), position,
        [this](std::optional<std::string> value) {
          // Checked inside the callback itself: by the time the test looks, the layer might have
          // gone for other reasons.
          EXPECT_TRUE(stack_->layers().empty()) << "the menu has gone before its caller hears of it";
          completed_ = true;
          chosen_ = std::move(value);
        },
        constraints);
    // The menu has its size and place only after a frame, and callers measure it straight away.
    window_->nextFrame();
  }
  // A failed assertion here returns from this helper only; the test that called it goes on.
  void openBelow(std::vector<DesktopMenuEntry<std::string>> entries) {
    auto position = Menu::positionBelow(*anchor_, DesktopMenuAlign::start);
    ASSERT_TRUE(position);
    open(std::move(entries), *position);
  }

  Gtk::Widget& surface() { return find(*window_, "desktop-popup-menu"); }
  // Headers and dividers count as rows too, so indexes follow the entry list. Ask again after an
  // expander has opened, since its rows are made anew.
  std::vector<Gtk::Widget*> rows() { return findAllByName(*stack_, "desktop-menu-row"); }
  // The box of a widget in the stack's coordinates.
  Rect boxOf(Gtk::Widget& widget) {
    int x = 0;
    int y = 0;
    widget.translate_coordinates(*stack_, 0, 0, x, y);
    return {double(x), double(y), double(widget.get_allocated_width()), double(widget.get_allocated_height())};
  }
  bool waitForCompletion() { return testing::pumpUntil([this] { return completed_; }); }
  // A new keyboard for each tap, so no held key carries over to the next.
  void tap(guint key) { testing::Keyboard(*window_).tap(key); }

  // Tests address these rows by index: 0 the header, 1 KJV, 2 WEB, 3 the divider, 4 the disabled
  // Offline, 5 Manage editions. Inserting an entry shifts the indexes and the arrow key counts.
  static std::vector<DesktopMenuEntry<std::string>> editionsMenu() {
    return {Menu::header<std::string>("Editions"),
            Menu::checkedItem(true, "KJV", std::string("kjv")),
            Menu::checkedItem(false, "WEB", std::string("web")),
            Menu::divider<std::string>(),
            Menu::item("Offline", std::string("offline"), {.enabled = false}),
            Menu::item("Manage editions", std::string("__manage_bibles__"), {.icon = "emblem-system-symbolic"})};
  }

  std::optional<AppThemeStylesheet> stylesheet_;
  Gtk::Fixed* fixed_ = nullptr;
  Gtk::Button* anchor_ = nullptr;
  Gtk::Button* rightAnchor_ = nullptr;
  LayerStack* stack_ = nullptr;
  std::optional<testing::TestWindow> window_;
  // Kept apart from the choice, since a menu closed without choosing also reports an empty value.
  bool completed_ = false;
  std::optional<std::string> chosen_;
};

// What a screen reader reads of each row: its role, its name, whether it is
// the current row, checked or open.
struct SpokenRow {
  AtkRole role;
  std::string name;
  bool current = false;
  bool checked = false;
  bool expandable = false;

  // Compares all the fields, so an expected row that gives just a role and a name also claims that
  // it is not current, not checked and not expandable.
  bool operator==(const SpokenRow&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const SpokenRow& row) {
    return out << atk_role_get_name(row.role) << " '" << row.name << "'" << (row.current ? " current" : "")
               << (row.checked ? " checked" : "") << (row.expandable ? " expandable" : "");
  }
};

SpokenRow spoken(Gtk::Widget& row) {
  AtkObject* accessible = gtk_widget_get_accessible(row.gobj());
  // This call hands over a reference, released below once the three states are read. The
  // accessible object is borrowed from the widget and must not be released.
  AtkStateSet* states = atk_object_ref_state_set(accessible);
  // May be null for a row without a name, which is read as an empty string.
  const char* name = atk_object_get_name(accessible);
  SpokenRow read{atk_object_get_role(accessible), name ? name : "",
                 atk_state_set_contains_state(states, ATK_STATE_SELECTED) != 0,
                 atk_state_set_contains_state(states, ATK_STATE_CHECKED) != 0,
                 atk_state_set_contains_state(states, ATK_STATE_EXPANDABLE) != 0};
  g_object_unref(states);
  return read;
}

TEST_F(KitMenusTest, ADropDownOpensUnderItsAnchorWithRowsOf32Pixels) {
  openBelow(editionsMenu());
  ASSERT_TRUE(stack_->layerShown());
  const Rect menu = boxOf(surface());
  const Rect anchor = boxOf(*anchor_);
  EXPECT_EQ(menu.x, anchor.x) << "left edges meet";
  EXPECT_EQ(menu.y, anchor.y + anchor.height) << "directly under the anchor";
  EXPECT_GE(menu.width, kDesktopMenuDefaultMinWidth);
  EXPECT_LE(menu.width, kDesktopMenuDefaultMaxWidth);
  const auto shown = rows();
  ASSERT_EQ(shown.size(), 6u);
  // Index 3 is left out: it is the divider, which does not have the height of a row.
  for (std::size_t i : {0u, 1u, 2u, 4u, 5u}) EXPECT_EQ(shown[i]->get_allocated_height(), 32) << "row " << i;
  EXPECT_EQ(boxOf(*shown[0]).y, menu.y + 4) << "4 pixels above the first entry";
  EXPECT_EQ(findAllByName(*shown[1], "desktop-menu-check").size(), 1u) << "KJV is checked";
  EXPECT_TRUE(findAllByName(*shown[2], "desktop-menu-check").empty()) << "WEB is not";

  tap(GDK_KEY_Escape);
  ASSERT_TRUE(waitForCompletion());
  EXPECT_EQ(chosen_, std::nullopt);

  // Aligned to the end, at the window's right edge: the right edges meet.
  auto end = Menu::positionBelow(*rightAnchor_, DesktopMenuAlign::end);
  ASSERT_TRUE(end);
  open(editionsMenu(), *end, {.minWidth = 240});
  const Rect atEnd = boxOf(surface());
  // The anchor ends at 800, so right edges that met would touch the window's edge; the menu ends
  // at 792 instead.
  EXPECT_EQ(atEnd.x + atEnd.width, kWidth - 8.0) << "pushed inside the margin it keeps from the window's edge";
  EXPECT_GE(atEnd.width, 240);
}

TEST_F(KitMenusTest, ArrowKeysAndEnterChooseSkippingTheHeaderAndDisabledItems) {
  // Gives the focus a known place before the menu opens, so that its return can be checked
  // afterwards.
  anchor_->grab_focus();
  openBelow(editionsMenu());
  tap(GDK_KEY_Down);  // KJV: the header is passed over
  tap(GDK_KEY_Down);  // WEB
  tap(GDK_KEY_Return);
  ASSERT_TRUE(waitForCompletion());
  EXPECT_EQ(chosen_, "web");
  EXPECT_FALSE(stack_->layerShown());
  EXPECT_EQ(window_->window().get_focus(), anchor_) << "the focus goes back to where it was";

  openBelow(editionsMenu());
  // With no current row, Up starts at Manage editions, index 5. The second Up skips 4 and 3 and
  // lands on WEB, index 2, and the keypad's Enter chooses like Return.
  tap(GDK_KEY_Up);    // from nothing: the last row
  tap(GDK_KEY_Up);    // past the disabled item and the divider
  tap(GDK_KEY_KP_Enter);
  ASSERT_TRUE(waitForCompletion());
  EXPECT_EQ(chosen_, "web");

  openBelow(editionsMenu());
  tap(GDK_KEY_End);
  tap(GDK_KEY_Return);
  ASSERT_TRUE(waitForCompletion());
  EXPECT_EQ(chosen_, "__manage_bibles__");
}

// A menu of toggles stays open as rows are chosen by key and shows the rows
// it is given back, the current row kept; a disabled toggle is passed over,
// and Escape closes it.
TEST_F(KitMenusTest, AMenuOfTogglesStaysOpenAndShowsTheRowsItIsGiven) {
  // The test's own model of what is on. The rows are built from it afresh after every choice, as a
  // real caller would do.
  std::set<std::string> on{"a"};
  auto toggles = [&on] {
    return std::vector<DesktopMenuEntry<std::string>>{
        Menu::checkedItem(on.contains("a"), "A", std::string("a")),
        Menu::checkedItem(on.contains("b"), "B", std::string("b")),
        Menu::checkedItem(on.contains("c"), "C", std::string("c"), /*enabled=*/false),
        Menu::checkedItem(on.contains("d"), "D", std::string("d"))};
  };
  std::vector<std::string> chosen;
  bool closed = false;
  auto position = Menu::positionBelow(*anchor_, DesktopMenuAlign::start);
  ASSERT_TRUE(position);
  Menu::showToggles<std::string>(
      *anchor_, toggles(), *position,
      [&](const std::string& value) {
        chosen.push_back(value);
        // The erase returns how many it removed, so a value that was on goes off, and one that was
        // off is inserted. From {a}, choosing a, b and d gives {}, {b} and {b, d}.
        if (!on.erase(value)) on.insert(value);
        return toggles();
      },
      [&] { closed = true; });
  window_->nextFrame();
  auto checks = [this] { return findAllByName(surface(), "desktop-menu-check").size(); };
  EXPECT_EQ(checks(), 1u);
  // Keeps the widget pointers, so the later comparison shows that the same rows were updated and
  // not replaced by equal ones.
  const auto rowsBefore = rows();
  const Rect surfaceBefore = boxOf(surface());
  tap(GDK_KEY_Down);    // A
  tap(GDK_KEY_Return);  // off
  tap(GDK_KEY_Down);    // B
  tap(GDK_KEY_Return);  // on
  // Moves on from B, which shows that the current row survived the update; from nothing, Down
  // would have gone to A again.
  tap(GDK_KEY_Down);    // past the disabled C, to D
  tap(GDK_KEY_space);   // on
  window_->nextFrame();
  EXPECT_EQ(chosen, (std::vector<std::string>{"a", "b", "d"}));
  ASSERT_TRUE(stack_->layerShown()) << "still open";
  EXPECT_EQ(checks(), 2u) << "B and D checked in place";
  // B is checked but not current, since the last key moved the current row to D.
  EXPECT_EQ(spoken(*rows()[1]), (SpokenRow{ATK_ROLE_CHECK_MENU_ITEM, "B", false, true}))
      << "assistive tools hear of the new mark";
  EXPECT_EQ(rows(), rowsBefore) << "the rows stay, with their places";
  EXPECT_EQ(boxOf(surface()), surfaceBefore) << "the menu stands where it stood, as wide as it was";
  EXPECT_FALSE(closed);
  tap(GDK_KEY_Escape);
  EXPECT_TRUE(testing::pumpUntil([&] { return closed; }));
  EXPECT_FALSE(stack_->layerShown());
}

TEST_F(KitMenusTest, AssistiveToolsReadTheRowsAsTheMenusItemsWithTheirStates) {
  openBelow(editionsMenu());
  // Rows with the panel role, here the header and the divider, are left out, so index 0 is KJV in
  // this list but the header in rows().
  auto read = [this] {
    std::vector<SpokenRow> all;
    for (Gtk::Widget* row : rows()) {
      if (spoken(*row).role != ATK_ROLE_PANEL) all.push_back(spoken(*row));
    }
    return all;
  };
  EXPECT_EQ(atk_object_get_role(gtk_widget_get_accessible(surface().gobj())), ATK_ROLE_MENU);
  EXPECT_EQ(read(), (std::vector<SpokenRow>{{ATK_ROLE_CHECK_MENU_ITEM, "KJV", false, true},
                                            {ATK_ROLE_CHECK_MENU_ITEM, "WEB"},
                                            {ATK_ROLE_MENU_ITEM, "Offline"},
                                            {ATK_ROLE_MENU_ITEM, "Manage editions"}}))
      << "the header and the divider are no items";
  tap(GDK_KEY_Down);
  EXPECT_TRUE(read()[0].current) << "the current row is the selected one";
  tap(GDK_KEY_Down);
  EXPECT_EQ(read()[0].current, false);
  EXPECT_TRUE(read()[1].current);
  tap(GDK_KEY_Escape);
  ASSERT_TRUE(waitForCompletion());

  openBelow({Menu::expander<std::string>({{"Plain text", "", "plain"}}, "Copy as")});
  // Only the expander itself is read while it is closed; its child "Plain text" is no row yet.
  EXPECT_EQ(read(), (std::vector<SpokenRow>{{ATK_ROLE_MENU_ITEM, "Copy as", false, false, true}}));
  tap(GDK_KEY_Escape);
  ASSERT_TRUE(waitForCompletion());
}

TEST_F(KitMenusTest, AHeaderOrADisabledItemCannotBeChosenByThePointer) {
  openBelow(editionsMenu());
  testing::Pointer pointer(*window_);
  pointer.click(*rows()[0]);
  pointer.click(*rows()[4]);
  // The condition does not come true, so this pumps events for the full 100 milliseconds and gives
  // a wrong completion time to arrive.
  testing::pumpUntil([] { return false; }, {}, std::chrono::milliseconds(100));
  EXPECT_FALSE(completed_);
  EXPECT_TRUE(stack_->layerShown());
  // The same menu still takes a click on KJV, so the two clicks before it met a working menu.
  pointer.click(*rows()[1]);
  ASSERT_TRUE(waitForCompletion());
  EXPECT_EQ(chosen_, "kjv");
}

TEST_F(KitMenusTest, AnExpanderOpensInPlaceAndEveryMenuOpensWithItClosed) {
  auto menu = [] {
    return std::vector<DesktopMenuEntry<std::string>>{
        Menu::item("Read", std::string("read"), {.shortcut = ""}),
        Menu::expander<std::string>({{"Plain text", "", "plain"}, {"Quoted", "Ctrl+Q", "quoted"}}, "Copy as"),
        Menu::item("Copy", std::string("copy"), {.shortcut = "Ctrl+C"})};
  };
  openBelow(menu());
  ASSERT_EQ(rows().size(), 3u);
  // The one shortcut shown is Ctrl+C. Read has an empty text, and the Ctrl+Q of the closed
  // expander's child has no row yet.
  EXPECT_EQ(findAllByName(surface(), "desktop-menu-shortcut").size(), 1u)
      << "an empty shortcut text shows nothing, not even its gap";
  const double closedHeight = boxOf(surface()).height;

  testing::Pointer pointer(*window_);
  pointer.click(*rows()[1]);
  window_->nextFrame();
  EXPECT_FALSE(completed_) << "the menu stays open";
  const auto open = rows();
  // Now 0 Read, 1 Copy as, 2 Plain text, 3 Quoted and 4 Copy; the two new rows of 32 pixels make
  // the 64 below.
  ASSERT_EQ(open.size(), 5u);
  EXPECT_EQ(boxOf(surface()).height, closedHeight + 64) << "it grows by the two child rows";
  EXPECT_EQ(findAllByName(*open[1], "desktop-menu-chevron-open").size(), 1u);
  EXPECT_EQ(boxOf(*open[3]).y, boxOf(*open[2]).y + 32);
  // The rows under the pointer were made again: a pointer that starts afresh.
  testing::Pointer(*window_).click(*open[3]);
  ASSERT_TRUE(waitForCompletion());
  EXPECT_EQ(chosen_, "quoted");

  // The entries are the same as before, yet the expander must be closed: the open state does not
  // outlive its menu.
  openBelow(menu());
  EXPECT_EQ(rows().size(), 3u);
  EXPECT_EQ(findAllByName(surface(), "desktop-menu-chevron").size(), 1u);
  // From the keyboard: Enter on the expander opens it, Down walks into it.
  tap(GDK_KEY_Down);
  tap(GDK_KEY_Down);
  tap(GDK_KEY_Return);
  EXPECT_EQ(rows().size(), 5u);
  // The expander is still the current row after opening, so a single Down reaches its first child.
  tap(GDK_KEY_Down);
  tap(GDK_KEY_Return);
  ASSERT_TRUE(waitForCompletion());
  EXPECT_EQ(chosen_, "plain");
}

TEST_F(KitMenusTest, APressOutsideTheMenuClosesItWithNothing) {
  openBelow(editionsMenu());
  testing::Pointer pointer(*window_);
  // The point is far to the right of and below a menu that starts under the left anchor, so the
  // press falls on the barrier.
  pointer.moveTo(find(*window_, "desktop-menu-barrier"), 700, 500);
  pointer.press();
  pointer.release();
  ASSERT_TRUE(waitForCompletion());
  EXPECT_EQ(chosen_, std::nullopt);
  EXPECT_TRUE(stack_->layers().empty());
}

TEST_F(KitMenusTest, AContextMenuInTheRightHalfOpensLeftOfThePointer) {
  // 600 lies beyond the middle of the 800 pixel window, so the menu grows to the left of the
  // pointer; 200 below lies before it, and there the left edge meets the pointer.
  auto right = Menu::positionAtPointer(*fixed_, 600, 300);
  ASSERT_TRUE(right);
  open(editionsMenu(), *right);
  const Rect menu = boxOf(surface());
  EXPECT_EQ(menu.x + menu.width, 601) << "its right edge one pixel right of the pointer";
  EXPECT_EQ(menu.y, 300);
  tap(GDK_KEY_Escape);
  ASSERT_TRUE(waitForCompletion());

  auto left = Menu::positionAtPointer(*fixed_, 200, 560);
  ASSERT_TRUE(left);
  open(editionsMenu(), *left);
  const Rect low = boxOf(surface());
  EXPECT_EQ(low.x, 200);
  // From 560 there are 32 pixels down to the limit of 592, room for one row, so the menu moves up
  // by what is missing. Flipped, its bottom would have been at the pointer instead.
  EXPECT_EQ(low.y + low.height, kHeight - 8.0) << "shifted up to stay in the window, not flipped";
}

TEST_F(KitMenusTest, AWidgetOutsideEveryLayerStackCannotOpenAMenu) {
  Gtk::Button loose("loose");
  // Asking for a position outside a stack gets an empty answer the caller can test, while showing
  // a menu there is a misuse and throws.
  EXPECT_EQ(Menu::positionBelow(loose, DesktopMenuAlign::start), std::nullopt);
  EXPECT_THROW(Menu::show<std::string>(loose, editionsMenu(), Edges{}, [](std::optional<std::string>) {}),
               LogicError);
}

}  // namespace
}  // namespace lumenar
