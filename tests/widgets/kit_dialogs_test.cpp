// The dialog shell, the management page stack and the editor scaffold in a
// real window, driven with real pointer and key events.

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>

#include <optional>
#include <string>
#include <vector>

#include "core/theme/app_theme_stylesheet.h"
#include "core/theme/model/app_theme.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/desktop_management.h"
#include "core/widgets/editor_page.h"
#include "core/widgets/layer_stack.h"
#include "widgets/harness/input_events.h"
#include "widgets/harness/widget_harness.h"

namespace lumenar {
namespace {

using testing::find;

// Skips each test when there is no display. Widgets are created in the test bodies, after this
// check has started GTK.
class KitDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override { LUMENAR_REQUIRE_GTK(); }
};

// A themed window whose workspace is a text field, with room to open
// dialogs in.
struct Window {
  // The focus has to end on the text field, because later tests check that a closed dialog gives
  // it back. That takes this order: the window is shown, told that it is active, and then the
  // field grabs the focus.
  explicit Window(int width = 1200, int height = 800)
      : field(*Gtk::make_managed<Gtk::Entry>()),
        stack(*Gtk::make_managed<LayerStack>(field)),
        shown(stack, width, height) {
    stylesheet.apply(AppTheme::themeData(ThemeSpec{}, Brightness::light));
    field.set_name("field");
    // Aligned to the start both ways, the field keeps its natural size in the top left corner
    // instead of filling the stack and lying under the points whose colours are read.
    field.set_valign(Gtk::ALIGN_START);
    field.set_halign(Gtk::ALIGN_START);
    shown.show();
    shown.activate();
    field.grab_focus();
  }
  // Lets a closed dialog's deferred destruction run and the window redraw.
  void settle() {
    // The order matters: pending calls first remove what was closed, then the next frame lays out
    // what is left.
    testing::pumpPending();
    shown.nextFrame();
  }
  // Takes the topmost layer for a dialog. It needs at least one layer, and the cast throws
  // std::bad_cast when the top one is a plain widget. A closed dialog can still be in the list
  // until settle() has run.
  DesktopDialogRoute& route() { return dynamic_cast<DesktopDialogRoute&>(*stack.layers().back()); }
  // The dialog's frame in the window.
  Gdk::Rectangle frame() {
    Gtk::Widget& frame = route().frame();
    int x = 0;
    int y = 0;
    // Measured from the stack, which fills the window, so the result can be compared with window
    // sizes directly.
    frame.translate_coordinates(stack, 0, 0, x, y);
    return Gdk::Rectangle(x, y, frame.get_allocated_width(), frame.get_allocated_height());
  }

  // Members are initialised in this order and each uses the one before: the stack takes the field,
  // the window takes the stack. They are destroyed in reverse, so the window and its widgets go
  // while the stylesheet still exists.
  AppThemeStylesheet stylesheet;
  Gtk::Entry& field;
  LayerStack& stack;
  testing::TestWindow shown;
};

// Content of a given natural width, with a button that closes the dialog
// with a value.
Gtk::Widget& contentOfWidth(DesktopDialogRoute& dialog, int width) {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  // A size request is a minimum, so content of 900 asks for more than a compact dialog grants.
  box->set_size_request(width, 120);
  auto* ok = Gtk::make_managed<Gtk::Button>("OK");
  ok->set_name("ok");
  box->pack_start(*ok, Gtk::PACK_SHRINK);
  // The value must be of the type the opener asked for, here std::string; another type makes
  // close() throw.
  ok->signal_clicked().connect([&dialog] { dialog.close(std::string("ok")); });
  return *box;
}

TEST_F(KitDialogsTest, CompactDialogsAreAsWideAsTheirContentUpTo480AndCentred) {
  struct Case {
    int contentWidth;
    int frameWidth;
  };
  // One width below the limit and one above it: 300 stays 300 and starts at x = 450, while 900 is
  // held to 480 and starts at x = 360.
  for (const Case c : {Case{300, 300}, Case{900, 480}}) {
    SCOPED_TRACE(c.contentWidth);
    Window w;
    DesktopDialogShell::showCompact<std::string>(
        w.field, [&](DesktopDialogRoute& dialog) -> Gtk::Widget& { return contentOfWidth(dialog, c.contentWidth); });
    // The dialog has no allocation until a frame has been laid out, so its place is read after
    // this.
    w.shown.nextFrame();
    const Gdk::Rectangle frame = w.frame();
    EXPECT_EQ(frame.get_width(), c.frameWidth);
    EXPECT_EQ(frame.get_x(), (1200 - c.frameWidth) / 2);
    EXPECT_EQ(frame.get_y(), (800 - frame.get_height()) / 2);
    EXPECT_TRUE(w.stack.shortcutsBlocked());
  }
}

// Compares colours at chosen points instead of fixed values, so the test does not depend on the
// theme's exact palette.
TEST_F(KitDialogsTest, TheBarrierDimsTheWindowAndTheFrameIsRoundedAndOutlined) {
  Window w;
  // A point at the top centre, away from the field in the corner and from the dialog in the
  // middle. It is read before the dialog opens and again afterwards.
  const testing::Rgb before = testing::pixelOf(w.stack, 600, 5);
  DesktopDialogShell::showCompact<std::string>(
      w.field, [](DesktopDialogRoute& dialog) -> Gtk::Widget& { return contentOfWidth(dialog, 300); });
  w.shown.nextFrame();
  const testing::Rgb dimmed = testing::pixelOf(w.stack, 600, 5);
  // The three channels together must drop by more than 200 of at most 765: from white, the sum has
  // to end below 565.
  EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, before.r + before.g + before.b - 200)
      << testing::describe(before) << " became " << testing::describe(dimmed);

