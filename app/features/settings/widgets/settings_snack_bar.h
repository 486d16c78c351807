#pragma once

// A short message at the bottom of the window, over everything, that goes
// by itself after a few seconds or when clicked. It leaves the keys and
// shortcuts alone.

#include <gtkmm/eventbox.h>
#include <gtkmm/label.h>

#include <string>

#include "core/widgets/widget_lifetime.h"

namespace lumenar {

class SettingsSnackBar : public Gtk::EventBox {
 public:
  // Shows text in the window of anchor.
  static void show(Gtk::Widget& anchor, const std::string& text);

  explicit SettingsSnackBar(const std::string& text);

 protected:
  bool on_button_release_event(GdkEventButton* event) override;

 private:
  void dismiss();

  Gtk::Label text_;
  WidgetLifetime lifetime_;
};

}  // namespace lumenar
