#include "widgets/harness/input_events.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace lumenar::testing {

namespace {

// Clicks that are not meant as a double click lie this far apart.
constexpr guint32 kSeparateClicks = 2000;
constexpr guint32 kStep = 10;

// Where and when (real time, in microseconds) the last click pressed.
struct LastClick {
  double x = 0;
  double y = 0;
  gint64 at = 0;
};
LastClick lastClick;

// GTK counts presses into a double click by its own timer, in real time,
// whatever the events' times say: a click at the place of one that has just
// been made waits until that timer has run out, so that it is a click of
// its own.
void waitOutDoubleClick(double x, double y) {
  gint time = 400;
  gint distance = 5;
  g_object_get(gtk_settings_get_default(), "gtk-double-click-time", &time, "gtk-double-click-distance", &distance,
               nullptr);
  const bool near = std::abs(x - lastClick.x) <= distance && std::abs(y - lastClick.y) <= distance;
  // A little past the timer's end, so that its source has run.
  const gint64 until = lastClick.at + (static_cast<gint64>(time) + 20) * 1000;
  while (lastClick.at != 0 && near && g_get_monotonic_time() < until) {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    g_usleep(2000);
  }
}

guint32 eventTime(guint32 gap = kStep) {
  static guint32 now = static_cast<guint32>(g_get_monotonic_time() / 1000);
  now += gap;
  return now;
}

GdkDisplay* displayOf(GdkWindow* window) { return gdk_window_get_display(window); }

void put(GdkEvent* event, GdkWindow* window, bool wait = true) {
  gdk_display_put_event(displayOf(window), event);
  gdk_event_free(event);
  if (wait) pumpPending();
}

// From window up to the toplevel, both included.
std::vector<GdkWindow*> chainOf(GdkWindow* window) {
  std::vector<GdkWindow*> chain;
  for (GdkWindow* w = window; w; w = gdk_window_get_parent(w)) {
    chain.push_back(w);
    if (gdk_window_get_window_type(w) == GDK_WINDOW_TOPLEVEL) break;
  }
  return chain;
}

// The position of window in the toplevel's coordinates.
void offsetOf(GdkWindow* window, double& x, double& y) {
  x = 0;
  y = 0;
  for (GdkWindow* w : chainOf(window)) {
    if (gdk_window_get_window_type(w) == GDK_WINDOW_TOPLEVEL) break;
    int wx = 0;
    int wy = 0;
    gdk_window_get_position(w, &wx, &wy);
    x += wx;
    y += wy;
  }
}

// The innermost shown window at x, y (window coordinates) that takes the
// pointer, or none; children are listed topmost first. As GDK does, a
// pass-through window takes nothing itself: the point goes to a child of it
// or else to the windows under it.
GdkWindow* takerAt(GdkWindow* window, double x, double y) {
  for (GList* l = gdk_window_peek_children(window); l; l = l->next) {
    auto* child = static_cast<GdkWindow*>(l->data);
    if (!gdk_window_is_visible(child)) continue;
    int cx = 0;
    int cy = 0;
    gdk_window_get_position(child, &cx, &cy);
    if (x >= cx && y >= cy && x < cx + gdk_window_get_width(child) && y < cy + gdk_window_get_height(child)) {
      if (GdkWindow* taker = takerAt(child, x - cx, y - cy)) return taker;
    }
  }
  return gdk_window_get_pass_through(window) ? nullptr : window;
}

GdkWindow* innermostAt(GdkWindow* toplevel, double x, double y) {
  GdkWindow* taker = takerAt(toplevel, x, y);
  return taker ? taker : toplevel;
}

guint buttonMask(guint button) {
  switch (button) {
    case 1:
      return GDK_BUTTON1_MASK;
    case 2:
      return GDK_BUTTON2_MASK;
    case 3:
      return GDK_BUTTON3_MASK;
    default:
      return 0;
  }
}

}  // namespace

Pointer::Pointer(TestWindow& window)
    : window_(window),
      toplevel_(gtk_widget_get_window(GTK_WIDGET(window.window().gobj()))),
      device_(gdk_seat_get_pointer(gdk_display_get_default_seat(displayOf(toplevel_)))) {}

Pointer::~Pointer() = default;

void Pointer::moveTo(Gtk::Widget& widget, double x, double y) {
  int tx = 0;
  int ty = 0;
  if (!widget.translate_coordinates(window_.window(), static_cast<int>(x), static_cast<int>(y), tx, ty)) {
    throw MissingWidget("the widget " + widget.get_name() + " is not in the test window");
  }
  if (auto* toplevelWidget = GTK_WIDGET(window_.window().gobj()); gtk_widget_get_has_window(toplevelWidget)) {
    // The window's own GdkWindow may start below its allocation's origin.
    GtkAllocation allocation;
    gtk_widget_get_allocation(toplevelWidget, &allocation);
    tx -= allocation.x;
    ty -= allocation.y;
  }
  moveBy(tx - x_, ty - y_);
}