  Gtk::Widget& frame = w.route().frame();
  // Two pixels in from the corner lies outside the rounded outline, so the dimmed window should
  // show through there.
  const testing::Rgb corner = testing::pixelOf(frame, 2, 2);
  // Halfway across a frame 300 wide and 30 above its bottom, clear of the button packed at the
  // top.
  const testing::Rgb inside = testing::pixelOf(frame, 150, frame.get_allocated_height() - 30);
  EXPECT_TRUE(testing::near(corner, dimmed, 4)) << "the corner is cut: " << testing::describe(corner);
  EXPECT_FALSE(testing::near(inside, dimmed, 30)) << "the dialog's surface: " << testing::describe(inside);
  // The top row at mid-width, away from the rounded corners, must differ from the surface by more
  // than 2 in some channel.
  const testing::Rgb edge = testing::pixelOf(frame, 150, 0);
  EXPECT_FALSE(testing::near(edge, inside, 2)) << "a border is drawn on the top edge";
}

// Both ways out must give the opener an empty result exactly once, hide the dialog before the
// event call returns, and restore the focus after the deferred cleanup.
TEST_F(KitDialogsTest, ABarrierClickOrEscapeDismissesAndTheFocusGoesBack) {
  for (const bool byEscape : {false, true}) {
    SCOPED_TRACE(byEscape ? "Escape" : "click outside");
    Window w;
    std::vector<std::string> results;
    DesktopDialogShell::showCompact<std::string>(w.field, [](DesktopDialogRoute& dialog) -> Gtk::Widget& {
      return contentOfWidth(dialog, 300);
    }).then([&](const std::optional<std::string>& r) { results.push_back(r.value_or("none")); });
    w.shown.nextFrame();
    EXPECT_NE(w.shown.window().get_focus(), &w.field) << "the dialog takes the focus";
    if (byEscape) {
      testing::Keyboard(w.shown).tap(GDK_KEY_Escape);
    } else {
      testing::Pointer pointer(w.shown);
      // Close to the barrier's own corner, since the dialog stands over its middle: the frame
      // starts at x = 450.
      pointer.moveTo(w.route().barrier(), 20, 20);
      pointer.press();
      pointer.release();
    }
    // A dismissed dialog delivers an empty optional, recorded here as "none". No loop turn is
    // needed first, because the event calls return after dispatch.
    EXPECT_EQ(results, std::vector<std::string>{"none"});
    EXPECT_FALSE(w.stack.layerShown()) << "gone from the screen at once";
    w.settle();
    // Hiding and removal are separate steps: the layer leaves the list only once the pending calls
    // have run.
    EXPECT_TRUE(w.stack.layers().empty());
    EXPECT_EQ(w.shown.window().get_focus(), &w.field);
  }
}

