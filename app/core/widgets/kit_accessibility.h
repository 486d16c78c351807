#pragma once

// What assistive tools read of the kit's controls, and how a control inside a
// scrolling page treats the pointer's wheel.
//
//   nameAfter(switch_, label_);            // read as the label says, now and after every relabelling
//   describeWith(switch_, description_);   // and described by the line under it
//   takeWheelOnlyWhenFocused(combo_);      // the wheel scrolls the page unless the combo has the focus
//
// A control whose label is a sibling (a switch beside its row's text, a check
// box beside a wrapping caption) has no name of its own: screen readers would
// read "toggle button" and nothing else.

#include <cairomm/context.h>
#include <gtkmm/label.h>
#include <gtkmm/widget.h>

#include <string>

namespace lumenar {

// Links the label to the control (the label-for and labelled-by relations)
// and gives the control the label's text as its accessible name, also each
// time the label's text changes.
void nameAfter(Gtk::Widget& control, Gtk::Label& label);

// The control's accessible description follows the label's text (a row's
// description line).
void describeWith(Gtk::Widget& control, Gtk::Label& description);

void setAccessibleName(Gtk::Widget& control, const std::string& name);
void setAccessibleDescription(Gtk::Widget& control, const std::string& description);

// A drop-down, spin button or slider inside a scrolling page changes its
// value with the wheel only while it has the keyboard focus; otherwise the
// wheel goes on to the page, which scrolls. (Scrolling a form with the
// pointer resting on a drop-down would change its value unseen.)
void takeWheelOnlyWhenFocused(Gtk::Widget& control);

// The theme's focus ring, inside the widget's edges, while the keyboard's
// focus is on it: for widgets that draw themselves and nothing else that
// would show the focus.
void drawFocusRing(Gtk::Widget& widget, const Cairo::RefPtr<Cairo::Context>& cr);

// Whether the window's keyboard focus is on the widget or inside it.
bool focusIsWithin(const Gtk::Widget& widget);

}  // namespace lumenar
