#pragma once

// A widget's Lifetime (core/base/lifetime.h), with the toolkit's callbacks
// too: signal connections, idle calls and tick callbacks end with it. Every
// widget that connects anything capturing `this` declares one, last:
//
//   class ChoiceScreen : public Gtk::Box {
//     ...
//     Gtk::Button quit_;
//     Lifetime::Slot pendingTitle_;
//     WidgetLifetime lifetime_;   // last
//   };
//
//   lifetime_.connect(quit_.signal_clicked(), [this] { quitRequested_.emit(); });
//   lifetime_.hold(container.listen(localeProvider, [this](const AppLocale&) { updateTexts(); }));
//   lifetime_.idle(pendingTitle_, [this] { applyTitle(); });   // replaces an earlier pending call
//   lifetime_.afterNextFrame(*this, [this] { revealSelection(); });
//   lifetime_.afterFramePainted(*this, [this] { grab_focus(); });   // once laid out
//   windowManager.isMaximized(lifetime_.guarded([this](CallOutcome<bool> m) { showMaximized(m); }));
//
// Children that are value members or managed go after the lifetime has
// ended, so no handler of theirs can reach a half-destroyed widget.

#include <glibmm/main.h>
#include <gtkmm/widget.h>
#include <sigc++/connection.h>

#include <functional>
#include <utility>

#include "core/base/lifetime.h"

namespace lumenar {

class WidgetLifetime : public Lifetime {
 public:
  using Lifetime::hold;
  using Lifetime::put;

  void hold(sigc::connection connection);
  void put(Slot& slot, sigc::connection connection);

  // Connects fn to a signal (a sigc::signal, or a Glib::SignalProxy with its
  // optional `after` flag) until the owner ends.
  template <class Signal, class F, class... Flags>
  void connect(Signal&& signal, F fn, Flags... flags) {
    hold(signal.connect(std::move(fn), flags...));
  }

  // Runs fn once on a later turn of the main loop at `priority`; at the
  // default idle priority GTK has drawn the current frame before. The slot
  // form replaces a call still waiting in the slot.
  void idle(std::function<void()> fn, int priority = Glib::PRIORITY_DEFAULT_IDLE);
  void idle(Slot& slot, std::function<void()> fn, int priority = Glib::PRIORITY_DEFAULT_IDLE);

  // Runs fn once on the next frame of widget's frame clock (its next tick),
  // unless the owner or the widget has gone first.
  void afterNextFrame(Gtk::Widget& widget, std::function<void()> fn);
  // Runs fn once at the end of widget's next frame, after layout and paint
  // (core/widgets/frame_callbacks.h), unless the owner or the widget has
  // gone first.
  void afterFramePainted(Gtk::Widget& widget, std::function<void()> fn);
};

}  // namespace lumenar