// The false passed to showCompact turns dismissal off. The opener's callback must stay silent
// until the OK button closes the dialog.
TEST_F(KitDialogsTest, ADialogThatIsNotBarrierDismissibleOnlyClosesFromItsContent) {
  Window w;
  std::vector<std::string> results;
  DesktopDialogShell::showCompact<std::string>(
      w.field, [](DesktopDialogRoute& dialog) -> Gtk::Widget& { return contentOfWidth(dialog, 300); }, false)
      .then([&](const std::optional<std::string>& r) { results.push_back(r.value_or("none")); });
  w.shown.nextFrame();
  testing::Pointer pointer(w.shown);
  pointer.click(w.route().barrier());
  testing::Keyboard(w.shown).tap(GDK_KEY_Escape);
  w.settle();
  EXPECT_TRUE(results.empty());
  ASSERT_TRUE(w.stack.layerShown());

  // A value of the wrong type is refused before anything is closed, so the dialog stays usable and
  // the OK click below still delivers its text.
  EXPECT_THROW(w.route().close(42), LogicError) << "the opener awaits text";
  EXPECT_TRUE(w.stack.layerShown());
  pointer.click(find(w.route(), "ok"));
  EXPECT_EQ(results, std::vector<std::string>{"ok"});
  w.settle();
  EXPECT_TRUE(w.stack.layers().empty());
}

TEST_F(KitDialogsTest, KeysStillReachTheWindowsHandlersWhileADialogIsOpen) {
  Window w;
  std::vector<guint> seen;
  // Records key-down strokes alone, so one tap counts once although it also sends a release.
  // Returning false leaves the stroke to whoever comes next.
  Subscription chords = w.stack.keys().add([&](const KeyStroke& k) {
    if (k.kind == KeyEventKind::down) seen.push_back(k.keyval);
    return false;
  });
  DesktopDialogShell::showCompact<std::string>(
      w.field, [](DesktopDialogRoute& dialog) -> Gtk::Widget& { return contentOfWidth(dialog, 300); });
  w.shown.nextFrame();
  testing::Keyboard(w.shown).tap(GDK_KEY_c, GDK_CONTROL_MASK);
  EXPECT_EQ(seen, std::vector<guint>{GDK_KEY_c});
}

// A page that counts its builds and shows its depth; tall pages ask for
// more height than any window has.
struct PageLog {
  // One entry per call of a builder, in order, so a page that is built again appears twice.
  std::vector<std::string> built;
  // The returned builder keeps a pointer to this log, so the log has to be alive whenever a page
  // is built or rebuilt. Each call makes a new label, named after the page so that tests can find
  // it.
  ManagementPageBuilder page(const std::string& name, int height = 200) {
    return [this, name, height](DesktopManagementScope&) -> Gtk::Widget& {
      built.push_back(name);
      auto* label = Gtk::make_managed<Gtk::Label>(name);
      label->set_name(name);
      // A width of -1 leaves the label's own width in force, so just the height is demanded.
      label->set_size_request(-1, height);
      return *label;
    };
  }
};

// Works while a management dialog is the top layer; with another kind on top, find() throws.
DesktopManagementSession& sessionIn(Window& w) {
  return find<DesktopManagementSession>(w.route(), "management-session");
}

TEST_F(KitDialogsTest, ManagementDialogsHangFromTheTopAndTheirBodyFollowsTheWindow) {
  struct Case {
    int windowWidth, windowHeight, pageHeight;
    Gdk::Rectangle frame;
  };
  // There is a margin of 24 on each side. At 1200 wide the frame is capped at 900 and starts at
  // (1200 - 900) / 2 = 150; at 700 it gets 700 - 48 = 652. A page of 3000 is cut to 800 - 48 =
  // 752, while one of 200 keeps its height.
  const Case cases[] = {
      {1200, 800, 200, Gdk::Rectangle(150, 24, 900, 200)},
      {1200, 800, 3000, Gdk::Rectangle(150, 24, 900, 752)},
      {700, 800, 200, Gdk::Rectangle(24, 24, 652, 200)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.windowWidth << " x " << c.windowHeight << ", page " << c.pageHeight);
    Window w(c.windowWidth, c.windowHeight);
    PageLog log;
    DesktopDialogShell::showManagement(w.field, log.page("root", c.pageHeight));
    w.shown.nextFrame();
    EXPECT_EQ(w.frame(), c.frame);
    EXPECT_EQ(find(w.route(), "root").get_allocated_width(), c.frame.get_width()) << "the page gets the whole width";
    const BoxConstraints body = sessionIn(w).scope().constraints();
    EXPECT_EQ(body.maxWidth, c.frame.get_width());
    // The limit is what a page may use, not what it takes: the page of 200 is also told 752.
    EXPECT_EQ(body.maxHeight, c.windowHeight - 48);
  }
}

