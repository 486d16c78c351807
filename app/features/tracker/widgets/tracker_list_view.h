#pragma once

// The list level of a tracker tab: an add button at the top right and the
// trackers, one row each (progress circle, name, goal date), over the colour
// wash. A tap on a row opens that tracker's books; the add button opens the
// edit dialog for a new tracker. Tracker files that could not be read are
// listed after the others with their file names, so none goes missing
// silently.

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/listbox.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/spinner.h>
#include <gtkmm/stack.h>

#include <optional>
#include <string>
#include <vector>

#include "core/state/container.h"
#include "core/widgets/max_width_bin.h"
#include "core/widgets/widget_lifetime.h"

namespace lumenar {

class TrackerListView : public Gtk::Box {
 public:
  TrackerListView(lumenar::Container& container, int tabId);
  // Shows the cells' current values.
  void refresh();
  Gtk::ListBox& rows() { return rows_; }
  // Gives the keyboard focus to the row of that tracker (back from its
  // books), else to the first tracker's row, else to the add button.
  void focusEntry(const std::optional<std::string>& guid);

 private:
  void createTracker();
  void openTracker(const std::string& guid);

  lumenar::Container& container_;
  int tabId_;
  Gtk::Box page_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Button add_;
  Gtk::Stack states_;
  Gtk::Spinner spinner_;
  Gtk::Label* error_;
  Gtk::Label* empty_;
  Gtk::ScrolledWindow scroller_;
  Gtk::ListBox rows_;
  // At most 480 wide, centred.
  MaxWidthBin rowsColumn_{rows_, 480};
  std::vector<std::string> rowGuids_;
  WidgetLifetime lifetime_;
};

}  // namespace lumenar
