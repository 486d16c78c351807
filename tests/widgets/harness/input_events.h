#pragma once

// Real pointer and key events for in-process widget tests. Each event is put
// on the display's event queue as the display would deliver it (window,
// coordinates, device, time, held buttons and modifiers) and dispatched
// through GTK's normal path before the call returns, so widgets, gestures
// and signal handlers see nothing different from a person's input:
//
//   Pointer pointer(window);
//   pointer.click(find(window, "caption-close"));
//   pointer.doubleClick(find(window, "header-drag-region"));
//   pointer.moveTo(dragRegion, 10, 10); pointer.press(); pointer.moveBy(30, 0);
//   Keyboard keyboard(window);
//   keyboard.type("abc");
//   keyboard.tap(GDK_KEY_Return);
//
// Like the display, the pointer picks the window under it (the innermost
// that wants the event), sends enter and leave events as it moves between
// windows, and while a button is held sends everything to the window that
// took the press. GDK makes double-click events from the display's raw
// presses, which events put on its queue skip, so doubleClick() sends the
// double-click event itself, as GDK would.

#include <gdk/gdk.h>
#include <gtkmm/widget.h>

#include <string>

#include "widgets/harness/widget_harness.h"

namespace lumenar::testing {

class Pointer {
 public:
  explicit Pointer(TestWindow& window);
  ~Pointer();
  Pointer(const Pointer&) = delete;
  Pointer& operator=(const Pointer&) = delete;

  // To a point of widget (its own coordinates), or its centre.
  void moveTo(Gtk::Widget& widget, double x, double y);
  void moveToCentre(Gtk::Widget& widget);
  // By a distance from where the pointer is, in one motion event.
  void moveBy(double dx, double dy);

  void press(guint button = 1);
  void release(guint button = 1);
  // Move to the centre, press, release. Separate clicks lie further apart in
  // time than a double click.
  void click(Gtk::Widget& widget, guint button = 1);
  void doubleClick(Gtk::Widget& widget);

 private:
  // Addresses a crossing, motion or button event to window, at the
  // pointer's place relative to it and on the screen.
  template <class PointerEvent>
  void place(PointerEvent& event, GdkWindow* window, guint32 time) const;
  void dispatch(GdkEvent* event, GdkWindow* window);
  void crossTo(GdkWindow* target);
  void sendButton(GdkEventType type, guint button);
  void sendMotion();
  GdkWindow* receiver(GdkEventMask mask) const;

  TestWindow& window_;
  GdkWindow* toplevel_;
  GdkDevice* device_;
  // Where the pointer is, in the toplevel's coordinates; none before the
  // first move.
  bool inside_ = false;
  double x_ = 0;
  double y_ = 0;
  // The innermost window under the pointer, and the one that took the press
  // while a button is held.
  GdkWindow* under_ = nullptr;
  GdkWindow* grab_ = nullptr;
  guint heldMask_ = 0;
};

class Keyboard {
 public:
  explicit Keyboard(TestWindow& window);

  // modifiers: GDK_CONTROL_MASK, GDK_SHIFT_MASK, ... held during the press.
  void press(guint keyval, guint modifiers = 0);
  void release(guint keyval, guint modifiers = 0);
  void tap(guint keyval, guint modifiers = 0);
  // One tap per character (ASCII letters, digits, space and punctuation).
  void type(const std::string& text);
  // A tap put on the display's queue without waiting for it: the main loop
  // handles it on its next turn, before it draws another frame (a key
  // pressed in the middle of a motion, from an AfterEachFrame watch).
  void queueTap(guint keyval, guint modifiers = 0);

 private:
  void send(GdkEventType type, guint keyval, guint modifiers, bool wait = true);

  TestWindow& window_;
};

}  // namespace lumenar::testing
