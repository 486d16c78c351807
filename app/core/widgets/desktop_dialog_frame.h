#pragma once

// The drawn parts of the application's dialogs: the rounded frame that clips
// what it holds, the dimming barrier under a dialog, and the kit's
// stylesheet for them. Colours come from the theme's colour scheme by role.

#include <gtkmm/box.h>
#include <gtkmm/eventbox.h>
#include <sigc++/signal.h>

#include "core/theme/model/color_scheme.h"
#include "core/widgets/widget_lifetime.h"

namespace lumenar {

// Installs once per process the rules of the dialog kit's style classes
// (barrier, error strip, preview box, editor header and dividers).
void installDesktopDialogStylesheet();

// Hides widget at once and destroys it on a later turn of the main loop,
// before the next frame: for a dialog or a page that closes from a handler of
// one of its own controls, which must not be deleted while it runs.
void destroyWhenIdle(Gtk::Widget& widget);

// Keyboard traversal through a container's children as if the container
// could not take the focus itself: a container that takes it (a dialog's
// frame, an editor) would otherwise keep Tab from ever reaching its
// controls.
bool focusInside(Gtk::Container& container, Gtk::DirectionType direction);

// A box filled with its style's background colour inside a rounded outline,
// its children clipped to that outline, with a 1-pixel border drawn over them
// in a role of the theme's colour scheme at an alpha. One that takes the
// focus is no Tab stop: traversal goes on to its children.
class RoundedFrame : public Gtk::Box {
 public:
  RoundedFrame(double cornerRadius, Color ColorScheme::*borderRole, double borderOpacity);

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  bool on_focus(Gtk::DirectionType direction) override;

 private:
  double cornerRadius_;
  Color ColorScheme::*borderRole_;
  double borderOpacity_;
};

// A full-window layer that dims what lies under it (the theme's scrim at the
// barrier opacity) and reports a click on itself: a press and a release of
// the first button on the barrier, outside the dialog above it.
class DimmingBarrier : public Gtk::EventBox {
 public:
  DimmingBarrier();

  sigc::signal<void()>& signalClicked() { return clicked_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  sigc::signal<void()> clicked_;
  bool pressed_ = false;
  WidgetLifetime lifetime_;
};

}  // namespace lumenar
