/*
 * Carries the window-manager plugin's requests to one GTK window and brings that window's events
 * back to the plugin. Static handlers find their object through the data pointer and call the
 * callbacks set by connect. Two things are kept between events: the last reported window state,
 * which isMaximized and isMinimized read, and a copy of the pointer press, which a drag or the
 * window menu uses up. The window is not owned here and may go first, so a weak pointer turns it
 * null and the operations test for that.
 */
#include "plugins/gtk_native_window.h"

#include <cmath>
#include <memory>

#include "plugins/window_manager_plugin.h"

namespace lumenar {

namespace {

// bottomRight leaves the switch and shares the final return, so a value outside the enumeration
// also gives the south-east corner.
GdkWindowEdge gdkEdge(ResizeEdge edge) {
  switch (edge) {
    case ResizeEdge::top:
      return GDK_WINDOW_EDGE_NORTH;
    case ResizeEdge::bottom:
      return GDK_WINDOW_EDGE_SOUTH;
    case ResizeEdge::left:
      return GDK_WINDOW_EDGE_WEST;
    case ResizeEdge::right:
      return GDK_WINDOW_EDGE_EAST;
    case ResizeEdge::topLeft:
      return GDK_WINDOW_EDGE_NORTH_WEST;
    case ResizeEdge::topRight:
      return GDK_WINDOW_EDGE_NORTH_EAST;
    case ResizeEdge::bottomLeft:
      return GDK_WINDOW_EDGE_SOUTH_WEST;
    case ResizeEdge::bottomRight:
      break;
  }
  return GDK_WINDOW_EDGE_SOUTH_EAST;
}

// Rounds to the nearest pixel, halves away from zero: 100.5 gives 101 and -0.5 gives -1, where a
// plain cast would give 100 and 0.
int pixels(double value) { return static_cast<int>(std::lround(value)); }

// The plugin as the view owns it: the GTK window and the protocol.
class WindowManagerRegistration final : public Plugin {
 public:
  WindowManagerRegistration(GtkWindow* window, HostMessenger& messenger) : native_(window), plugin_(messenger, native_) {
    // The callbacks capture this, so the object must stay at one address; it is created on the
    // heap and only its owning pointer moves.
    native_.connect(NativeWindowSignals{
        [this] { plugin_.onConfigure(); },
        [this] { plugin_.onMotionSettled(); },
        [this] { plugin_.onStateChanged(); },
        [this] { return plugin_.onCloseRequest(); },
    });
  }

  WindowManagerPlugin& plugin() { return plugin_; }