// A resize must reach an open page through its scope. At 700 by 600 the limits become 652 and 552,
// the window's size less 48.
TEST_F(KitDialogsTest, ResizingTheWindowTellsThePagesTheNewLimits) {
  Window w;
  PageLog log;
  DesktopDialogShell::showManagement(w.field, log.page("root"));
  w.shown.nextFrame();
  std::vector<double> widths;
  Subscription watch = sessionIn(w).scope().listen([&](const BoxConstraints& b) { widths.push_back(b.maxWidth); });
  w.shown.window().resize(700, 600);
  // The display applies a resize some time after the request, so the test waits for the frame's
  // new width instead of a single frame.
  ASSERT_TRUE(testing::pumpUntil([&] { return w.frame().get_width() == 652; }));
  // A single entry shows that listening reports nothing by itself and that one resize is told
  // once.
  EXPECT_EQ(widths, std::vector<double>{652});
  EXPECT_EQ(DesktopManagementScope::constraintsOf(find(w.route(), "root")).maxHeight, 552);
  EXPECT_EQ(log.built, std::vector<std::string>{"root"}) << "the page is told, not rebuilt";
}

// Follows two pushed pages through a pop and then through the closing of the whole dialog,
// checking at each step which page is on screen, what was built and which results have arrived.
TEST_F(KitDialogsTest, ThePageStackShowsTheTopPageAndRebuildsTheOneBelowAfterAPop) {
  Window w;
  PageLog log;
  std::optional<Completion<void>> closed = DesktopDialogShell::showManagement(w.field, log.page("root"));
  w.shown.nextFrame();
  // Taken while the root page is in the tree, because a lookup starts from a widget inside the
  // session and a covered page is removed.
  DesktopManagementSessionState& stack = DesktopManagementScope::sessionOf(find(w.route(), "root"));

  stack.pop(std::string("nothing below"));
  EXPECT_EQ(stack.depth(), 1u) << "pop on the root does nothing";
  EXPECT_EQ(log.built, std::vector<std::string>{"root"});

  Completion<std::optional<bool>> first = stack.push<bool>(log.page("first"));
  Completion<std::optional<std::string>> second = stack.push<std::string>(log.page("second"));
  w.settle();
  EXPECT_EQ(sessionIn(w).page()->get_name(), "second");
  // The search includes hidden widgets, so finding none means the page has left the tree, not
  // merely been hidden.
  EXPECT_EQ(testing::findAllByName(w.route(), "first").size(), 0u) << "a covered page leaves the screen";

  std::vector<std::string> order;
  // Reads the current page's name inside the callback, which fixes the order of events: the page
  // below must be back before the result is delivered.
  second.then([&](const std::optional<std::string>& v) {
    order.push_back("second settled with " + v.value_or("none") + " over " + sessionIn(w).page()->get_name());
  });
  stack.pop(std::string("saved"));
  EXPECT_EQ(order, std::vector<std::string>{"second settled with saved over first"})
      << "the page below is back when the result arrives";
  // The second "first" is the rebuild after the pop. The root is not built again, as it stays
  // covered.
  EXPECT_EQ(log.built, (std::vector<std::string>{"root", "first", "second", "first"})) << "built afresh";
  // Rebuilding a page does not settle the result its opener is waiting for.
  EXPECT_FALSE(first.completed());

  // Closing the dialog leaves the results of the pages still open unsettled.
  w.route().close();
  w.settle();
  EXPECT_TRUE(closed->completed());
  EXPECT_FALSE(first.completed());
  EXPECT_TRUE(w.stack.layers().empty());
}