void Pointer::moveToCentre(Gtk::Widget& widget) {
  moveTo(widget, widget.get_allocated_width() / 2.0, widget.get_allocated_height() / 2.0);
}

void Pointer::moveBy(double dx, double dy) {
  x_ += dx;
  y_ += dy;
  inside_ = true;
  crossTo(innermostAt(toplevel_, x_, y_));
  sendMotion();
}

void Pointer::press(guint button) { sendButton(GDK_BUTTON_PRESS, button); }

void Pointer::release(guint button) { sendButton(GDK_BUTTON_RELEASE, button); }

void Pointer::click(Gtk::Widget& widget, guint button) {
  eventTime(kSeparateClicks);
  moveToCentre(widget);
  waitOutDoubleClick(x_, y_);
  lastClick = LastClick{x_, y_, g_get_monotonic_time()};
  press(button);
  release(button);
}

void Pointer::doubleClick(Gtk::Widget& widget) {
  eventTime(kSeparateClicks);
  moveToCentre(widget);
  waitOutDoubleClick(x_, y_);
  lastClick = LastClick{x_, y_, g_get_monotonic_time()};
  press(1);
  release(1);
  press(1);
  sendButton(GDK_2BUTTON_PRESS, 1);
  release(1);
}

GdkWindow* Pointer::receiver(GdkEventMask mask) const {
  if (grab_) return grab_;
  for (GdkWindow* w : chainOf(under_ ? under_ : toplevel_)) {
    const GdkEventMask selected =
        static_cast<GdkEventMask>(gdk_window_get_events(w) | gdk_window_get_device_events(w, device_));
    if (selected & mask) return w;
  }
  return nullptr;
}

void Pointer::crossTo(GdkWindow* target) {
  if (target == under_) return;
  const std::vector<GdkWindow*> from = under_ ? chainOf(under_) : std::vector<GdkWindow*>{};
  const std::vector<GdkWindow*> to = chainOf(target);
  auto inChain = [](const std::vector<GdkWindow*>& chain, GdkWindow* w) {
    return std::find(chain.begin(), chain.end(), w) != chain.end();
  };
  const bool intoInner = inChain(to, under_);   // target lies inside the old window
  const bool outToOuter = inChain(from, target);  // the old window lies inside target

  auto send = [this](GdkEventType type, GdkWindow* w, GdkNotifyType detail) {
    const GdkEventMask mask = type == GDK_ENTER_NOTIFY ? GDK_ENTER_NOTIFY_MASK : GDK_LEAVE_NOTIFY_MASK;
    const GdkEventMask selected =
        static_cast<GdkEventMask>(gdk_window_get_events(w) | gdk_window_get_device_events(w, device_));
    if (!(selected & mask)) return;
    GdkEvent* event = gdk_event_new(type);
    place(event->crossing, w, eventTime());
    event->crossing.mode = GDK_CROSSING_NORMAL;
    event->crossing.detail = detail;
    event->crossing.state = static_cast<GdkModifierType>(heldMask_);
    dispatch(event, w);
  };

  // Leaving: the old window and its ancestors up to the common one.
  for (GdkWindow* w : from) {
    if (inChain(to, w)) break;
    const bool innermost = w == under_;
    send(GDK_LEAVE_NOTIFY, w,
         outToOuter ? (innermost ? GDK_NOTIFY_ANCESTOR : GDK_NOTIFY_VIRTUAL)
                    : (innermost ? GDK_NOTIFY_NONLINEAR : GDK_NOTIFY_NONLINEAR_VIRTUAL));
  }
  if (intoInner && under_) send(GDK_LEAVE_NOTIFY, under_, GDK_NOTIFY_INFERIOR);
  if (outToOuter) send(GDK_ENTER_NOTIFY, target, GDK_NOTIFY_INFERIOR);
  // Entering: from below the common ancestor down to the new window.
  for (auto it = to.rbegin(); it != to.rend(); ++it) {
    GdkWindow* w = *it;
    if (inChain(from, w)) continue;
    const bool innermost = w == target;
    send(GDK_ENTER_NOTIFY, w,
         intoInner ? (innermost ? GDK_NOTIFY_ANCESTOR : GDK_NOTIFY_VIRTUAL)
                   : (innermost ? GDK_NOTIFY_NONLINEAR : GDK_NOTIFY_NONLINEAR_VIRTUAL));
  }
  under_ = target;
}

