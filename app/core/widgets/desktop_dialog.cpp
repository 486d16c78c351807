/*
 * Puts a dialog's content in a frame over a barrier, keeps the keyboard focus there, and ends the
 * dialog once with a typed result. The shell builds a route, hands its content to open() and
 * returns a completion to the caller; barrier clicks, Escape and close() all meet in finish(),
 * which calls the settle function the shell supplied. That function doubles as the open flag: once
 * settle_ is empty, further closes and focus repairs do nothing. The header finds its route by
 * walking up its parents.
 */
#include "core/widgets/desktop_dialog.h"

#include <gdk/gdkkeysyms.h>
#include <gtk/gtk.h>
#include <gtkmm/image.h>
#include <gtkmm/window.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/base/error.h"
#include "core/theme/app_theme_css.h"
#include "core/widgets/desktop_management.h"
#include "core/widgets/kit_tooltips.h"

namespace lumenar {

namespace {

Gdk::Rectangle pixels(const Rect& rect) {
  // Whole pixels, the edges rounded so that neighbours keep touching.
  const int x = static_cast<int>(std::lround(rect.x));
  const int y = static_cast<int>(std::lround(rect.y));
  // The size is the distance between rounded edges. For x 10.4 and width 20.3 the edges 10.4 and
  // 30.7 become 10 and 31, so the width is 21; rounding the width alone would give 20 and leave a
  // gap before a neighbour starting at 30.7.
  return Gdk::Rectangle(x, y, static_cast<int>(std::lround(rect.x + rect.width)) - x,
                        static_cast<int>(std::lround(rect.y + rect.height)) - y);
}

}  // namespace

DesktopDialogRoute::DesktopDialogRoute(LayerStack& stack, DesktopDialogKind kind, bool barrierDismissible,
                                       std::type_index resultType, Settle settle)
    : stack_(stack),
      kind_(kind),
      barrierDismissible_(barrierDismissible),
      resultType_(resultType),
      settle_(std::move(settle)),
      frame_(kDesktopDialogCornerRadius, &ColorScheme::outlineVariant, kDesktopDialogBorderOpacity) {
  set_name(kind == DesktopDialogKind::compact ? "compact-dialog" : "management-dialog");
  frame_.set_name("dialog-frame");
  frame_.get_style_context()->add_class(std::string(kDialogCssClass));
  // The dialog theme's text styles apply inside management dialogs.
  if (kind == DesktopDialogKind::management) frame_.get_style_context()->add_class(std::string(kConfigDialogCssClass));
  // The frame takes the focus when nothing inside asks for it, so that
  // Escape reaches the dialog; it draws no focus ring.
  frame_.set_can_focus(true);
  // Read out as a dialog: assistive tools (and the audit of a screen) keep to
  // it while it is open, as to a window of its own.
  atk_object_set_role(frame_.get_accessible()->gobj(), ATK_ROLE_DIALOG);
  // The barrier is the overlay's base child and fills it; the frame is an overlay child, so its
  // position is asked for through the signal connected below.
  add(barrier_);
  add_overlay(frame_);
  lifetime_.connect(barrier_.signalClicked(), [this] {
    if (barrierDismissible_) dismiss();
  });
  // Ahead of the overlay's own placement, which would settle it otherwise.
  lifetime_.connect(
      signal_get_child_position(),
      [this](Gtk::Widget* child, Gdk::Rectangle& allocation) { return placeFrame(child, allocation); }, false);
}

void DesktopDialogRoute::open(Gtk::Widget& content) {
  installDesktopDialogStylesheet();
  frame_.pack_start(content, Gtk::PACK_EXPAND_WIDGET);
  // The focused control is noted before the layer goes in and the frame takes the focus, as
  // afterwards the window would report the dialog's own. GObject clears the weak pointer if that
  // control goes first.
  if (auto* window = dynamic_cast<Gtk::Window*>(stack_.get_toplevel())) {
    if (Gtk::Widget* focus = window->get_focus()) {
      previousFocus_ = focus->gobj();
      g_object_add_weak_pointer(G_OBJECT(previousFocus_), reinterpret_cast<gpointer*>(&previousFocus_));
    }
  }
  stack_.addLayer(*this, LayerOptions{.blocksShortcuts = true, .holdsFocus = true});
  // Comes after addLayer(), since a widget must be inside a window to take its focus.
  frame_.grab_focus();
  if (auto* window = dynamic_cast<Gtk::Window*>(stack_.get_toplevel())) {
    // A control that goes, or is turned off, while it has the focus leaves
    // the window without one: the dialog takes it back once the change is
    // over, unless something has taken it meanwhile.
    lifetime_.connect(window->signal_set_focus(), [this](Gtk::Widget* focus) {
      if (!focus) lifetime_.idle(refocus_, [this] { keepFocus(); });
    });
  }
}

// A weak pointer left registered would have GObject write into this object's freed memory when the
// control goes later.
DesktopDialogRoute::~DesktopDialogRoute() { forgetPreviousFocus(); }

void DesktopDialogRoute::setAccessibleTitle(const std::string& title) { frame_.get_accessible()->set_name(title); }

// Walks down from the top of the stack and stops at the first visible dialog. Layers of other
// kinds are passed over, so one lying above does not stop a dialog from being topmost; a hidden
// dialog is never topmost.
bool DesktopDialogRoute::topmost() const {
  const std::vector<Gtk::Widget*>& layers = stack_.layers();
  for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
    if (auto* route = dynamic_cast<const DesktopDialogRoute*>(*it); route && route->get_visible()) return route == this;
  }
  return false;
}

