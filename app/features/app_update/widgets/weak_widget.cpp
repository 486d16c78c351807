#include "features/app_update/widgets/weak_widget.h"

#include <glib-object.h>

namespace lumenar {

// GObject clears `object` when the widget is finalized.
struct WeakWidget::Pointer {
  GObject* object = nullptr;

  explicit Pointer(GObject* target) : object(target) {
    g_object_add_weak_pointer(object, reinterpret_cast<gpointer*>(&object));
  }
  ~Pointer() {
    if (object) g_object_remove_weak_pointer(object, reinterpret_cast<gpointer*>(&object));
  }
  Pointer(const Pointer&) = delete;
  Pointer& operator=(const Pointer&) = delete;
};

WeakWidget::WeakWidget(Gtk::Widget& widget)
    : pointer_(std::make_shared<Pointer>(G_OBJECT(widget.gobj()))) {}

Gtk::Widget* WeakWidget::get() const {
  if (!pointer_->object) return nullptr;
  GtkWidget* widget = GTK_WIDGET(pointer_->object);
  // A widget being destroyed has no business showing dialogs any more.
  if (gtk_widget_in_destruction(widget)) return nullptr;
  return Glib::wrap(widget);
}

}  // namespace lumenar
