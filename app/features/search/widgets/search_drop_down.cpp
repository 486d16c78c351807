/*
 * Drives a button's drop-down panel from three flags: pinned by a click, pointer on the button,
 * pointer on the panel. The panel counts as open while one of them is set. The click, crossing,
 * key and outside-press handlers change the flags and then call sync(), which hides at once but
 * shows from an idle callback. show() builds a new panel each time, has the hooks fill it and adds
 * it to the window's LayerStack; hide() takes it apart again. A claim goes out before the flag it
 * announces is set, and a release only after the panel has been hidden.
 */
#include "features/search/widgets/search_drop_down.h"

#include <gdk/gdkkeysyms.h>
#include <glibmm/main.h>
#include <gtkmm/window.h>

#include <algorithm>

#include "core/widgets/kit_style.h"
#include "core/widgets/layer_stack.h"

namespace lumenar {

namespace {

// The gap below belongs to neither the button nor the panel, so a pointer crossing it leaves one
// before it enters the other. Entering the panel within this delay cancels the pending close.
constexpr unsigned kHoverCloseDelayMs = 50;
constexpr int kPanelGap = 4;

constexpr const char* kCss = R"(
.lumenar-search-drop-down {
  background-color: @lumenar_surface;
  color: @lumenar_on_surface;
  border-radius: 8px;
  border: 1px solid @lumenar_outline_variant;
  box-shadow: 0 3px 8px alpha(@lumenar_shadow, 0.3);
}
)";

}  // namespace

SearchDropDown::SearchDropDown(Gtk::Button& button, SearchOptionsMenuKind kind, SearchDropDownHooks hooks)
    : button_(button), kind_(kind), hooks_(std::move(hooks)) {
  installKitStylesheet("search-drop-down", kCss);
  button_.add_events(Gdk::ENTER_NOTIFY_MASK | Gdk::LEAVE_NOTIFY_MASK);
  // Space and Enter activate the button before it is clicked; a pointer
  // clicks it without.
  lifetime_.connect(button_.signal_activate(), [this] { activatedByKeys_ = true; });
  lifetime_.connect(button_.signal_clicked(), [this] { buttonClicked(); });
  // Connected ahead of the button's default handler; the handlers return false, so the button
  // still gets its own hover handling.
  lifetime_.connect(button_.signal_enter_notify_event(), [this](GdkEventCrossing* e) { return buttonEntered(e); },
                    false);
  lifetime_.connect(button_.signal_leave_notify_event(), [this](GdkEventCrossing* e) { return buttonLeft(e); },
                    false);
}

// Whoever the hooks reach may be going too: they are not told.
SearchDropDown::~SearchDropDown() { hide(false); }

void SearchDropDown::activeMenuChanged(const SearchOptionsMenuClaim& claim) {
  // isOpen() can be true a loop turn before isShown(), while show() still waits in the idle
  // callback; such a panel has to be called off too.
  if (claim.mustCollapse(kind_) && (isOpen() || isShown())) collapse(false);
}

void SearchDropDown::buttonClicked() {
  // Read and cleared together, so that a later pointer click is not taken for a keyboard one.
  const bool byKeys = std::exchange(activatedByKeys_, false);
  // Only an opening click decides this; a click that closes must not change how the panel counts
  // as opened.
  if (!isOpen()) openedByKeys_ = byKeys;
  // With hover on, the pointer's arrival has normally opened the panel before the click. So the
  // first click closes it and sets the suppression, and a second click without leaving finds it
  // closed and pins it open.
  if (openOnHover_) {
    if (isOpen()) {
      lifetime_.end(closeTimer_);
      suppressHoverReopen_ = true;
      pinnedOpen_ = hoverButton_ = hoverPanel_ = false;
      sync();
      if (hooks_.release) hooks_.release(kind_);
    } else {
      if (hooks_.claim) hooks_.claim(kind_);
      pinnedOpen_ = true;
      sync();
    }
    return;
  }
  // Here the pin alone decides, not isOpen(). collapse() also sends the release.
  if (pinnedOpen_) {
    collapse();
    return;
  }
  if (hooks_.claim) hooks_.claim(kind_);
  pinnedOpen_ = true;
  sync();
}

