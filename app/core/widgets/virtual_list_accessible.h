#pragma once

// What assistive tools see of a virtual list: its rows area is one drawing,
// so its accessible (a list box that manages its descendants, as the
// toolkit's own tree does) makes a list item of each laid-out row, named with
// what the row says, selectable, focused where the keyboard is, with an
// "activate" action where activating means something, and its box on the
// screen. What a row draws that can be pressed (a note's marker) is a button
// inside its item, with its name, its box and a "click" action. While the
// screen is changing what the rows hold (a search under way) the list is
// busy. The screen tells what its rows mean through VirtualListRowSemantics;
// the list tells the accessible when rows come and go or change.
//
//   class HitRows : public VirtualListDelegate, public VirtualListRowSemantics { ... };
//   list_.setRowSemantics(&rows_);
//   list_.setAccessibleName(l10n.searchResultsListName());

#include <gtkmm/drawingarea.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/widgets/model/virtual_list_extents.h"

namespace lumenar {

// Something drawn inside a row that a person presses (a note's marker): what
// it is called, and its box in the row's coordinates.
struct VirtualListRowPart {
  std::string name;
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  bool operator==(const VirtualListRowPart&) const = default;
};

// What the rows mean beyond their drawing, answered by the screen for a row
// index.
class VirtualListRowSemantics {
 public:
  virtual ~VirtualListRowSemantics() = default;
  // What a person reads in the row, as one text.
  virtual std::string rowName(std::size_t index) const = 0;
  virtual bool rowSelected(std::size_t index) const = 0;
  // The row the keyboard is on (it moves with the arrows).
  virtual bool rowIsCursor(std::size_t index) const = 0;
  // What activating the row does, as the screen words it ("Read Genesis 1"),
  // or none when activating it does nothing.
  virtual std::optional<std::string> rowActionName(std::size_t index) const = 0;
  virtual void activateRow(std::size_t index) = 0;
  // An assistive tool moves the keyboard to the row.
  virtual void moveCursorToRow(std::size_t index) = 0;
  // What the row draws that can be pressed, in reading order; and pressing
  // one, as a click on it does.
  virtual std::vector<VirtualListRowPart> rowParts(std::size_t /*index*/) const { return {}; }
  virtual void pressRowPart(std::size_t /*index*/, std::size_t /*part*/) {}
};

// What the accessible reads of the list whose rows it exposes; the list
// (virtual_list.h) implements it.
class VirtualListRowsSource {
 public:
  // The rows in view, by index, with offsets from the top of the content.
  virtual const std::vector<VirtualListRow>& laidOutRows() const = 0;
  virtual double scrollOffset() const = 0;
  virtual VirtualListRowSemantics* rowSemantics() const = 0;
  virtual const std::string& accessibleName() const = 0;
  virtual bool busy() const = 0;

 protected:
  ~VirtualListRowsSource() = default;
};

// The rows area of a virtual list: a drawing area whose accessible exposes
// the list's laid-out rows. Every call tells the accessible, when one has
// been made (an assistive tool asked), and costs nothing otherwise.
class VirtualListRowsArea : public Gtk::DrawingArea {
 public:
  // The list outlives the area's use of it: the list's destructor ends it.
  explicit VirtualListRowsArea(VirtualListRowsSource& list);
  ~VirtualListRowsArea() override;

  // The list holds other rows altogether: every row exposed so far goes.
  void rowsReplaced();
  // After a layout or a change of the rows' states (the selection, the
  // cursor, the focus): rows that came into view are added, those that left
  // go, and changed states are announced; with namesChanged the rows'
  // contents changed too.
  void rowsChanged(bool namesChanged = false);
  // The list's own name changed.
  void nameChanged();
  // The list became busy or stopped being so.
  void busyChanged(bool busy);
  // The list is going: the accessible no longer reads it.
  void detach();
};

}  // namespace lumenar
