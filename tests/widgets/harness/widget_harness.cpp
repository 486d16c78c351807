/*
 * Runs GTK widgets inside the test process and reads back what they show. gtkAvailable() has to
 * succeed before anything else here is used. A TestWindow then holds the widget, and show() must
 * come before code that needs a GDK window or a frame clock. Waiting is done by turning the
 * default main context on the calling thread, so callbacks run inside pumpUntil() and
 * pumpPending(). The searches share one tree walk, and the colour readers share one drawing of the
 * whole toplevel.
 */
#include "widgets/harness/widget_harness.h"

#include <atkmm/object.h>
#include <cairomm/context.h>
#include <cairomm/surface.h>
#include <glib.h>
#include <gtk/gtk.h>
#include <gtkmm/container.h>
#include <gtkmm/label.h>
#include <gtkmm/main.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <tuple>
#include <utility>

namespace lumenar::testing {

namespace {

// Far below and right of any screen the tests run on.
constexpr int kOffScreen = 20000;

// Visits a widget before its children, so a parent comes ahead of its descendants in every list
// built from this walk.
void collect(Gtk::Widget& widget, const std::function<void(Gtk::Widget&)>& visit) {
  visit(widget);
  auto* container = dynamic_cast<Gtk::Container*>(&widget);
  if (!container) return;
  // forall: internal children too (a button's label), as a person sees them.
  std::vector<Gtk::Widget*> children;
  // The children are gathered first and visited afterwards, so visit runs outside GTK's own
  // iteration over the container.
  gtk_container_forall(
      container->gobj(),
      [](GtkWidget* child, gpointer data) {
        // Children that GTK made itself get their C++ wrapper here, which lets callers use
        // dynamic_cast on them.
        if (Gtk::Widget* wrapped = Glib::wrap(child)) static_cast<std::vector<Gtk::Widget*>*>(data)->push_back(wrapped);
      },
      &children);
  for (Gtk::Widget* child : children) collect(*child, visit);
}

}  // namespace

bool gtkAvailable() {
  // A static local runs this once and remembers the answer, a failure included, so later calls do
  // not try the display again.
  static const bool available = [] {
    // The same conditions as the program's GUI tests: X11, no accessibility
    // bus, the toolkit's own input method, no user settings.
    g_setenv("GDK_BACKEND", "x11", TRUE);
    g_setenv("NO_AT_BRIDGE", "1", TRUE);
    g_setenv("GTK_IM_MODULE", "gtk-im-context-simple", TRUE);
    g_setenv("GSETTINGS_BACKEND", "memory", TRUE);
    // The variables above must be set by now, because GTK and its libraries read them while
    // starting.
    if (!gtk_init_check(nullptr, nullptr)) return false;
    // Registers the gtkmm wrapper types, which Glib::wrap needs as no Gtk::Main object is created.
    Gtk::Main::init_gtkmm_internals();
    // Cues that loop for ever (the tour's) stand still, so that the main
    // loop comes to rest between steps.
    g_object_set(gtk_settings_get_default(), "gtk-enable-animations", FALSE, nullptr);
    return true;
  }();
  return available;
}

// Turns the loop without blocking, so the deadline is noticed even when no event arrives. eachTurn
// runs before done(), which can therefore test what eachTurn has just recorded. done() comes
// before the deadline, so it is asked at least once, even with a timeout of zero.
bool pumpUntil(const std::function<bool()>& done, const std::function<void()>& eachTurn,
               std::chrono::milliseconds timeout) {
  const gint64 deadline = g_get_monotonic_time() + std::chrono::microseconds(timeout).count();
  while (true) {
    if (eachTurn) eachTurn();
    if (done()) return true;
    if (g_get_monotonic_time() > deadline) return false;
    // Waits a little for the display when nothing is ready.
    if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(1000);
  }
}

// With one source ready, eachTurn runs three times: before the turn that handles it, before the
// turn that finds nothing, and once at the end. A source that is always ready would keep this from
// returning.
void pumpPending(const std::function<void()>& eachTurn) {
  do {
    if (eachTurn) eachTurn();
  } while (g_main_context_iteration(nullptr, FALSE));
  if (eachTurn) eachTurn();
}

TestWindow::TestWindow(Gtk::Widget& content, int width, int height) : content_(content) {
  window_.set_default_size(width, height);
  window_.move(kOffScreen, kOffScreen);
  window_.add(content_);
}

// The loop runs while the window and its content still exist, so events left over from hiding find
// them alive.
TestWindow::~TestWindow() {
  window_.hide();
  pumpPending();
}

void TestWindow::show(const std::function<void()>& eachTurn) {
  window_.show_all();
  // Mapped by the display (not only asked to be) and given its size.
  const bool laidOut = pumpUntil(
      [this] {
        GdkWindow* gdkWindow = gtk_widget_get_window(GTK_WIDGET(window_.gobj()));
        // A widget GTK has not yet allocated reports a width of 1, so a larger width shows that
        // layout has happened.
        return gdkWindow && gdk_window_is_viewable(gdkWindow) && content_.get_allocated_width() > 1;
      },
      eachTurn);
  if (!laidOut) throw MissingWidget("the test window was not mapped");
  pumpPending(eachTurn);
  nextFrame(eachTurn);
}

// Asking for the layout phase makes the clock run a frame even if nothing has changed. Before the
// window is realised there is no clock, and the call returns at once.
void TestWindow::nextFrame(const std::function<void()>& eachTurn) {
  GdkFrameClock* clock = gtk_widget_get_frame_clock(GTK_WIDGET(window_.gobj()));
  if (!clock) return;
  bool painted = false;
  const gulong handler = g_signal_connect_swapped(clock, "after-paint", G_CALLBACK(+[](bool* flag) { *flag = true; }),
                                                  &painted);
  gdk_frame_clock_request_phase(clock, GDK_FRAME_CLOCK_PHASE_LAYOUT);
  const bool done = pumpUntil([&painted] { return painted; }, eachTurn);
  // The handler holds the address of a local variable, so it is removed before both the throw and
  // the return.
  g_signal_handler_disconnect(clock, handler);
  if (!done) throw MissingWidget("the test window drew no frame");
}

// Needs a window that has been shown, since the frame clock comes with its GDK window.
AfterEachFrame::AfterEachFrame(TestWindow& window, std::function<void()> fn)
    : clock_(gtk_widget_get_frame_clock(GTK_WIDGET(window.window().gobj()))), fn_(std::move(fn)) {
  if (!clock_) throw MissingWidget("the test window has no frames");
  // The reference keeps the clock alive for the destructor, even if the window goes first.
  g_object_ref(clock_);
  handler_ = g_signal_connect_swapped(clock_, "after-paint",
                                      G_CALLBACK(+[](AfterEachFrame* self) { self->fn_(); }), this);
}

AfterEachFrame::~AfterEachFrame() {
  g_signal_handler_disconnect(clock_, handler_);
  g_object_unref(clock_);
}

// Call it after show(), as the event is addressed to the window's GDK window.
void TestWindow::activate() {
  GdkWindow* gdkWindow = gtk_widget_get_window(GTK_WIDGET(window_.gobj()));
  GdkEvent* event = gdk_event_new(GDK_FOCUS_CHANGE);
  event->focus_change.window = GDK_WINDOW(g_object_ref(gdkWindow));
  event->focus_change.send_event = TRUE;
  event->focus_change.in = TRUE;
  gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_window_get_display(gdkWindow))));
  gdk_display_put_event(gdk_window_get_display(gdkWindow), event);
  gdk_event_free(event);
  pumpPending();
}