bool SearchDropDown::buttonEntered(GdkEventCrossing* event) {
  // An inferior crossing is between the widget's window and a child window inside it: the pointer
  // has not really arrived or left.
  if (event->detail == GDK_NOTIFY_INFERIOR) return false;
  if (!openOnHover_ || suppressHoverReopen_) return false;
  if (hooks_.claim) hooks_.claim(kind_);
  lifetime_.end(closeTimer_);
  hoverButton_ = true;
  sync();
  return false;
}

bool SearchDropDown::buttonLeft(GdkEventCrossing* event) {
  if (event->detail == GDK_NOTIFY_INFERIOR || !openOnHover_) return false;
  // Lifted before the pin is looked at, so that leaving a pinned button ends the suppression as
  // well.
  suppressHoverReopen_ = false;
  if (pinnedOpen_) return false;
  startCloseTimer(hoverButton_);
  return false;
}

bool SearchDropDown::panelEntered(GdkEventCrossing* event) {
  if (event->detail == GDK_NOTIFY_INFERIOR || !openOnHover_) return false;
  lifetime_.end(closeTimer_);
  hoverPanel_ = true;
  sync();
  return false;
}

bool SearchDropDown::panelLeft(GdkEventCrossing* event) {
  if (event->detail == GDK_NOTIFY_INFERIOR || !openOnHover_ || pinnedOpen_) return false;
  startCloseTimer(hoverPanel_);
  return false;
}

// The flag is one of the two hover flags, cleared when the timer fires.
void SearchDropDown::startCloseTimer(bool& flag) {
  lifetime_.end(closeTimer_);
  // The pointer is to a member of this object, and the timer sits in a slot of lifetime_, so it
  // does not fire after the object has gone.
  bool* cleared = &flag;
  lifetime_.put(closeTimer_, Glib::signal_timeout().connect(
                                 [this, cleared] {
                                   const bool wasOpen = isOpen();
                                   *cleared = false;
                                   sync();
                                   // Only a change from open to closed releases the claim; if
                                   // another flag still holds the panel open, the claim stays.
                                   if (wasOpen && !isOpen() && hooks_.release) hooks_.release(kind_);
                                   return false;
                                 },
                                 kHoverCloseDelayMs));
}

void SearchDropDown::collapse(bool notifyRelease, bool suppressHoverReopen) {
  lifetime_.end(closeTimer_);
  // Taken before the flags are cleared, since a release is due only if the panel was open:
  // collapsing twice releases once.
  const bool wasOpen = isOpen();
  hoverButton_ = hoverPanel_ = pinnedOpen_ = false;
  suppressHoverReopen_ = suppressHoverReopen;
  sync();
  if (notifyRelease && wasOpen && hooks_.release) hooks_.release(kind_);
}

// Showing and hiding follow the flags on the next turn of the loop, after
// the frame in which they changed; a close is immediate so that a choice
// never leaves a stale panel behind.
void SearchDropDown::sync() {
  if (!isOpen()) {
    lifetime_.end(pendingSync_);
    hide();
    return;
  }
  lifetime_.idle(pendingSync_, [this] {
    // Asked again because the flags may have changed since the callback was queued.
    if (isOpen() && !isShown()) show();
  });
}