void Pointer::sendMotion() {
  const GdkEventMask mask = static_cast<GdkEventMask>(
      GDK_POINTER_MOTION_MASK |
      (heldMask_ ? GDK_BUTTON_MOTION_MASK : 0) | ((heldMask_ & GDK_BUTTON1_MASK) ? GDK_BUTTON1_MOTION_MASK : 0));
  GdkWindow* target = receiver(mask);
  if (!target) return;
  GdkEvent* event = gdk_event_new(GDK_MOTION_NOTIFY);
  place(event->motion, target, eventTime());
  event->motion.state = static_cast<GdkModifierType>(heldMask_);
  dispatch(event, target);
}

void Pointer::sendButton(GdkEventType type, guint button) {
  if (!inside_) throw MissingWidget("the pointer has not been moved into the window");
  const GdkEventMask mask = type == GDK_BUTTON_RELEASE ? GDK_BUTTON_RELEASE_MASK : GDK_BUTTON_PRESS_MASK;
  GdkWindow* target = receiver(mask);
  // The state is what was held before this event.
  const guint state = heldMask_;
  if (type == GDK_BUTTON_PRESS) {
    heldMask_ |= buttonMask(button);
    // The press's window takes everything until the last button goes up.
    if (!grab_) grab_ = target;
  } else if (type == GDK_BUTTON_RELEASE) {
    heldMask_ &= ~buttonMask(button);
    if (!heldMask_) grab_ = nullptr;
  }
  if (!target) return;
  GdkEvent* event = gdk_event_new(type);
  // A double-click event comes with the press it follows.
  place(event->button, target, type == GDK_2BUTTON_PRESS ? eventTime(0) : eventTime());
  event->button.state = type == GDK_2BUTTON_PRESS ? static_cast<GdkModifierType>(heldMask_ & ~buttonMask(button))
                                                  : static_cast<GdkModifierType>(state);
  event->button.button = button;
  dispatch(event, target);
}

template <class PointerEvent>
void Pointer::place(PointerEvent& event, GdkWindow* window, guint32 time) const {
  double ox = 0;
  double oy = 0;
  offsetOf(window, ox, oy);
  int rootX = 0;
  int rootY = 0;
  gdk_window_get_origin(toplevel_, &rootX, &rootY);
  event.window = GDK_WINDOW(g_object_ref(window));
  event.time = time;
  event.x = x_ - ox;
  event.y = y_ - oy;
  event.x_root = rootX + x_;
  event.y_root = rootY + y_;
}

void Pointer::dispatch(GdkEvent* event, GdkWindow* window) {
  gdk_event_set_device(event, device_);
  gdk_event_set_source_device(event, device_);
  put(event, window);
}

Keyboard::Keyboard(TestWindow& window) : window_(window) {}

void Keyboard::press(guint keyval, guint modifiers) { send(GDK_KEY_PRESS, keyval, modifiers); }

void Keyboard::release(guint keyval, guint modifiers) { send(GDK_KEY_RELEASE, keyval, modifiers); }

void Keyboard::tap(guint keyval, guint modifiers) {
  press(keyval, modifiers);
  release(keyval, modifiers);
}

void Keyboard::type(const std::string& text) {
  for (unsigned char c : text) tap(gdk_unicode_to_keyval(c));
}

void Keyboard::queueTap(guint keyval, guint modifiers) {
  send(GDK_KEY_PRESS, keyval, modifiers, false);
  send(GDK_KEY_RELEASE, keyval, modifiers, false);
}

void Keyboard::send(GdkEventType type, guint keyval, guint modifiers, bool wait) {
  GdkWindow* toplevel = gtk_widget_get_window(GTK_WIDGET(window_.window().gobj()));
  GdkDisplay* display = displayOf(toplevel);
  guint16 keycode = 0;
  guint8 group = 0;
  GdkKeymapKey* keys = nullptr;
  gint count = 0;
  if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), keyval, &keys, &count) && count > 0) {
    keycode = static_cast<guint16>(keys[0].keycode);
    group = static_cast<guint8>(keys[0].group);
    // A capital or a shifted sign is typed with Shift held.
    if (keys[0].level == 1) modifiers |= GDK_SHIFT_MASK;
  }
  g_free(keys);
  GdkEvent* event = gdk_event_new(type);
  event->key.window = GDK_WINDOW(g_object_ref(toplevel));
  event->key.time = eventTime();
  event->key.state = static_cast<GdkModifierType>(modifiers);
  event->key.keyval = keyval;
  event->key.length = 0;
  event->key.string = g_strdup("");
  event->key.hardware_keycode = keycode;
  event->key.group = group;
  gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(display)));
  put(event, toplevel, wait);
}

}  // namespace lumenar::testing