TEST_F(KitDialogsTest, TheScopeIsFoundFromInsideAndOnlyThere) {
  Window w;
  // The page is a box with a header whose button closes the dialog through the scope, so the click
  // at the end also tests the route lookup from inside.
  DesktopDialogShell::showManagement(w.field, [](DesktopManagementScope& scope) -> Gtk::Widget& {
    auto* box = Gtk::make_managed<Gtk::Box>();
    box->set_name("page");
    box->pack_start(*Gtk::make_managed<DesktopDialogHeader>("Settings", [&scope] {
      DesktopDialogRoute::of(scope).close();
    }, "Close"));
    return *box;
  });
  w.shown.nextFrame();
  Gtk::Widget& page = find(w.route(), "page");
  EXPECT_EQ(&DesktopManagementScope::sessionOf(page), &sessionIn(w).state());
  // The field is in the same window but beneath the dialog, so a search upwards from it meets no
  // session and no route, and each lookup throws.
  EXPECT_THROW(DesktopManagementScope::sessionOf(w.field), LogicError);
  EXPECT_THROW(DesktopManagementScope::constraintsOf(w.field), LogicError);
  EXPECT_THROW(DesktopDialogRoute::of(w.field), LogicError);

  Gtk::Widget& close = find(w.route(), "dialog-close");
  EXPECT_EQ(close.get_tooltip_text(), "Close");
  testing::Pointer(w.shown).click(close);
  EXPECT_FALSE(w.stack.layerShown());
}

// The header is never put in a window: names, text and margins can be read from the bare widget
// tree. The other half of the rule, a button when there is a callback, is covered by the test
// before.
TEST_F(KitDialogsTest, TheHeaderHasACloseButtonOnlyWithACloseCallback) {
  DesktopDialogHeader plain("About");
  EXPECT_TRUE(testing::findAllByName(plain, "dialog-close").empty());
  EXPECT_EQ(find<Gtk::Label>(plain, "dialog-title").get_text(), "About");
  EXPECT_EQ(plain.get_margin_start(), 16);
  EXPECT_EQ(plain.get_margin_top(), 12);
  EXPECT_EQ(plain.get_margin_end(), 8);
  EXPECT_EQ(plain.get_margin_bottom(), 4);
}

// An editor page pushed on a management dialog, with a text field in its
// form; the counts say what its buttons and keys did.
struct Editor {
  // Opens the dialog, waits a frame, then pushes the editor over a plain root page, so that
  // cancelling has a page to return to. The callbacks keep a pointer to this object, so it must
  // stay in place while the editor is open.
  explicit Editor(Window& window, int formHeight = 100, bool saving = false) : w(window) {
    DesktopDialogShell::showManagement(w.field, [](DesktopManagementScope&) -> Gtk::Widget& {
      return *Gtk::make_managed<Gtk::Label>("root");
    });
    w.shown.nextFrame();
    DesktopManagementSessionState& stack = sessionIn(w).state();
    result = stack.push<bool>([this, formHeight, saving](DesktopManagementScope& scope) -> Gtk::Widget& {
      auto* form = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
      // The form asks for 20 less than formHeight: 500 becomes a request of 480.
      form->set_size_request(-1, formHeight - 20);
      auto* entry = Gtk::make_managed<Gtk::Entry>();
      entry->set_name("name");
      form->pack_start(*entry, Gtk::PACK_SHRINK);
      auto* preview = Gtk::make_managed<DesktopEditorPreviewBox>(*Gtk::make_managed<Gtk::Label>("preview"));
      preview->set_name("preview");
      // GTK owns the scaffold through its parent, so this pointer should not be used once the page
      // has been popped.
      scaffold = Gtk::make_managed<DesktopEditorScaffold>(
          scope, DesktopEditorScaffold::Fields{.title = "Copy profile",
                                               .form = form,
                                               .preview = preview,
                                               .cancelLabel = "Cancel",
                                               .saveLabel = "Save",
                                               .onCancel = [this, &scope] {
                                                 ++cancels;
                                                 // Popping with false settles the result with a
                                                 // value, which a test can tell from an empty one.
                                                 // Saving, by contrast, just counts and leaves the
                                                 // page open.
                                                 scope.session().pop(false);
                                               },
                                               .onSave = [this] { ++saves; },
                                               .saving = saving});
      return *scaffold;
    });
    // Lays the pushed page out, so tests can measure it straight after construction.
    w.settle();
  }
  Gtk::Widget& part(const std::string& name) { return find(*scaffold, name); }

  Window& w;
  DesktopEditorScaffold* scaffold = nullptr;
  Completion<std::optional<bool>> result;
  int cancels = 0;
  int saves = 0;
};

// A child's place in the editor's body.
Gdk::Rectangle placeInBody(Gtk::Widget& body, const std::string& name) {
  int x = 0;
  int y = 0;
  Gtk::Widget& child = find(body, name);
  child.translate_coordinates(body, 0, 0, x, y);
  return Gdk::Rectangle(x, y, child.get_allocated_width(), child.get_allocated_height());
}

