#pragma once

// A note's floating popover, opened from its raised marker: a layer of the
// window's layer stack, placed under the marker (or above it when there is
// no room; see note_popover_placement.h), at most 320 pixels wide, with
// the note's origin and label in a column at the left, its text, and a
// "Close" link. Long notes scroll inside it, with a hint at the bottom while
// more lies below.
//
// It closes once: on a click anywhere outside it (the click still reaches
// what it lands on, so clicking another marker opens that one), on its
// "Close" link, on Escape, when a scrollable that holds the marker
// scrolls, and when the window changes size. It never closes an earlier
// popover itself.
//
//   view.signalNoteMarkerClicked().connect([&](const PlacedNote& note, RaisedNoteMarkerSpan& marker) {
//     showNotePopover(marker, note.runs, note.label, l10n);
//   });

#include <gtkmm/box.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/gesturemultipress.h>
#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>

#include <string>
#include <vector>

#include "core/reader/note_placement.h"
#include "core/widgets/layer_stack.h"
#include "core/widgets/model/note_popover_placement.h"
#include "core/widgets/widget_lifetime.h"
#include "l10n/app_localizations.h"

namespace lumenar {

class NotePopover;

// Shows the popover of a note whose marker was clicked; nothing when the
// marker is not laid out inside a layer stack. Returns the popover shown.
NotePopover* showNotePopover(Gtk::Widget& marker, const std::vector<NoteDisplayRun>& runs, const std::string& label,
                             const AppLocalizations& l10n);

// What assistive tools call a note's marker and its popover: "Note a".
std::string noteAccessibleName(const std::string& label, const AppLocalizations& l10n);

// What closes a popover besides its own link and Escape. Kept apart, in
// one place, so that it can move onto the layer stack's own outside-click
// and scroll handling.
class NotePopoverDismissal {
 public:
  // Calls dismiss on a press outside `inside` anywhere in the window of
  // `stack`, on a scroll of a scrollable around `marker`, and when the
  // stack changes size.
  NotePopoverDismissal(LayerStack& stack, Gtk::Widget& marker, Gtk::Widget& inside, std::function<void()> dismiss);
  NotePopoverDismissal(const NotePopoverDismissal&) = delete;
  NotePopoverDismissal& operator=(const NotePopoverDismissal&) = delete;
  void stop();

 private:
  Glib::RefPtr<Gtk::GestureMultiPress> outsidePress_;
  std::vector<sigc::connection> connections_;
};

// A box that never asks for more width than its cap: its content wraps
// within it instead.
class WidthCappedBox : public Gtk::Box {
 public:
  WidthCappedBox(Gtk::Orientation orientation, int cap) : Gtk::Box(orientation), cap_(cap) {}

 protected:
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;

 private:
  int cap_;
};

class NotePopover : public Gtk::Box {
 public:
  NotePopover(LayerStack& stack, Gtk::Widget& marker, const Rect& anchor, const std::vector<NoteDisplayRun>& runs,
              const std::string& label, const AppLocalizations& l10n);
  ~NotePopover() override;

  // Closes it; later calls do nothing.
  void dismiss();
  bool dismissed() const { return dismissed_; }
  // Emitted once, when it closes.
  sigc::signal<void()>& signalDismissed() { return dismissedSignal_; }

  const NotePopoverPlacement& placement() const { return placement_; }
  bool scrollHintShown() const { return hintShown_; }
  Gtk::ScrolledWindow& scrollArea() { return scroll_; }
  Gtk::Widget& frame() { return frame_; }

 private:
  Gtk::Widget& makeContent(const std::vector<NoteDisplayRun>& runs, const std::string& label,
                           const AppLocalizations& l10n);
  void updateScrollHint();

  LayerStack& stack_;
  NotePopoverPlacement placement_;
  bool dismissed_ = false;
  bool hintShown_ = false;
  sigc::signal<void()> dismissedSignal_;
  Gtk::EventBox input_;
  WidthCappedBox frame_;
  Gtk::Overlay scrollOverlay_;
  Gtk::ScrolledWindow scroll_;
  Gtk::DrawingArea hint_;
  std::unique_ptr<NotePopoverDismissal> dismissal_;
  WidgetLifetime lifetime_;
};

}  // namespace lumenar
