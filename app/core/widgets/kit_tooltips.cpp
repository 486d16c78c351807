#include "core/widgets/kit_tooltips.h"

#include <atkmm/object.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include "core/widgets/model/tooltip_placement.h"

namespace lumenar {

namespace {

constexpr const char* kFollowedKey = "lumenar-tooltip-followed";

// The toolkit's tooltip window behind a surface, or none.
GtkWindow* tooltipWindowOf(GdkWindow* surface) {
  gpointer widget = nullptr;
  gdk_window_get_user_data(surface, &widget);
  if (!widget || !GTK_IS_WINDOW(widget)) return nullptr;
  GtkWindow* window = GTK_WINDOW(widget);
  return gtk_window_get_type_hint(window) == GDK_WINDOW_TYPE_HINT_TOOLTIP ? window : nullptr;
}

// Moves the tooltip, standing at x, y (screen coordinates) with that size,
// into the window it belongs to: the toolkit makes that its transient parent
// before placing it.
void slideIntoOwner(GtkWindow* tooltip, int x, int y, int width, int height) {
  GtkWindow* transient = gtk_window_get_transient_for(tooltip);
  GdkWindow* owner = transient ? gtk_widget_get_window(GTK_WIDGET(transient)) : nullptr;
  GdkWindow* surface = gtk_widget_get_window(GTK_WIDGET(tooltip));
  if (!owner || !surface) return;
  int ox = 0;
  int oy = 0;
  gdk_window_get_origin(owner, &ox, &oy);
  const Rect window{double(ox), double(oy), double(gdk_window_get_width(owner)), double(gdk_window_get_height(owner))};
  const Point origin = tooltipOriginInWindow({double(x), double(y), double(width), double(height)}, window);
  if (int(origin.x) != x || int(origin.y) != y) gdk_window_move(surface, int(origin.x), int(origin.y));
}

// The toolkit places a tooltip before its new text has resized it: once it
// has its size, it is moved again.
void onTooltipAllocated(GtkWidget* tooltip, GdkRectangle* allocation, gpointer) {
  GdkWindow* surface = gtk_widget_get_window(tooltip);
  if (!surface || !gtk_widget_get_mapped(tooltip)) return;
  int x = 0;
  int y = 0;
  gdk_window_get_origin(surface, &x, &y);
  slideIntoOwner(GTK_WINDOW(tooltip), x, y, allocation->width, allocation->height);
}

// Every surface the toolkit places against a widget says where it went, in
// screen coordinates on X11 (elsewhere the compositor places popups, inside
// their parent's bounds).
gboolean onMovedToRect(GSignalInvocationHint*, guint count, const GValue* values, gpointer) {
  if (count < 3) return TRUE;
  auto* surface = static_cast<GdkWindow*>(g_value_get_object(&values[0]));
  if (!surface || !GDK_IS_X11_WINDOW(surface)) return TRUE;
  GtkWindow* tooltip = tooltipWindowOf(surface);
  const auto* placed = static_cast<const GdkRectangle*>(g_value_get_pointer(&values[2]));
  if (!tooltip || !placed) return TRUE;
  if (!g_object_get_data(G_OBJECT(tooltip), kFollowedKey)) {
    g_object_set_data(G_OBJECT(tooltip), kFollowedKey, tooltip);
    g_signal_connect_after(tooltip, "size-allocate", G_CALLBACK(&onTooltipAllocated), nullptr);
  }
  slideIntoOwner(tooltip, placed->x, placed->y, placed->width, placed->height);
  return TRUE;
}

// Whether the widget shows a text of its own, which assistive tools read as
// its name: a label, a button with a label (a text of one symbol, "©", says
// nothing).
bool showsItsOwnText(GtkWidget* widget) {
  if (GTK_IS_LABEL(widget)) return true;
  if (GTK_IS_BUTTON(widget)) {
    GtkWidget* child = gtk_bin_get_child(GTK_BIN(widget));
    const char* text = child && GTK_IS_LABEL(child) ? gtk_label_get_text(GTK_LABEL(child)) : nullptr;
    return text && g_utf8_strlen(text, -1) > 1;
  }
  return false;
}

}  // namespace

void installKitTooltips() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  g_signal_add_emission_hook(g_signal_lookup("moved-to-rect", GDK_TYPE_WINDOW), 0, &onMovedToRect, nullptr, nullptr);
}

void setTooltip(Gtk::Widget& widget, const Glib::ustring& text) {
  widget.set_tooltip_text(text);
  if (!showsItsOwnText(widget.gobj())) widget.get_accessible()->set_name(text);
}

}  // namespace lumenar