// The widths add up to the body: 539 for the form, 1 for the divider and 360 for the preview make
// 900. A form of 100 is far shorter than the body, which still has a height of 384.
TEST_F(KitDialogsTest, TheEditorBodyPutsTheFormBesideThePreviewInAWideDialog) {
  Window w;
  Editor editor(w);
  Gtk::Widget& body = editor.scaffold->body();
  auto placeIn = [&body](const std::string& name) { return placeInBody(body, name); };
  EXPECT_EQ(body.get_allocated_width(), 900);
  EXPECT_EQ(body.get_allocated_height(), 384);
  EXPECT_EQ(placeIn("editor-form-area"), Gdk::Rectangle(0, 0, 539, 384));
  EXPECT_EQ(placeIn("editor-vertical-divider"), Gdk::Rectangle(539, 0, 1, 384));
  EXPECT_EQ(placeIn("preview"), Gdk::Rectangle(540, 0, 360, 384));
  // Both dividers exist in either layout. The unused one is switched off by its parent through the
  // child-visible flag, not by hiding it.
  EXPECT_FALSE(find(body, "editor-horizontal-divider").get_child_visible());
}

TEST_F(KitDialogsTest, TheEditorBodyStacksTheFormAboveAShortPreviewInANarrowDialog) {
  // The width is chosen for the body it gives: 687 less the two margins of 24.
  Window w(687, 800);  // a body of 639
  Editor editor(w);
  Gtk::Widget& body = editor.scaffold->body();
  auto placeIn = [&body](const std::string& name) { return placeInBody(body, name); };
  EXPECT_EQ(body.get_allocated_width(), 639);
  // The height of 384 is now shared from top to bottom: 223 for the form, 1 for the divider and
  // 160 for the preview.
  EXPECT_EQ(placeIn("editor-form-area"), Gdk::Rectangle(0, 0, 639, 223));
  EXPECT_EQ(placeIn("editor-horizontal-divider"), Gdk::Rectangle(0, 223, 639, 1));
  EXPECT_EQ(placeIn("preview"), Gdk::Rectangle(0, 224, 639, 160));
  EXPECT_FALSE(find(body, "editor-vertical-divider").get_child_visible());
}

TEST_F(KitDialogsTest, TheEditorBodyGrowsWithItsFormUpToTheDialogAndTheErrorStripTakesItsShare) {
  Window w;  // a body of at most 752
  Editor editor(w, 500);
  // The form's request of 480 lifts the body above the 384 it has with a short form, and it still
  // fits in the dialog.
  EXPECT_EQ(editor.scaffold->body().get_allocated_height(), 544);

  // A window 500 high leaves 500 - 48 = 452. The rest of the editor takes 72 of that, which leaves
  // 380, and the error strip takes another 48.
  Window small(1200, 500);  // at most 452: 380 for the editor's body, 332 with an error
  Editor tall(small, 900);
  EXPECT_EQ(tall.scaffold->body().get_allocated_height(), 380);
  tall.scaffold->setErrorText(std::string("That name is taken."));
  small.settle();
  // The dialog is already at its full height, so the strip's space comes out of the body. Clearing
  // the error gives it back.
  EXPECT_EQ(tall.scaffold->body().get_allocated_height(), 332);
  EXPECT_TRUE(testing::shownInTree(tall.part("editor-error-strip")));
  tall.scaffold->setErrorText(std::nullopt);
  small.settle();
  EXPECT_EQ(tall.scaffold->body().get_allocated_height(), 380);
  EXPECT_FALSE(testing::shownInTree(tall.part("editor-error-strip")));
}

// Holds Escape down across the editor's closing, the case in which a repeated key could reach what
// lies underneath.
TEST_F(KitDialogsTest, EscapeInTheEditorCancelsItAndNeverClosesTheDialog) {
  Window w;
  Editor editor(w);
  // The editor may get the focus some turns after it is shown, so the test waits for it before
  // moving the focus itself.
  ASSERT_TRUE(testing::pumpUntil([&] { return editor.scaffold->has_focus(); })) << "the editor takes the keys";

  // In its text field: the field leaves Escape alone, the editor cancels.
  Gtk::Entry& name = find<Gtk::Entry>(*editor.scaffold, "name");
  name.grab_focus();
  testing::Keyboard keys(w.shown);
  // A press without a release, so the next press counts as a repeat of the held key.
  keys.press(GDK_KEY_Escape);
  EXPECT_EQ(editor.cancels, 1);
  // Settled with false by the cancel callback, not left empty.
  EXPECT_EQ(editor.result.value(), std::optional<bool>(false));
  // The held key's repeats close neither the next page nor the dialog.
  keys.press(GDK_KEY_Escape);
  keys.release(GDK_KEY_Escape);
  w.settle();
  EXPECT_EQ(editor.cancels, 1);
  EXPECT_TRUE(w.stack.layerShown());
}