 private:
  // Must stay declared before plugin_: members are built in this order and plugin_ is given a
  // reference to native_. Destruction runs in reverse, so the window adapter also outlasts the
  // plugin that uses it.
  GtkNativeWindow native_;
  WindowManagerPlugin plugin_;
};

}  // namespace

GtkNativeWindow::GtkNativeWindow(GtkWindow* window) : window_(window) {
  // GTK sets window_ to null when the window goes away, which is what the null tests in the other
  // methods rely on.
  g_object_add_weak_pointer(G_OBJECT(window_), reinterpret_cast<gpointer*>(&window_));
  handlers_.push_back(g_signal_connect(window_, "configure-event", G_CALLBACK(&GtkNativeWindow::onConfigure), this));
  handlers_.push_back(
      g_signal_connect(window_, "window-state-event", G_CALLBACK(&GtkNativeWindow::onWindowState), this));
  handlers_.push_back(g_signal_connect(window_, "delete-event", G_CALLBACK(&GtkNativeWindow::onDelete), this));
  // Every pointer press in the window, before any widget can stop it: GDK's
  // event handler sees them all first.
  gdk_event_handler_set(&GtkNativeWindow::onGdkEvent, this, nullptr);
  // Window-state events report changes only, so a window that is already realized has its present
  // state read here. An unrealized one has no GdkWindow yet and starts with no flags set.
  if (GdkWindow* gdkWindow = gtk_widget_get_window(GTK_WIDGET(window_))) state_ = gdk_window_get_state(gdkWindow);
}

GtkNativeWindow::~GtkNativeWindow() {
  // Back to GTK's own handler.
  gdk_event_handler_set(+[](GdkEvent* event, gpointer) { gtk_main_do_event(event); }, nullptr, nullptr);
  // The timer holds a bare pointer to this object and would fire into freed memory if it were left
  // running.
  if (settleTimer_ != 0) g_source_remove(settleTimer_);
  forgetPress();
  // A window that is already gone took its handlers and the weak pointer with it, so there is
  // nothing left to undo.
  if (window_) {
    for (gulong id : handlers_) g_signal_handler_disconnect(window_, id);
    g_object_remove_weak_pointer(G_OBJECT(window_), reinterpret_cast<gpointer*>(&window_));
  }
}

Rect GtkNativeWindow::bounds() const {
  if (!window_) return {};
  int x = 0, y = 0, width = 0, height = 0;
  gtk_window_get_position(window_, &x, &y);
  gtk_window_get_size(window_, &width, &height);
  return Rect{double(x), double(y), double(width), double(height)};
}

// Takes the coordinates that bounds returns. Width and height must round to at least 1, because
// GTK rejects a resize to zero or less.
void GtkNativeWindow::setBounds(const Rect& bounds) {
  if (!window_) return;
  gtk_window_move(window_, pixels(bounds.x), pixels(bounds.y));
  gtk_window_resize(window_, pixels(bounds.width), pixels(bounds.height));
}

// The state the window manager last reported, not GTK's own flag: that one
// changes only after the window-state handlers have run, so a handler that
// read it would see the state before the change.
bool GtkNativeWindow::isMaximized() const { return window_ && (state_ & GDK_WINDOW_STATE_MAXIMIZED) != 0; }

bool GtkNativeWindow::isMinimized() const { return (state_ & GDK_WINDOW_STATE_ICONIFIED) != 0; }

void GtkNativeWindow::maximize() {
  if (window_) gtk_window_maximize(window_);
}

void GtkNativeWindow::unmaximize() {
  if (window_) gtk_window_unmaximize(window_);
}

void GtkNativeWindow::minimize() {
  if (window_) gtk_window_iconify(window_);
}

// Undoes only the minimizing; a window that was maximized before stays maximized.
void GtkNativeWindow::restore() {
  if (!window_) return;
  gtk_window_deiconify(window_);
  gtk_window_present(window_);
}

void GtkNativeWindow::show() {
  if (!window_) return;
  gtk_widget_show(GTK_WIDGET(window_));
  gtk_window_present(window_);
}

void GtkNativeWindow::focus() {
  if (window_) gtk_window_present(window_);
}

// Destroying the widget emits no delete-event, so closeRequested is not asked again.
void GtkNativeWindow::destroy() {
  if (window_) gtk_widget_destroy(GTK_WIDGET(window_));
}

void GtkNativeWindow::setTitle(const std::string& title) {
  if (!window_) return;
  gtk_window_set_title(window_, title.c_str());
  // A header bar with a title of its own shows that one instead of the window's, so both are set.
  if (GtkWidget* titlebar = gtk_window_get_titlebar(window_); titlebar && GTK_IS_HEADER_BAR(titlebar)) {
    gtk_header_bar_set_title(GTK_HEADER_BAR(titlebar), title.c_str());
  }
}

void GtkNativeWindow::setTitleBarVisible(bool visible) {
  // Undecorated, GTK also hides the header bar with its frame.
  if (window_) gtk_window_set_decorated(window_, visible);
}

// GTK needs the button, root position and time of the press that starts the drag. Using the press
// also drops it, so a second call before the next press returns false.
bool GtkNativeWindow::beginMoveDrag() {
  if (!window_ || !press_) return false;
  const GdkEventButton& b = press_->button;
  gtk_window_begin_move_drag(window_, static_cast<int>(b.button), pixels(b.x_root), pixels(b.y_root), b.time);
  // The window manager takes the pointer; the release never reaches us.
  forgetPress();
  return true;
}

bool GtkNativeWindow::beginResizeDrag(ResizeEdge edge) {
  if (!window_ || !press_) return false;
  const GdkEventButton& b = press_->button;
  gtk_window_begin_resize_drag(window_, gdkEdge(edge), static_cast<int>(b.button), pixels(b.x_root),
                               pixels(b.y_root), b.time);
  forgetPress();
  return true;
}

bool GtkNativeWindow::showWindowMenu() {
  GdkWindow* gdkWindow = window_ ? gtk_widget_get_window(GTK_WIDGET(window_)) : nullptr;
  if (!gdkWindow || !press_) return false;
  // The window manager may not support this menu; the result then is false, although the press has
  // been used up all the same.
  bool shown = gdk_window_show_window_menu(gdkWindow, press_);
  forgetPress();
  return shown;
}

gboolean GtkNativeWindow::onConfigure(GtkWidget*, GdkEvent*, gpointer data) {
  auto* self = static_cast<GtkNativeWindow*>(data);
  if (self->signals_.configured) self->signals_.configured();
  // A move or resize sends a stream of configure events; each one postpones the settled callback.
  self->restartSettleTimer();
  return FALSE;
}

gboolean GtkNativeWindow::onWindowState(GtkWidget*, GdkEventWindowState* event, gpointer data) {
  auto* self = static_cast<GtkNativeWindow*>(data);
  // Stored before the callback runs, so that isMaximized and isMinimized already give the new
  // state inside it.
  self->state_ = event->new_window_state;
  if (self->signals_.stateChanged) self->signals_.stateChanged();
  return FALSE;
}

gboolean GtkNativeWindow::onDelete(GtkWidget*, GdkEvent*, gpointer data) {
  auto* self = static_cast<GtkNativeWindow*>(data);
  // TRUE keeps the window open. With no callback connected the result is FALSE, and GTK goes on to
  // destroy the window.
  return self->signals_.closeRequested && self->signals_.closeRequested();
}

void GtkNativeWindow::onGdkEvent(GdkEvent* event, gpointer data) {
  auto* self = static_cast<GtkNativeWindow*>(data);
  if (event->type == GDK_BUTTON_PRESS || event->type == GDK_BUTTON_RELEASE) {
    GdkWindow* ours = self->window_ ? gtk_widget_get_window(GTK_WIDGET(self->window_)) : nullptr;
    // Widgets may have GdkWindows of their own, so the press is traced up to its toplevel; presses
    // in menus or other toplevels are left out.
    GdkWindow* target = event->button.window ? gdk_window_get_toplevel(event->button.window) : nullptr;
    if (ours && target == ours) {
      self->forgetPress();
      // GDK frees the event after dispatch, hence the copy. It is taken before the event is passed
      // on below, so a widget's press handler can already lead to a drag.
      if (event->type == GDK_BUTTON_PRESS) self->press_ = gdk_event_copy(event);
    }
  }
  // This handler replaces GTK's own for the whole process, so every event must be passed on,
  // whichever window it belongs to.
  gtk_main_do_event(event);
}

void GtkNativeWindow::forgetPress() {
  if (press_) gdk_event_free(press_);
  press_ = nullptr;
}

void GtkNativeWindow::restartSettleTimer() {
  // With the 200 ms delay, configure events at 0, 150 and 300 ms give a single settled callback at
  // about 500 ms.
  if (settleTimer_ != 0) g_source_remove(settleTimer_);
  settleTimer_ = g_timeout_add(
      kMotionSettleMs,
      [](gpointer data) -> gboolean {
        auto* self = static_cast<GtkNativeWindow*>(data);
        // Cleared before the callback, since this source ends on return: a later g_source_remove
        // must not get the old id, and a timer started by the callback must keep its new one.
        self->settleTimer_ = 0;
        if (self->signals_.settled) self->signals_.settled();
        return G_SOURCE_REMOVE;
      },
      this);
}

void window_manager_plugin_register_with_registrar(const PluginRegistrar& registrar) {
  GtkWindow* window = registrar.window();
  if (!window) return;
  auto registration = std::make_unique<WindowManagerRegistration>(window, registrar.messenger());
  // Taken before the registration is moved away. The move transfers only the owning pointer, so
  // this address stays valid for as long as the registration lives.
  WindowManagerPlugin* plugin = &registration->plugin();
  registrar.view().onFirstFrame([plugin] { plugin->onFirstFrame(); });
  registrar.addPlugin(std::move(registration));
}

}  // namespace lumenar
