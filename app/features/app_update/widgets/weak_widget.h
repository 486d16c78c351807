#pragma once

// A widget that may go while something waits: a check, a launcher, a
// process. Each step that shows something after waiting asks whether its
// place still exists, and shows nothing when it has gone.

#include <gtkmm/widget.h>

#include <memory>

namespace lumenar {

class WeakWidget {
 public:
  explicit WeakWidget(Gtk::Widget& widget);

  // The widget, or none once it has been destroyed.
  Gtk::Widget* get() const;

 private:
  struct Pointer;
  std::shared_ptr<Pointer> pointer_;
};

}  // namespace lumenar
