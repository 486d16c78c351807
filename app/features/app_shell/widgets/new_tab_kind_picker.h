#pragma once

// The body of a pending tab: "Choose tab type" over three tiles (a search,
// a reader, a tracker), centred in a column at most 480 pixels wide over the
// colour wash. Choosing a tile turns the pending tab into a tab of that kind
// in place; the workspace then puts the new kind's body where the picker
// was. The picker of the tour's pending tab carries the tour's target name
// on its column of tiles.

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/label.h>

#include <vector>

#include "core/state/container.h"
#include "core/widgets/widget_lifetime.h"
#include "core/workspace/workspace_tab_kind.h"
#include "features/app_shell/models/new_tab_picker.h"

namespace lumenar {

class NewTabKindPickerTile : public Gtk::Button {
 public:
  explicit NewTabKindPickerTile(const NewTabPickerTile& tile);

  WorkspaceTabKind kind() const { return kind_; }
  void setTexts(const NewTabPickerTile& tile);
  // The fill and the ink of the tile for the theme's brightness.
  void applyColours(Brightness brightness);

 private:
  WorkspaceTabKind kind_;
  NewTabPaletteRole role_;
  Gtk::Box row_;
  Gtk::Box texts_;
  Gtk::Label title_;
  Gtk::Label subtitle_;
  Glib::RefPtr<Gtk::CssProvider> colours_;
  std::string appliedCss_;
};

class NewTabKindPicker : public Gtk::Box {
 public:
  NewTabKindPicker(lumenar::Container& container, int tabId);

  int tabId() const { return tabId_; }
  Gtk::Box& tiles() { return tiles_; }
  const std::vector<NewTabKindPickerTile*>& tileButtons() const { return tileButtons_; }

 protected:
  void on_style_updated() override;
  void on_map() override;

 private:
  void updateTexts();
  void updateTourTarget();

  lumenar::Container& container_;
  int tabId_;
  Gtk::Box column_;
  Gtk::Label heading_;
  Gtk::Box tiles_;
  std::vector<NewTabKindPickerTile*> tileButtons_;
  WidgetLifetime lifetime_;
};

}  // namespace lumenar
