/*
 * Listens for keys on whatever toplevel holds the root widget, turns each event into a KeyStroke
 * and offers it to the registered handlers. Their answer becomes the signal's return value, so a
 * claimed key goes no further. The last event's identity and kind are kept, which lets strokeOf
 * answer alike when a widget asks about that event later.
 */
#include "core/widgets/key_dispatcher.h"

#include <gtk/gtk.h>
#include <gtkmm/window.h>

namespace lumenar {

namespace {

std::uint32_t modifiersOf(guint state) {
  std::uint32_t modifiers = kKeyModifierNone;
  if (state & GDK_SHIFT_MASK) modifiers |= kKeyModifierShift;
  if (state & GDK_CONTROL_MASK) modifiers |= kKeyModifierControl;
  if (state & GDK_MOD1_MASK) modifiers |= kKeyModifierAlt;
  if (state & (GDK_SUPER_MASK | GDK_MOD4_MASK)) modifiers |= kKeyModifierSuper;
  return modifiers;
}

}  // namespace

KeyDispatcher::KeyDispatcher(Gtk::Widget& root) : root_(root) {
  lifetime_.connect(root_.signal_hierarchy_changed(), [this](Gtk::Widget*) { follow(); });
  follow();
}

void KeyDispatcher::follow() {
  Gtk::Widget* toplevel = root_.get_toplevel();
  // get_toplevel gives the topmost ancestor even outside a window, so a root not yet placed in one
  // needs the second test.
  if (!toplevel || !toplevel->get_is_toplevel()) {
    lifetime_.end(toplevelPress_);
    lifetime_.end(toplevelRelease_);
    lifetime_.end(toplevelFocusOut_);
    return;
  }
  // Ahead of the window's own handler, which hands the key to the focus.
  lifetime_.put(toplevelPress_,
                toplevel->signal_key_press_event().connect([this](GdkEventKey* e) { return onKey(e); }, false));
  lifetime_.put(toplevelRelease_,
                toplevel->signal_key_release_event().connect([this](GdkEventKey* e) { return onKey(e); }, false));
  lifetime_.put(toplevelFocusOut_, toplevel->signal_focus_out_event().connect(
                                       [this](GdkEventFocus*) {
                                         // A key let go after the focus has left may send its
                                         // release elsewhere; still counted as held, its next
                                         // press could pass for a repeat.
                                         held_.releaseAll();
                                         return false;
                                       },
                                       false));
}

KeyStroke KeyDispatcher::strokeOf(const GdkEventKey& event) const {
  KeyStroke stroke;
  stroke.rawKeyval = event.keyval;
  stroke.keyval = gdk_keyval_to_lower(event.keyval);
  stroke.keycode = event.hardware_keycode;
  stroke.modifiers = modifiersOf(event.state);
  if (event.type == GDK_KEY_RELEASE) {
    stroke.kind = KeyEventKind::up;
  } else if (event.type == lastType_ && event.time == lastTime_ && event.hardware_keycode == lastKeycode_) {
    stroke.kind = lastKind_;
  } else {
    stroke.kind = KeyEventKind::down;
  }
  return stroke;
}

bool KeyDispatcher::onKey(GdkEventKey* event) {
  KeyStroke stroke = strokeOf(*event);
  if (event->type == GDK_KEY_PRESS) {
    // An auto-repeat carries a new time, so strokeOf takes it for down; only the held keys can
    // tell.
    stroke.kind = held_.press(event->hardware_keycode);
  } else {
    held_.release(event->hardware_keycode);
  }
  // Recorded before the handlers run, so that kindOf called from one of them already knows this
  // event.
  lastType_ = event->type;
  lastTime_ = event->time;
  lastKeycode_ = event->hardware_keycode;
  lastKind_ = stroke.kind;
  return handlers_.offer(stroke);
}

}  // namespace lumenar
