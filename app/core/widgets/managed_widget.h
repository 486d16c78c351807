#pragma once

// Ends a managed widget that leaves its parent. gtkmm's remove() only takes a
// managed child out: the widget, its children and everything their lifetimes
// hold would live on, unowned and still listening. Destroying it takes it out
// of its parent and deletes it with its children.
//
//   for (CaptionButton* button : buttons_) destroyManagedWidget(*button);

#include <gtk/gtk.h>
#include <gtkmm/widget.h>

namespace lumenar {

inline void destroyManagedWidget(Gtk::Widget& widget) { gtk_widget_destroy(widget.gobj()); }

}  // namespace lumenar
