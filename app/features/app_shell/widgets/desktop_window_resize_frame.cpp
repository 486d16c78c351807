/*
 * Lays eight event boxes over the content, one for each side and corner, and turns a primary press
 * on one into a resize by the window manager. One table gives each box its alignment and cursor,
 * and its order sets the stacking. Both flags, enabled and maximized, pass through showEdges
 * whenever they are set, so visibility is derived in one place.
 */
#include "features/app_shell/widgets/desktop_window_resize_frame.h"

#include <gdkmm/cursor.h>
#include <gdkmm/display.h>

#include <string>

namespace lumenar {

namespace {

// Where a box lies in the overlay: FILL stretches it along that axis, START and END hold it to one
// side. `cursor` is a cursor name for GDK.
struct EdgePlace {
  WindowEdge edge;
  Gtk::Align halign;
  Gtk::Align valign;
  const char* cursor;
};

// Corners last, so that they lie above the edges they meet.
constexpr std::array<EdgePlace, 8> kPlaces = {{
    {WindowEdge::top, Gtk::ALIGN_FILL, Gtk::ALIGN_START, "n-resize"},
    {WindowEdge::bottom, Gtk::ALIGN_FILL, Gtk::ALIGN_END, "s-resize"},
    {WindowEdge::left, Gtk::ALIGN_START, Gtk::ALIGN_FILL, "w-resize"},
    {WindowEdge::right, Gtk::ALIGN_END, Gtk::ALIGN_FILL, "e-resize"},
    {WindowEdge::topLeft, Gtk::ALIGN_START, Gtk::ALIGN_START, "nw-resize"},
    {WindowEdge::topRight, Gtk::ALIGN_END, Gtk::ALIGN_START, "ne-resize"},
    {WindowEdge::bottomLeft, Gtk::ALIGN_START, Gtk::ALIGN_END, "sw-resize"},
    {WindowEdge::bottomRight, Gtk::ALIGN_END, Gtk::ALIGN_END, "se-resize"},
}};

const EdgePlace& placeOf(WindowEdge edge) {
  for (const EdgePlace& place : kPlaces) {
    if (place.edge == edge) return place;
  }
  // An edge missing from the table would be placed as the last entry, bottomRight.
  return kPlaces.back();
}

}  // namespace

DesktopWindowResizeFrame::Edge::Edge(WindowManagerClient& windowManager, WindowEdge edge)
    : windowManager_(windowManager), edge_(edge) {
  const EdgePlace& place = placeOf(edge);
  // Without a visible window the box takes input but paints no background over the content.
  set_visible_window(false);
  set_halign(place.halign);
  set_valign(place.valign);
  // A corner reaches twice the edge along both sides, so it is easy to hit.
  const bool corner = place.halign != Gtk::ALIGN_FILL && place.valign != Gtk::ALIGN_FILL;
  // With a width of 8, a corner asks for 16 by 16 and the top edge for -1 by 8, where -1 sets no
  // minimum along the filled side.
  const int across = corner ? 2 * kResizeEdgeWidth : kResizeEdgeWidth;
  set_size_request(place.halign == Gtk::ALIGN_FILL ? -1 : across, place.valign == Gtk::ALIGN_FILL ? -1 : across);
  add_events(Gdk::BUTTON_PRESS_MASK);
}

void DesktopWindowResizeFrame::Edge::on_realize() {
  // The base class goes first, as there is no window to give a cursor to before the widget is
  // realized.
  Gtk::EventBox::on_realize();
  if (auto window = get_window()) {
    window->set_cursor(Gdk::Cursor::create(get_display(), placeOf(edge_).cursor));
  }
}

bool DesktopWindowResizeFrame::Edge::on_button_press_event(GdkEventButton* event) {
  // GTK reports a double click as an extra event after the plain press; the type check keeps that
  // from starting a second resize.
  if (event->type != GDK_BUTTON_PRESS || event->button != 1) return false;
  windowManager_.startResizing(edge_);
  return true;
}

DesktopWindowResizeFrame::DesktopWindowResizeFrame(WindowManagerClient& windowManager, Gtk::Widget& child)
    : windowManager_(windowManager) {
  set_name("resize-frame");
  add(child);
  for (std::size_t i = 0; i < kPlaces.size(); ++i) {
    edges_[i] = Gtk::make_managed<Edge>(windowManager_, kPlaces[i].edge);
    edges_[i]->set_name(std::string("resize-") + std::string(windowEdgeName(kPlaces[i].edge)));
    // Shown and hidden here only, whatever show_all does around it.
    edges_[i]->set_no_show_all(true);
    add_overlay(*edges_[i]);
  }
  showEdges();
  // Listening starts before the query below, so a change in between is not missed; the query
  // supplies the state the window already had.
  lifetime_.hold(windowManager_.listen([this](const WindowEvent& event) {
    if (event.kind == WindowEventKind::maximize) setMaximized(true);
    if (event.kind == WindowEventKind::unmaximize) setMaximized(false);
  }));
  windowManager_.isMaximized(lifetime_.guarded([this](CallOutcome<bool> maximized) {
    if (maximized.ok()) setMaximized(maximized.value());
  }));
}

void DesktopWindowResizeFrame::setEnabled(bool enabled) {
  enabled_ = enabled;
  showEdges();
}

void DesktopWindowResizeFrame::setMaximized(bool maximized) {
  maximized_ = maximized;
  showEdges();
}

void DesktopWindowResizeFrame::showEdges() {
  for (Edge* edge : edges_) edge->set_visible(edgesShown());
}

}  // namespace lumenar
