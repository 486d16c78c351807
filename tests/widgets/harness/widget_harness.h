#pragma once

// What every in-process widget test needs: GTK on the test's display, a
// window to put the widget under test in, the main loop run until something
// has happened, widgets found by name, and colours read from a widget's own
// drawing. Events are sent with input_events.h.
//
//   void SetUp() override { LUMENAR_REQUIRE_GTK(); }
//   TestWindow window(*Gtk::make_managed<ChoiceScreen>(failure));
//   window.show();
//   Pointer(window).click(find<Gtk::Button>(window, "quit"));
//   ASSERT_TRUE(pumpUntil([&] { return quitted; }));
//
// The window stands far outside the screen: the display's real pointer and
// its focus, shared with the tests running beside this one, never reach it,
// so these tests need no lock on the display.

#include <gtkmm/label.h>
#include <gtkmm/widget.h>
#include <gtkmm/window.h>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace lumenar::testing {

// Starts GTK once per process; false without a display.
bool gtkAvailable();

#define LUMENAR_REQUIRE_GTK()                                                     \
  do {                                                                            \
    if (!::lumenar::testing::gtkAvailable()) GTEST_SKIP() << "no display for GTK"; \
  } while (false)

// Runs the main loop, and eachTurn after every iteration, until done() holds
// or the timeout passes; returns done().
bool pumpUntil(const std::function<bool()>& done, const std::function<void()>& eachTurn = {},
               std::chrono::milliseconds timeout = std::chrono::seconds(10));
// Runs whatever the main loop has ready now (events, idle calls) and eachTurn
// in between, until nothing is left.
void pumpPending(const std::function<void()>& eachTurn = {});

// A toplevel window of the given size around one managed widget.
class TestWindow {
 public:
  explicit TestWindow(Gtk::Widget& content, int width = 1280, int height = 720);
  ~TestWindow();
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;

  Gtk::Window& window() { return window_; }
  Gtk::Widget& content() { return content_; }

  // Shows everything and waits until the window is mapped and laid out.
  void show(const std::function<void()>& eachTurn = {});
  // Waits for the window's next frame: sizes and positions are then those of
  // the widgets' current state.
  void nextFrame(const std::function<void()>& eachTurn = {});
  // Tells the window it has the keyboard focus, as the display does when the
  // window becomes the active one.
  void activate();

 private:
  Gtk::Window window_;
  Gtk::Widget& content_;
};

// Calls fn at the end of every frame the window paints, for as long as it
// lives: what a motion looks like frame by frame, however the test runs the
// main loop meanwhile (a busy machine may draw several frames in one wait).
class AfterEachFrame {
 public:
  AfterEachFrame(TestWindow& window, std::function<void()> fn);
  ~AfterEachFrame();
  AfterEachFrame(const AfterEachFrame&) = delete;
  AfterEachFrame& operator=(const AfterEachFrame&) = delete;

 private:
  GdkFrameClock* clock_;
  std::function<void()> fn_;
  gulong handler_ = 0;
};

// Thrown when a widget a test needs is not there; the test fails with it.
class MissingWidget : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Every widget below root, root included, in depth-first order, hidden ones
// and internal children (a button's label) included.
std::vector<Gtk::Widget*> allWidgets(Gtk::Widget& root);
// Those of them whose name is `name`.
std::vector<Gtk::Widget*> findAllByName(Gtk::Widget& root, const std::string& name);
Gtk::Widget* findByName(Gtk::Widget& root, const std::string& name);
// The labels below root that read exactly `text`.
std::vector<Gtk::Label*> findLabels(Gtk::Widget& root, const std::string& text);
// The controls below root a person can reach and operate (focusable, shown,
// enabled; a drop-down's inner button included) that a screen reader would
// read without a name, each as "type (widget name)". Scroll views are left
// out: they take the focus only when they hold no control, which the GUI
// tests' audit sees.
std::vector<std::string> unnamedControls(Gtk::Widget& root);

template <class W = Gtk::Widget>
W& find(Gtk::Widget& root, const std::string& name) {
  auto* widget = dynamic_cast<W*>(findByName(root, name));
  if (!widget) throw MissingWidget("no widget of the expected kind is named " + name);
  return *widget;
}
template <class W = Gtk::Widget>
W& find(TestWindow& window, const std::string& name) {
  return find<W>(window.content(), name);
}

// Whether the widget and all its parents are visible (what show_all left
// shown), without asking whether it is mapped.
bool shownInTree(const Gtk::Widget& widget);

struct Rgb {
  int r = 0;
  int g = 0;
  int b = 0;
  bool operator==(const Rgb&) const = default;
};
std::string describe(const Rgb& colour);
bool near(const Rgb& a, const Rgb& b, int tolerance);

// The colour of one pixel of a widget (its own coordinates) in its window,
// drawn as GTK draws it on the screen. With LUMENAR_WIDGET_SHOT set to a
// file name, the picture is also written there as PNG.
Rgb pixelOf(Gtk::Widget& widget, int x, int y);
// Every colour of the widget's area as drawn in its window, with the number
// of its pixels, the most frequent first.
std::vector<std::pair<Rgb, int>> coloursOf(Gtk::Widget& widget);

}  // namespace lumenar::testing