void SearchDropDown::show() {
  LayerStack* stack = LayerStack::find(button_);
  // Without a layer stack or a mapped button there is nowhere to hang the panel. The flags stay as
  // they are, and a later sync() tries again.
  if (!stack || !button_.get_mapped()) return;
  int x = 0;
  int y = 0;
  if (!button_.translate_coordinates(*stack, 0, 0, x, y)) return;
  stack_ = stack;
  panel_ = Gtk::make_managed<Gtk::EventBox>();
  panel_->set_name("search-drop-down-panel");
  panel_->get_style_context()->add_class("lumenar-search-drop-down");
  panel_->set_halign(Gtk::ALIGN_START);
  panel_->set_valign(Gtk::ALIGN_START);
  const Gdk::Rectangle buttonBox(x, y, button_.get_allocated_width(), button_.get_allocated_height());
  const std::optional<int> left =
      hooks_.place ? std::optional<int>(hooks_.place(buttonBox, stack->get_allocated_width(),
                                                     stack->get_allocated_height()))
                   : std::nullopt;
  panel_->set_margin_start(std::max(0, left.value_or(x)));
  // A button at y = 100 that is 32 high puts the panel's top at 100 + 32 + 4 = 136.
  panel_->set_margin_top(y + button_.get_allocated_height() + kPanelGap);
  panel_->add_events(Gdk::ENTER_NOTIFY_MASK | Gdk::LEAVE_NOTIFY_MASK);
  // The panel's and the gesture's handlers end with them, and both go
  // before this drop-down does (hide() in the destructor).
  panel_->signal_enter_notify_event().connect([this](GdkEventCrossing* e) { return panelEntered(e); }, false);
  panel_->signal_leave_notify_event().connect([this](GdkEventCrossing* e) { return panelLeft(e); }, false);
  // The window may destroy the panel first, when it closes.
  panelDestroyed_ = g_signal_connect_swapped(panel_->gobj(), "destroy", G_CALLBACK(+[](SearchDropDown* self) {
                                               self->panel_ = nullptr;
                                               self->panelDestroyed_ = 0;
                                               self->stack_ = nullptr;
                                               self->outsidePress_.reset();
                                             }),
                                             this);
  if (hooks_.fill) hooks_.fill(*panel_);
  panel_->show_all();
  // A panel that would pass the window's right edge meets it instead.
  // (The preferred width counts the margins.)
  int minimum = 0;
  int natural = 0;
  panel_->get_preferred_width(minimum, natural);
  // In a stack 800 wide, with the margin at 700 and a panel 250 wide, natural is 950, so room is
  // 800 - (950 - 700) = 550 and the margin moves back to 550. A position given by `place` is left
  // alone.
  const int room = stack->get_allocated_width() - (natural - panel_->get_margin_start());
  if (!left && panel_->get_margin_start() > room) panel_->set_margin_start(std::max(0, room));
  stack->addLayer(*panel_, {.blocksShortcuts = false, .holdsFocus = openedByKeys_});
  panel_->signal_key_press_event().connect([this](GdkEventKey* e) { return panelKeyPressed(e); }, false);
  outsidePress_ = Gtk::GestureMultiPress::create(*stack);
  // The capture phase lets the stack see a press before the widgets inside it do, and button 0
  // stands for every mouse button. The gesture does not claim the press, which still reaches its
  // target.
  outsidePress_->set_propagation_phase(Gtk::PHASE_CAPTURE);
  outsidePress_->set_button(0);
  outsidePress_->signal_pressed().connect([this](int, double x, double y) { pressedAnywhere(x, y); });
  if (hooks_.opened) hooks_.opened();
  // The `opened` hook may have closed the panel or already put the focus inside it, so both are
  // checked first.
  if (panel_ && openedByKeys_ && !focusInPanel()) panel_->child_focus(Gtk::DIR_TAB_FORWARD);
}

bool SearchDropDown::focusInPanel() {
  auto* window = panel_ ? dynamic_cast<Gtk::Window*>(panel_->get_toplevel()) : nullptr;
  Gtk::Widget* focus = window ? window->get_focus() : nullptr;
  return focus != nullptr && (focus == panel_ || focus->is_ancestor(*panel_));
}