void DesktopDialogRoute::keepFocus() {
  // After finish() the route can still exist for a while. Without the settle_ test, a pending idle
  // call could pull the focus back from the control that has just received it.
  if (!settle_ || !topmost()) return;
  auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
  if (!window) return;
  Gtk::Widget* focus = window->get_focus();
  if (!focus || !focus->is_ancestor(frame_)) frame_.grab_focus();
}

// Resets the pointer as well, so that the destructor may call this again after finish() has.
void DesktopDialogRoute::forgetPreviousFocus() {
  if (previousFocus_) {
    g_object_remove_weak_pointer(G_OBJECT(previousFocus_), reinterpret_cast<gpointer*>(&previousFocus_));
    previousFocus_ = nullptr;
  }
}

void DesktopDialogRoute::setWindowSizeListener(std::function<void(int width, int height)> listener) {
  windowSizeListener_ = std::move(listener);
}

// The search starts at the widget itself, so a route passed in finds itself; otherwise the nearest
// enclosing one wins.
DesktopDialogRoute& DesktopDialogRoute::of(Gtk::Widget& widget) {
  for (Gtk::Widget* w = &widget; w; w = w->get_parent()) {
    if (auto* route = dynamic_cast<DesktopDialogRoute*>(w)) return *route;
  }
  throw LogicError("the widget is not inside a dialog");
}

bool DesktopDialogRoute::placeFrame(Gtk::Widget* child, Gdk::Rectangle& allocation) {
  // False leaves any other child to the overlay's default placement.
  if (child != &frame_) return false;
  const int width = get_allocated_width();
  const int height = get_allocated_height();
  // Must come before the measuring below: the listener may change limits inside the content, and
  // with them the height the frame asks for.
  if (windowSizeListener_) windowSizeListener_(width, height);
  int minimum = 0;
  int natural = 0;
  if (kind_ == DesktopDialogKind::compact) {
    frame_.get_preferred_width(minimum, natural);
    // First pass, for the width alone, so the height is given as 0. The height is then asked for
    // at the width actually granted: a frame that would like 600 pixels but is limited to 480 is
    // measured at 480, where wrapped text needs more lines.
    const Rect wide = compactDialogRect(width, height, natural, 0, compactMaxWidth_);
    frame_.get_preferred_height_for_width(static_cast<int>(std::lround(wide.width)), minimum, natural);
    allocation = pixels(compactDialogRect(width, height, wide.width, natural, compactMaxWidth_));
  } else {
    frame_.get_preferred_width(minimum, natural);
    // Here the window decides the width, not the content; only the natural height comes from the
    // frame.
    const BoxConstraints body = lumenar::managementConstraints(width, height);
    frame_.get_preferred_height_for_width(static_cast<int>(std::lround(body.maxWidth)), minimum, natural);
    allocation = pixels(managementDialogRect(width, height, natural));
  }
  return true;
}

bool DesktopDialogRoute::on_key_press_event(GdkEventKey* event) {
  // Keys that the focused control inside left alone bubble up to here.
  if (event->keyval == GDK_KEY_Escape && barrierDismissible_) {
    // A held Escape that has closed an editor page must not go on to close
    // the dialog.
    if (stack_.keys().kindOf(*event) == KeyEventKind::down) dismiss();
    // Repeats of a held Escape are consumed as well, without closing anything. When the dialog is
    // not dismissible, Escape goes on to the base class like other keys.
    return true;
  }
  return Gtk::Overlay::on_key_press_event(event);
}

void DesktopDialogRoute::dismiss() { finish(std::any()); }