std::vector<Gtk::Widget*> allWidgets(Gtk::Widget& root) {
  std::vector<Gtk::Widget*> found;
  collect(root, [&](Gtk::Widget& w) { found.push_back(&w); });
  return found;
}

std::vector<Gtk::Widget*> findAllByName(Gtk::Widget& root, const std::string& name) {
  std::vector<Gtk::Widget*> found;
  collect(root, [&](Gtk::Widget& w) {
    if (w.get_name() == name) found.push_back(&w);
  });
  return found;
}

std::vector<std::string> unnamedControls(Gtk::Widget& root) {
  std::vector<std::string> unnamed;
  for (Gtk::Widget* widget : allWidgets(root)) {
    // Drawable means visible and mapped, so controls on a hidden page are passed over.
    if (!widget->get_can_focus() || !widget->get_is_drawable() || !widget->is_sensitive()) continue;
    if (GTK_IS_SCROLLED_WINDOW(widget->gobj())) continue;
    const char* name = atk_object_get_name(widget->get_accessible()->gobj());
    if (name && *name) continue;
    // A widget that was given no name reports its type name in both places.
    unnamed.push_back(std::string(G_OBJECT_TYPE_NAME(widget->gobj())) + " (" + widget->get_name() + ")");
  }
  return unnamed;
}

// Gives the first match in tree order, or null. find() casts just this one, so it throws if the
// first match has the wrong type, even when a later one would fit.
Gtk::Widget* findByName(Gtk::Widget& root, const std::string& name) {
  std::vector<Gtk::Widget*> found = findAllByName(root, name);
  return found.empty() ? nullptr : found.front();
}