bool SearchDropDown::panelKeyPressed(GdkEventKey* event) {
  // The mask drops lock keys such as Caps Lock, which would otherwise make every key look
  // modified.
  const guint mods = event->state & gtk_accelerator_get_default_mod_mask();
  if (event->keyval == GDK_KEY_Escape && mods == 0) {
    collapse();
    return true;
  }
  if (mods != 0 && mods != GDK_SHIFT_MASK) return false;
  std::optional<Gtk::DirectionType> arrow;
  switch (event->keyval) {
    case GDK_KEY_Up: case GDK_KEY_KP_Up: arrow = Gtk::DIR_UP; break;
    case GDK_KEY_Down: case GDK_KEY_KP_Down: arrow = Gtk::DIR_DOWN; break;
    case GDK_KEY_Left: case GDK_KEY_KP_Left: arrow = Gtk::DIR_LEFT; break;
    case GDK_KEY_Right: case GDK_KEY_KP_Right: arrow = Gtk::DIR_RIGHT; break;
    default: break;
  }
  // The arrows stop at the panel's edges instead of leaving it.
  if (arrow && mods == 0) {
    panel_->child_focus(*arrow);
    return true;
  }
  const bool tab = event->keyval == GDK_KEY_Tab || event->keyval == GDK_KEY_KP_Tab ||
                   event->keyval == GDK_KEY_ISO_Left_Tab;
  // Without `tabStops`, Tab is left to the toolkit's own focus handling.
  if (!tab || !hooks_.tabStops) return false;
  std::vector<Gtk::Widget*> stops = hooks_.tabStops();
  std::erase_if(stops, [](Gtk::Widget* stop) { return stop == nullptr || !stop->is_sensitive() || !stop->get_mapped(); });
  if (stops.empty()) return false;
  auto* window = dynamic_cast<Gtk::Window*>(panel_->get_toplevel());
  Gtk::Widget* focus = window ? window->get_focus() : nullptr;
  // Focus anywhere inside a stop counts as being on that stop, so a group of chips is left in one
  // step.
  const auto at = std::find_if(stops.begin(), stops.end(), [focus](Gtk::Widget* stop) {
    return focus != nullptr && (focus == stop || focus->is_ancestor(*stop));
  });
  const bool back = (mods & GDK_SHIFT_MASK) != 0 || event->keyval == GDK_KEY_ISO_Left_Tab;
  std::size_t next = 0;
  if (at != stops.end()) {
    const auto here = static_cast<std::size_t>(at - stops.begin());
    // With three stops, going back from 0 gives (0 + 3 - 1) % 3 = 2 and going forward from 2 gives
    // 0. Adding the size first keeps the unsigned subtraction from wrapping. When the focus is on
    // no stop, forward starts at the first and back at the last.
    next = back ? (here + stops.size() - 1) % stops.size() : (here + 1) % stops.size();
  } else if (back) {
    next = stops.size() - 1;
  }
  stops[next]->grab_focus();
  return true;
}

void SearchDropDown::hide(bool notify) {
  outsidePress_.reset();
  if (!panel_) return;
  // The focus would go with the panel. (A drop-down going with its owner
  // leaves the focus alone.)
  if (notify && focusInPanel() && button_.get_mapped()) button_.grab_focus();
  openedByKeys_ = false;
  Gtk::EventBox* panel = panel_;
  // Cleared before the layer is removed, so that whatever the removal sets off already finds the
  // panel not shown.
  panel_ = nullptr;
  // The handler holds a plain pointer to this drop-down, so it must not stay behind on a panel
  // that could outlive it.
  if (panelDestroyed_) g_signal_handler_disconnect(panel->gobj(), panelDestroyed_);
  panelDestroyed_ = 0;
  if (auto* stack = dynamic_cast<LayerStack*>(stack_)) stack->removeLayer(*panel);
  stack_ = nullptr;
  if (notify && hooks_.closed) hooks_.closed();
}

bool SearchDropDown::contains(Gtk::Widget& widget, double stackX, double stackY) const {
  int x = 0;
  int y = 0;
  if (!stack_ || !widget.translate_coordinates(*stack_, 0, 0, x, y)) return false;
  // The left and top edges count as inside, the right and bottom ones do not: a widget 100 wide at
  // x = 40 holds 40 up to, but not including, 140.
  return stackX >= x && stackY >= y && stackX < x + widget.get_allocated_width() &&
         stackY < y + widget.get_allocated_height();
}

void SearchDropDown::pressedAnywhere(double x, double y) {
  if (!panel_) return;
  // A press on the button is left to its click handler. Collapsing here too would let the click
  // that follows find the panel closed and open it again.
  if (contains(button_, x, y) || contains(*panel_, x, y)) return;
  // Closing during the press's own dispatch would destroy the gesture
  // that reports it.
  lifetime_.idle([this] { collapse(); });
}

}  // namespace lumenar
