#pragma once

// The button at the end of the reader toolbar that opens the display
// options: one checked entry, "Show verse numbers", which switches the
// raised verse numbers of every reader tab and stores the choice.

#include <gtkmm/box.h>
#include <gtkmm/image.h>

#include "core/state/container.h"
#include "core/widgets/widget_lifetime.h"
#include "features/reader/widgets/reader_field_box.h"

namespace lumenar {

class ReaderDisplayOptionsButton : public ReaderDropDownField {
 public:
  explicit ReaderDisplayOptionsButton(lumenar::Container& container);

  // Opens the menu below the button, its end edge on the button's.
  void showDisplayMenu();

 protected:
  void openMenu() override { showDisplayMenu(); }

 private:
  lumenar::Container& container_;
  Gtk::Box row_;
  Gtk::Image tune_;
  Gtk::Image arrow_;
  WidgetLifetime lifetime_;
};

}  // namespace lumenar
