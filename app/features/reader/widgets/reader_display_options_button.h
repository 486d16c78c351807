#pragma once

// The button at the end of the reader toolbar that opens the display
// options: one checked entry, "Show verse numbers", which switches the
// raised verse numbers of every reader tab and stores the choice.

#include <gtkmm/box.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/image.h>

#include "core/state/container.h"
#include "core/widgets/widget_lifetime.h"

namespace lumenar {

class ReaderDisplayOptionsButton : public Gtk::EventBox {
 public:
  explicit ReaderDisplayOptionsButton(lumenar::Container& container);

  // Opens the menu below the button, its end edge on the button's.
  void showDisplayMenu();

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  bool on_button_release_event(GdkEventButton* event) override;
  bool on_key_press_event(GdkEventKey* event) override;

 private:
  lumenar::Container& container_;
  Gtk::Box row_;
  Gtk::Image tune_;
  Gtk::Image arrow_;
  WidgetLifetime lifetime_;
};

}  // namespace lumenar
