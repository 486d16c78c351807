// The window's key dispatch, the layer stack's questions and "after the
// next frame": with real key events sent to the window.

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/entry.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/label.h>

#include <string>
#include <vector>

#include "core/base/error.h"
#include "core/widgets/frame_callbacks.h"
#include "core/widgets/key_dispatcher.h"
#include "core/widgets/layer_stack.h"
#include "core/widgets/managed_widget.h"
#include "widgets/harness/input_events.h"
#include "widgets/harness/widget_harness.h"

namespace lumenar {
namespace {

// Fixture without state of its own: the GTK check runs before each test body, and the tests build
// their own window and widgets, so one test leaves nothing to the next.
class KitKeysTest : public ::testing::Test {
 protected:
  void SetUp() override { LUMENAR_REQUIRE_GTK(); }
};

// A window whose root stack has a text field as its workspace.
struct Workspace {
  // The members are initialised in the order they are declared: the stack is built on the field
  // and the window on the stack, so reordering the declarations would read a reference that is not
  // yet bound. The focus is taken last, when the window is shown and active, so that typed keys
  // have the field as their target.
  Workspace() : field(*Gtk::make_managed<Gtk::Entry>()), stack(*Gtk::make_managed<LayerStack>(field)), shown(stack, 500, 300) {
    field.set_name("field");
    shown.show();
    shown.activate();
    field.grab_focus();
  }
  Gtk::Entry& field;
  LayerStack& stack;
  testing::TestWindow shown;
};

// Turns a stroke into one line that the tests can compare. The raw key appears in parentheses only
// where it differs from the matched one, and ctrl is written before shift, so Ctrl with a capital
// A reads "down a (A) ctrl shift".
std::string describe(const KeyStroke& k) {
  const char* kind = k.kind == KeyEventKind::down ? "down" : k.kind == KeyEventKind::repeat ? "repeat" : "up";
  std::string text = std::string(kind) + " " + gdk_keyval_name(k.keyval);
  if (k.rawKeyval != k.keyval) text += std::string(" (") + gdk_keyval_name(k.rawKeyval) + ")";
  if (k.has(kKeyModifierControl)) text += " ctrl";
  if (k.has(kKeyModifierShift)) text += " shift";
  return text;
}

TEST_F(KitKeysTest, EveryHandlerSeesEveryKeyAndAClaimKeepsItFromTheFocusedField) {
  Workspace w;
  std::vector<std::string> hooks;
  std::vector<std::string> palette;
  // This handler claims x on the way down and on the way up, since it looks at the key and not at
  // the kind of event. It is added first so that the second handler's record shows what a claim
  // does to handlers after it.
  Subscription first = w.stack.keys().add([&](const KeyStroke& k) {
    hooks.push_back(describe(k));
    return k.keyval == GDK_KEY_x;
  });
  Subscription second = w.stack.keys().add([&](const KeyStroke& k) {
    palette.push_back(describe(k));
    return false;
  });
  testing::Keyboard keys(w.shown);
  keys.type("xy");
  EXPECT_EQ(w.field.get_text(), "y") << "x was claimed, y was not";
  const std::vector<std::string> expected{"down x", "up x", "down y", "up y"};
  EXPECT_EQ(hooks, expected);
  EXPECT_EQ(palette, expected) << "a claim does not keep the key from the later handlers";

  // After the cancel the second record stays at its four entries, while the first goes on to take
  // the two of z.
  second.cancel();
  keys.tap(GDK_KEY_z);
  EXPECT_EQ(palette.size(), 4u);
  EXPECT_EQ(hooks.back(), "up z");
}

TEST_F(KitKeysTest, AHeldKeyRepeatsAndLettersMatchWhateverTheCase) {
  Workspace w;
  std::vector<std::string> seen;
  Subscription all = w.stack.keys().add([&](const KeyStroke& k) {
    seen.push_back(describe(k));
    return false;
  });
  testing::Keyboard keys(w.shown);
  // Three presses with no release between them are one held key: a down and two repeats. The
  // release ends the hold, so the fourth press counts as a down again.
  keys.press(GDK_KEY_Escape);
  keys.press(GDK_KEY_Escape);
  keys.press(GDK_KEY_Escape);
  keys.release(GDK_KEY_Escape);
  keys.press(GDK_KEY_Escape);
  keys.release(GDK_KEY_Escape);
  // The tap passes the capital keyval with Control alone. The stroke is expected to match as the
  // small letter, keep the capital as its raw key and carry shift as well.
  keys.tap(GDK_KEY_A, GDK_CONTROL_MASK);
  EXPECT_EQ(seen, (std::vector<std::string>{"down Escape", "repeat Escape", "repeat Escape", "up Escape",
                                            "down Escape", "up Escape", "down a (A) ctrl shift", "up a (A) ctrl shift"}));
}

TEST_F(KitKeysTest, TheStackSaysWhichShownLayersBlockTheShortcutsAndForgetsDestroyedOnes) {
  Workspace w;
  auto* toast = Gtk::make_managed<Gtk::Label>("Copied");
  toast->set_valign(Gtk::ALIGN_END);
  // With this option the two questions get different answers: a layer is shown, yet the shortcuts
  // are free. The button added below uses the default options, which do block.
  w.stack.addLayer(*toast, LayerOptions{.blocksShortcuts = false});
  EXPECT_TRUE(w.stack.layerShown());
  EXPECT_FALSE(w.stack.shortcutsBlocked()) << "a toast leaves the shortcuts";

  auto* menu = Gtk::make_managed<Gtk::Button>("menu");
  w.stack.addLayer(*menu);
  EXPECT_TRUE(w.stack.shortcutsBlocked());
  menu->hide();
  EXPECT_FALSE(w.stack.shortcutsBlocked()) << "only a visible layer blocks";

  // A layer that its owner destroys itself leaves the stack.
  destroyManagedWidget(*menu);
  // No removeLayer was called for the button; destroying it was enough to drop it from the list,
  // so no dangling pointer stays there.
  EXPECT_EQ(w.stack.layers(), std::vector<Gtk::Widget*>{toast});
  EXPECT_FALSE(w.stack.shortcutsBlocked());
  EXPECT_EQ(&LayerStack::of(*toast), &w.stack);
  Gtk::Label loose("not in a stack");
  EXPECT_THROW(LayerStack::of(loose), LogicError);
}

TEST_F(KitKeysTest, TabStaysInsideALayerThatHoldsTheFocus) {
  Workspace w;
  auto* dialog = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
  auto* first = Gtk::make_managed<Gtk::Button>("first");
  auto* second = Gtk::make_managed<Gtk::Button>("second");
  dialog->pack_start(*first);
  dialog->pack_start(*second);
  dialog->set_halign(Gtk::ALIGN_CENTER);
  dialog->set_valign(Gtk::ALIGN_CENTER);
  w.stack.addLayer(*dialog, LayerOptions{.holdsFocus = true});
  w.shown.nextFrame();
  first->grab_focus();
  testing::Keyboard keys(w.shown);
  std::vector<std::string> focused;
  // Four taps go round the two buttons twice, starting from the first. Had Tab left the layer,
  // "field" or "other" would stand in the list.
  for (int i = 0; i < 4; ++i) {
    keys.tap(GDK_KEY_Tab);
    Gtk::Widget* focus = w.shown.window().get_focus();
    focused.push_back(focus == first ? "first" : focus == second ? "second" : focus == &w.field ? "field" : "other");
  }
  EXPECT_EQ(focused, (std::vector<std::string>{"second", "first", "second", "first"}));
}

// A layer on its way out (fading, say) is still drawn over the workspace,
// but the workspace has its keys, clicks and focus back at once.
TEST_F(KitKeysTest, ARetiredLayerStaysDrawnAndLetsEverythingThroughToTheWorkspace) {
  auto* under = Gtk::make_managed<Gtk::Button>("under");
  under->set_name("under");
  LayerStack& stack = *Gtk::make_managed<LayerStack>(*under);
  testing::TestWindow shown(stack, 500, 300);
  shown.show();
  shown.activate();
  int clicks = 0;
  under->signal_clicked().connect([&] { ++clicks; });

  // A scrim over the whole window, with a field that has the focus.
  auto* layer = Gtk::make_managed<Gtk::EventBox>();
  layer->add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK);
  // Connected to run before the default handler, and returning true ends the press here, so the
  // button underneath gets no click from it.
  layer->signal_button_press_event().connect([](GdkEventButton*) { return true; }, false);
  auto* field = Gtk::make_managed<Gtk::Entry>();
  field->set_valign(Gtk::ALIGN_START);
  layer->add(*field);
  stack.addLayer(*layer, LayerOptions{.holdsFocus = true});
  shown.nextFrame();
  field->grab_focus();
  testing::Pointer pointer(shown);
  pointer.click(*under);
  EXPECT_EQ(clicks, 0) << "the scrim takes the click";
  EXPECT_TRUE(stack.shortcutsBlocked());