void DesktopDialogRoute::finish(std::any result) {
  // A second close, such as a double click on a button, ends here, so the completion is settled
  // only once.
  if (!settle_) return;
  // Checked before anything changes, so the dialog is still open and usable after the throw. The
  // types must match exactly: where std::string is awaited, close("name") carries a const char*
  // and throws. An empty result skips the check, as a dismissal has no type.
  if (result.has_value() && std::type_index(result.type()) != resultType_) {
    throw LogicError(std::string("a dialog awaiting a result of type ") + resultType_.name() +
                     " was closed with one of type " + result.type().name());
  }
  // Everything needed after this point is copied out: the dialog is gone
  // from the screen at once, and deleted once its handlers have returned.
  Settle settle = std::exchange(settle_, nullptr);
  destroyWhenIdle(*this);
  // The focus returns before settle runs, so a dialog opened from there notes this control as the
  // one to go back to.
  if (previousFocus_) gtk_widget_grab_focus(previousFocus_);
  forgetPreviousFocus();
  settle(std::move(result));
}

DesktopDialogHeader::DesktopDialogHeader(const std::string& title, std::function<void()> onClose,
                                         const std::string& closeTooltip)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL), onClose_(std::move(onClose)) {
  set_name("dialog-header");
  set_margin_start(16);
  set_margin_top(12);
  set_margin_end(8);
  set_margin_bottom(4);
  title_.set_name("dialog-title");
  title_.set_text(title);
  title_.set_xalign(0);
  title_.set_line_wrap(true);
  title_.set_hexpand(true);
  title_.get_style_context()->add_class(textStyleCssClass(TextStyleRole::titleLarge));
  pack_start(title_, Gtk::PACK_EXPAND_WIDGET);
  // Without a callback there is no button and close_ stays null, which setTexts() relies on.
  if (onClose_) {
    auto* close = Gtk::make_managed<Gtk::Button>();
    close->set_name("dialog-close");
    close->set_image(*Gtk::make_managed<Gtk::Image>("window-close-symbolic", Gtk::ICON_SIZE_BUTTON));
    setTooltip(*close, closeTooltip);
    close->set_relief(Gtk::RELIEF_NONE);
    close->set_valign(Gtk::ALIGN_CENTER);
    close->get_style_context()->add_class("flat");
    close->get_style_context()->add_class("lumenar-compact-icon-button");
    pack_end(*close, Gtk::PACK_SHRINK);
    close_ = close;
    lifetime_.connect(close->signal_clicked(), [this] { onClose_(); });
  }
  // Inside its dialog once it is shown.
  lifetime_.connect(signal_map(), [this] { nameDialog(); });
}

// An existing close button takes whatever tooltip is passed, by default an empty one, so a caller
// with a close button should pass both texts.
void DesktopDialogHeader::setTexts(const std::string& title, const std::string& closeTooltip) {
  title_.set_text(title);
  if (close_) setTooltip(*close_, closeTooltip);
  nameDialog();
}

// Names the nearest enclosing dialog. Outside one it does nothing, and the map handler tries again
// when the header is shown.
void DesktopDialogHeader::nameDialog() {
  for (Gtk::Widget* at = get_parent(); at; at = at->get_parent()) {
    if (auto* route = dynamic_cast<DesktopDialogRoute*>(at)) {
      route->setAccessibleTitle(title_.get_text());
      return;
    }
  }
}

DesktopDialogRoute& DesktopDialogShell::openRoute(Gtk::Widget& inside, DesktopDialogKind kind,
                                                  bool barrierDismissible, std::type_index resultType,
                                                  DesktopDialogRoute::Settle settle) {
  // The route is only built here. It joins the stack in open(), which the callers run once they
  // have the content, because building the content needs the route.
  return *Gtk::make_managed<DesktopDialogRoute>(LayerStack::of(inside), kind, barrierDismissible, resultType,
                                                std::move(settle));
}

Completion<void> DesktopDialogShell::showManagement(Gtk::Widget& inside, ManagementPageBuilder rootPage,
                                                    ManagementWrapper wrapper) {
  Completer<void> closed;
  // No std::any can hold void, so closing this dialog with a value throws a LogicError; only a
  // close without a result settles it.
  DesktopDialogRoute& route = openRoute(inside, DesktopDialogKind::management, true, typeid(void),
                                        [closed](std::any) { closed.complete(); });
  auto* session = Gtk::make_managed<DesktopManagementSession>(route, std::move(rootPage));
  route.open(wrapper ? wrapper(*session) : *session);
  return closed.completion();
}

BoxConstraints DesktopDialogShell::managementConstraints(Gtk::Widget& inside) {
  LayerStack& stack = LayerStack::of(inside);
  // The qualifier is needed: inside this struct the plain name means this member, which takes a
  // widget.
  return lumenar::managementConstraints(stack.get_allocated_width(), stack.get_allocated_height());
}

}  // namespace lumenar
