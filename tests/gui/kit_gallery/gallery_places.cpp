/*
 * Waits for the widget's next painted frame, then reports its centre in toplevel coordinates; the
 * widget is captured by reference and must still exist by then.
 */
#include "gallery_places.h"

#include <string>

#include "gallery_page.h"

namespace lumenar::gallery {

void reportPlaceAfterFrame(WidgetLifetime& lifetime, const std::string& name, Gtk::Widget& widget) {
  lifetime.afterFramePainted(widget, [name, &widget] {
    int x = 0;
    int y = 0;
    widget.translate_coordinates(*widget.get_toplevel(), widget.get_allocated_width() / 2,
                                 widget.get_allocated_height() / 2, x, y);
    report("place", name + " " + std::to_string(x) + " " + std::to_string(y));
  });
}

}  // namespace lumenar::gallery