  // Retiring takes the layer out of the stack's answers at once but leaves the widget mapped;
  // removeLayer further down is what takes it out of the stack's children.
  stack.retireLayer(*layer);
  EXPECT_TRUE(stack.layers().empty());
  EXPECT_FALSE(stack.layerShown());
  EXPECT_FALSE(stack.shortcutsBlocked());
  // The focus is cleared, not handed to the workspace's button.
  EXPECT_EQ(shown.window().get_focus(), nullptr) << "the focus left the layer";
  EXPECT_TRUE(layer->get_mapped()) << "still drawn";
  pointer.click(*under);
  EXPECT_EQ(clicks, 1) << "the click reached the workspace";
  testing::Keyboard(shown).tap(GDK_KEY_Tab);
  EXPECT_NE(shown.window().get_focus(), field) << "Tab does not go back into it";

  stack.removeLayer(*layer);
  shown.nextFrame();
  EXPECT_TRUE(testing::findAllByName(shown.window(), "under").size() == 1);
  EXPECT_EQ(stack.get_children().size(), 1u) << "only the workspace is left";
}

TEST_F(KitKeysTest, AfterTheFramePaintedRunsOnceLaidOutAndNeverForAGoneWidget) {
  Workspace w;
  auto* late = Gtk::make_managed<Gtk::Button>("late");
  late->set_halign(Gtk::ALIGN_START);
  late->set_valign(Gtk::ALIGN_START);
  std::vector<int> widths;
  // The wait begins before the button is in any window, so it has to last until the button has
  // been added, laid out and painted.
  Subscription wait = afterFramePainted(*late, [&] { widths.push_back(late->get_allocated_width()); });
  w.stack.addLayer(*late, LayerOptions{.blocksShortcuts = false});
  ASSERT_TRUE(testing::pumpUntil([&] { return !widths.empty(); }));
  // One more frame gives a callback that wrongly repeats the chance to add a second width.
  w.shown.nextFrame();
  EXPECT_EQ(widths.size(), 1u);
  EXPECT_GT(widths[0], 1) << "the widget was laid out when it ran";
  EXPECT_FALSE(wait.active());

  int ran = 0;
  // Two ways for a wait to end without its callback: cancelled by its holder, or its widget
  // removed from the stack. Both share one counter, so zero speaks for both.
  Subscription dropped = afterFramePainted(*late, [&] { ++ran; });
  dropped.cancel();
  Subscription gone = afterFramePainted(*late, [&] { ++ran; });
  w.stack.removeLayer(*late);
  // Asks for a repaint so that the frames that follow are really painted; without one, a callback
  // that did not run would prove little.
  w.shown.window().queue_draw();
  w.shown.nextFrame();
  w.shown.nextFrame();
  EXPECT_EQ(ran, 0);
  EXPECT_FALSE(gone.active());
}

// A wait begun while the rows draw (how the test report notes the first
// painted results) ends with that frame; one begun with afterFramePainted
// there ends only with the next frame.
TEST_F(KitKeysTest, AfterThisFramePaintedFromADrawEndsWithTheFrameThatDrew) {
  Workspace w;
  auto* area = Gtk::make_managed<Gtk::DrawingArea>();
  area->set_size_request(40, 40);
  // -1 means not recorded yet; the draw handler and the wait below both test for zero or more.
  gint64 drawnIn = -1;
  gint64 thisFrame = -1;
  gint64 nextFrame = -1;
  Subscription thisWait;
  Subscription nextWait;
  // Reads the counter at the time of the call. The widget has a frame clock only once it is
  // realized, so this is called from the draw and from the callbacks that follow it.
  const auto frameOf = [area] {
    return gdk_frame_clock_get_frame_counter(gtk_widget_get_frame_clock(GTK_WIDGET(area->gobj())));
  };
  area->signal_draw().connect([&](const Cairo::RefPtr<Cairo::Context>&) {
    // Only the first draw counts. A later one would overwrite the frame number and start both
    // waits anew.
    if (drawnIn >= 0) return false;
    drawnIn = frameOf();
    thisWait = afterThisFramePainted(*area, [&] { thisFrame = frameOf(); });
    nextWait = afterFramePainted(*area, [&] { nextFrame = frameOf(); });
    return false;
  });
  w.stack.addLayer(*area, LayerOptions{.blocksShortcuts = false});
  ASSERT_TRUE(testing::pumpUntil([&] { return thisFrame >= 0 && nextFrame >= 0; }));
  // If the draw fell in frame 12, the first callback must also read 12 and the second 13 or more.
  EXPECT_EQ(thisFrame, drawnIn);
  EXPECT_GT(nextFrame, drawnIn);
  EXPECT_FALSE(thisWait.active());
}

}  // namespace
}  // namespace lumenar
