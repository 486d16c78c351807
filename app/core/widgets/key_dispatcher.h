#pragma once

// The window's one key handler. It is connected to the toplevel's key
// presses and releases ahead of GTK's own handling, so it sees every key
// before the focused control does, also while a dialog or a menu is open in
// the window. Each key goes to every registered handler in registration
// order (workspace hooks first, then the layers of the tabs, then an open
// palette); when any of them claims it, the focused control does not get
// it. Auto-repeats come as KeyEventKind::repeat, letters in lower case.
//
//   lifetime_.hold(LayerStack::of(*this).keys().add([this](const KeyStroke& key) {
//     if (key.kind != KeyEventKind::down || !key.only(kKeyModifierControl) || key.keyval != GDK_KEY_t) return false;
//     openTab();
//     return true;
//   }));
//
// The dispatcher follows its root widget into whatever toplevel holds it.
// Widgets that handle a key themselves, as it bubbles up from the focused
// control, ask kindOf() whether the press was a repeat.

#include <gdk/gdk.h>
#include <gtkmm/widget.h>

#include "core/base/lifetime.h"
#include "core/base/subscription.h"
#include "core/widgets/model/key_dispatch.h"
#include "core/widgets/widget_lifetime.h"

namespace lumenar {

class KeyDispatcher {
 public:
  using Handler = KeyHandlerRegistry::Handler;

  explicit KeyDispatcher(Gtk::Widget& root);
  KeyDispatcher(const KeyDispatcher&) = delete;
  KeyDispatcher& operator=(const KeyDispatcher&) = delete;

  Subscription add(Handler handler) { return handlers_.add(std::move(handler)); }

  // The stroke of a key event, with what the dispatcher saw of that key:
  // the event it last dispatched gives the kind it found (a repeat or not);
  // any other press counts as down.
  KeyStroke strokeOf(const GdkEventKey& event) const;
  KeyEventKind kindOf(const GdkEventKey& event) const { return strokeOf(event).kind; }

 private:
  void follow();
  bool onKey(GdkEventKey* event);

  Gtk::Widget& root_;
  KeyRepeatTracker held_;
  KeyHandlerRegistry handlers_;
  // The last event dispatched, to answer kindOf for the same event later.
  guint32 lastTime_ = 0;
  guint16 lastKeycode_ = 0;
  GdkEventType lastType_ = GDK_NOTHING;
  KeyEventKind lastKind_ = KeyEventKind::down;
  Lifetime::Slot toplevelPress_;
  Lifetime::Slot toplevelRelease_;
  Lifetime::Slot toplevelFocusOut_;
  WidgetLifetime lifetime_;
};

}  // namespace lumenar