std::vector<Gtk::Label*> findLabels(Gtk::Widget& root, const std::string& text) {
  std::vector<Gtk::Label*> found;
  collect(root, [&](Gtk::Widget& w) {
    if (auto* label = dynamic_cast<Gtk::Label*>(&w); label && label->get_text() == text) found.push_back(label);
  });
  return found;
}

bool shownInTree(const Gtk::Widget& widget) {
  for (const Gtk::Widget* w = &widget; w; w = w->get_parent()) {
    if (!w->get_visible()) return false;
  }
  return true;
}

std::string describe(const Rgb& colour) {
  return std::to_string(colour.r) + " " + std::to_string(colour.g) + " " + std::to_string(colour.b);
}

// The tolerance holds for each channel by itself and is inclusive: with 4, red values of 100 and
// 104 are near and 100 and 105 are not.
bool near(const Rgb& a, const Rgb& b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

namespace {

// The widget's window, drawn whole as it would be on the screen (what lies
// behind a transparent widget counts), and where the widget's point (x, y)
// falls in it.
Cairo::RefPtr<Cairo::ImageSurface> windowPicture(Gtk::Widget& widget, int x, int y, int& tx, int& ty) {
  Gtk::Widget* toplevel = widget.get_toplevel();
  // Translation fails when the two widgets share no realised toplevel.
  if (!toplevel || !widget.translate_coordinates(*toplevel, x, y, tx, ty)) {
    throw MissingWidget("the widget " + widget.get_name() + " is not in a window");
  }
  auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_RGB24, toplevel->get_allocated_width(),
                                             toplevel->get_allocated_height());
  auto cr = Cairo::Context::create(surface);
  gtk_widget_draw(toplevel->gobj(), cr->cobj());
  surface->flush();
  // Each reading writes to the same file name, so the last picture is the one that remains.
  if (const char* shot = std::getenv("LUMENAR_WIDGET_SHOT")) surface->write_to_png(shot);
  return surface;
}

// Native-endian 0x00RRGGBB words.
Rgb pixelAt(const Cairo::RefPtr<Cairo::ImageSurface>& surface, int x, int y) {
  // The stride counts bytes, so it is added to the byte pointer before the cast to 32-bit words.
  const unsigned char* row = surface->get_data() + y * surface->get_stride();
  const auto pixel = reinterpret_cast<const std::uint32_t*>(row)[x];
  // For example, 0x00336699 gives 51, 102, 153.
  return Rgb{static_cast<int>((pixel >> 16) & 0xFF), static_cast<int>((pixel >> 8) & 0xFF),
             static_cast<int>(pixel & 0xFF)};
}

}  // namespace

Rgb pixelOf(Gtk::Widget& widget, int x, int y) {
  // The upper bounds are exclusive: a widget 300 wide has columns 0 to 299.
  if (x < 0 || y < 0 || x >= widget.get_allocated_width() || y >= widget.get_allocated_height()) {
    throw MissingWidget("the pixel lies outside the widget " + widget.get_name());
  }
  int tx = 0;
  int ty = 0;
  const auto surface = windowPicture(widget, x, y, tx, ty);
  return pixelAt(surface, tx, ty);
}

std::vector<std::pair<Rgb, int>> coloursOf(Gtk::Widget& widget) {
  int left = 0;
  int top = 0;
  const auto surface = windowPicture(widget, 0, 0, left, top);
  // The area is cut to the picture: a widget 100 wide that starts at -10 is read from column 0 to
  // 89.
  const int right = std::min(left + widget.get_allocated_width(), surface->get_width());
  const int bottom = std::min(top + widget.get_allocated_height(), surface->get_height());
  std::map<std::tuple<int, int, int>, int> counts;
  for (int y = std::max(top, 0); y < bottom; ++y) {
    for (int x = std::max(left, 0); x < right; ++x) {
      const Rgb pixel = pixelAt(surface, x, y);
      ++counts[{pixel.r, pixel.g, pixel.b}];
    }
  }
  std::vector<std::pair<Rgb, int>> colours;
  for (const auto& [rgb, count] : counts) colours.push_back({Rgb{std::get<0>(rgb), std::get<1>(rgb), std::get<2>(rgb)}, count});
  // The map yields colours in order of red, green, blue, and the stable sort keeps that order
  // among equal counts, so the result is the same on each run.
  std::stable_sort(colours.begin(), colours.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  return colours;
}

}  // namespace lumenar::testing
