#pragma once

// The drop-down behaviour shared by the options row's two menus and its
// scope picker: a button whose panel hangs 4 pixels below its left edge, in a
// layer of the window. With "open on hover" the pointer on the button opens
// the panel at once and leaving the button and the panel closes it 50 ms
// later; a click pins it open, and a click on an open button closes it and
// keeps hover from reopening it until the pointer has left. Without it a
// click opens the panel and a second click closes it. In both modes a press
// outside the button and the panel closes it, and so does another menu of
// the row claiming to be the open one.
//
// Opened from the keyboard (Space or Enter on the button) the panel takes
// the focus and keeps it: Tab goes round inside it (through `tabStops` when
// given), the arrows move within it, Escape closes it. A panel that closes
// with the focus inside gives it back to the button.

#include <gtkmm/button.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/gesturemultipress.h>

#include <functional>
#include <optional>
#include <vector>

#include "core/widgets/widget_lifetime.h"
#include "features/search/models/search_option_menus.h"

namespace lumenar {

struct SearchDropDownHooks {
  // The row's claim and release of the open menu.
  std::function<void(SearchOptionsMenuKind)> claim;
  std::function<void(SearchOptionsMenuKind)> release;
  // Where the panel's left edge goes in the window's layer stack, from the
  // button's box there and the stack's size; asked each time it opens,
  // before `fill`. Without it the panel hangs below the button's left edge,
  // moved left where it would pass the window's right edge.
  std::function<int(const Gdk::Rectangle& button, int stackWidth, int stackHeight)> place;
  // Fills the panel each time it opens; the panel is empty then.
  std::function<void(Gtk::EventBox& panel)> fill;
  // The panel opened, or closed (after it has gone).
  std::function<void()> opened;
  std::function<void()> closed;
  // The controls Tab and Shift+Tab go round in the panel, in order, when
  // not every control inside is one (a group of chips is one stop).
  std::function<std::vector<Gtk::Widget*>()> tabStops;
};

class SearchDropDown {
 public:
  // The button outlives the drop-down.
  SearchDropDown(Gtk::Button& button, SearchOptionsMenuKind kind, SearchDropDownHooks hooks);
  ~SearchDropDown();
  SearchDropDown(const SearchDropDown&) = delete;
  SearchDropDown& operator=(const SearchDropDown&) = delete;

  void setOpenOnHover(bool openOnHover) { openOnHover_ = openOnHover; }
  // The row's open menu changed: another menu's claim closes this one
  // without releasing.
  void activeMenuChanged(const SearchOptionsMenuClaim& claim);

  bool isOpen() const { return pinnedOpen_ || hoverButton_ || hoverPanel_; }
  bool isShown() const { return panel_ != nullptr; }
  // The open panel was opened from the keyboard.
  bool openedByKeys() const { return openedByKeys_; }
  // The panel while shown, else nullptr.
  Gtk::EventBox* panel() { return panel_; }

  // Closes the panel: the row's claim released when notifyRelease.
  void collapse(bool notifyRelease = true, bool suppressHoverReopen = false);

 private:
  void buttonClicked();
  bool buttonEntered(GdkEventCrossing* event);
  bool buttonLeft(GdkEventCrossing* event);
  bool panelEntered(GdkEventCrossing* event);
  bool panelLeft(GdkEventCrossing* event);
  void startCloseTimer(bool& flag);
  void sync();
  void show();
  void hide(bool notify = true);
  void pressedAnywhere(double x, double y);
  bool panelKeyPressed(GdkEventKey* event);
  bool focusInPanel();
  bool contains(Gtk::Widget& widget, double stackX, double stackY) const;

  Gtk::Button& button_;
  const SearchOptionsMenuKind kind_;
  SearchDropDownHooks hooks_;
  bool openOnHover_ = false;
  bool hoverButton_ = false;
  bool hoverPanel_ = false;
  bool pinnedOpen_ = false;
  bool suppressHoverReopen_ = false;
  bool activatedByKeys_ = false;
  bool openedByKeys_ = false;
  Gtk::EventBox* panel_ = nullptr;
  gulong panelDestroyed_ = 0;
  Gtk::Widget* stack_ = nullptr;
  Glib::RefPtr<Gtk::GestureMultiPress> outsidePress_;
  Lifetime::Slot closeTimer_;
  Lifetime::Slot pendingSync_;
  WidgetLifetime lifetime_;
};

}  // namespace lumenar