// The editor opens with saving already on. Escape must be swallowed as well as ignored, or the
// dialog behind would take it and close.
TEST_F(KitDialogsTest, WhileSavingEscapeAndTheButtonsDoNothing) {
  Window w;
  Editor editor(w, 100, true);
  ASSERT_TRUE(testing::pumpUntil([&] { return editor.scaffold->has_focus(); }));
  testing::Keyboard(w.shown).tap(GDK_KEY_Escape);
  testing::Pointer pointer(w.shown);
  pointer.click(editor.part("editor-save"));
  pointer.click(editor.part("editor-cancel"));
  w.settle();
  EXPECT_EQ(editor.cancels, 0);
  EXPECT_EQ(editor.saves, 0);
  EXPECT_TRUE(w.stack.layerShown()) << "Escape went no further than the editor";
  EXPECT_TRUE(testing::shownInTree(editor.part("editor-saving")));

  editor.scaffold->setSaving(false);
  w.settle();
  EXPECT_FALSE(testing::shownInTree(editor.part("editor-saving")));
  // The same click now counts, which shows that the earlier zero came from the saving state and
  // not from a click that missed.
  pointer.click(editor.part("editor-save"));
  EXPECT_EQ(editor.saves, 1);
}

TEST_F(KitDialogsTest, TheEditorIsNoTabStopItself) {
  Window w;
  Editor editor(w);
  // Tab moves on from the current focus, so the scaffold must hold it first.
  ASSERT_TRUE(testing::pumpUntil([&] { return editor.scaffold->has_focus(); }));
  testing::Keyboard(w.shown).tap(GDK_KEY_Tab);
  Gtk::Widget* focus = w.shown.window().get_focus();
  ASSERT_NE(focus, nullptr);
  EXPECT_NE(focus, editor.scaffold);
  // is_ancestor asks whether the focused widget lies inside the scaffold, so focus that escaped to
  // the window's field would fail here.
  EXPECT_TRUE(focus->is_ancestor(*editor.scaffold)) << "the focus moved to one of its controls";
}

TEST_F(KitDialogsTest, TheDenseCheckboxReportsClicksOnlyAndKeepsToItsWidth) {
  Window w;
  std::vector<bool> changes;
  // The second argument is the starting value, the fourth whether it can be used, and the last the
  // width it must keep to.
  auto* checkbox = Gtk::make_managed<DesktopDenseCheckbox>(
      "A label long enough to wrap more than once inside the checkbox's narrow width", false,
      [&](bool on) { changes.push_back(on); }, true, 200);
  auto* disabled = Gtk::make_managed<DesktopDenseCheckbox>("Locked", true, [&](bool on) { changes.push_back(on); },
                                                           false);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  column->pack_start(*checkbox, Gtk::PACK_SHRINK);
  column->pack_start(*disabled, Gtk::PACK_SHRINK);
  // Aligned to the start, the column is not stretched across the window, so the width check below
  // measures the checkbox's own limit.
  column->set_halign(Gtk::ALIGN_START);
  column->set_valign(Gtk::ALIGN_START);
  // This layer is a plain box, so w.route() cannot be used in this test.
  w.stack.addLayer(*column, LayerOptions{.blocksShortcuts = false});
  w.shown.nextFrame();
  EXPECT_LE(checkbox->get_allocated_width(), 200);

  testing::Pointer pointer(w.shown);
  pointer.click(find(*checkbox, "dense-checkbox-box"));
  // The click has turned the box on. This turns it off again without calling back, so the list
  // keeps its single true.
  checkbox->setValue(false);
  pointer.click(find(*disabled, "dense-checkbox-box"));
  EXPECT_EQ(changes, std::vector<bool>{true}) << "setValue and a disabled box call nothing";
  EXPECT_FALSE(checkbox->value());
  EXPECT_TRUE(disabled->value());
}

}  // namespace
}  // namespace lumenar
