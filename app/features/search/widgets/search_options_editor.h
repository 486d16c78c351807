#pragma once

// The options row under a search tab's query field: the combine and affix
// menus, the three "Ignore …" chips and the scope button. Each change calls
// back with the tab's options with that one field replaced; nothing here
// writes the preferences. At most one of the two menus and the scope picker
// is open; with "search.optionsOpenOnHover" they open on hover. The four
// controls sit left to right, 8 apart, and wrap onto a further line 4 below
// when the width is short.

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/togglebutton.h>

#include <array>
#include <functional>
#include <memory>

#include "core/base/geometry.h"
#include "core/search/search_options.h"
#include "core/state/container.h"
#include "core/widgets/kit_container.h"
#include "core/widgets/model/desktop_crud_toolbar_layout.h"
#include "core/widgets/widget_lifetime.h"
#include "features/search/widgets/search_drop_down.h"
#include "features/search/widgets/search_scope_button.h"

namespace lumenar {

class SearchOptionsEditor : public HeightForWidthContainer {
 public:
  SearchOptionsEditor(lumenar::Container& container, std::function<void(const TextSearchOptions&)> optionsChanged,
                      SearchScopeButtonCallbacks scope);
  ~SearchOptionsEditor() override;

  // The tab's options and the scope button's inputs.
  void update(const TextSearchOptions& options, std::u16string query, std::vector<BibleBook> books,
              SelectableBookUids selectable);

  SearchScopeButton& scopeButton() { return scope_; }
  Gtk::Button& combineButton() { return combine_.button; }
  Gtk::Button& affixButton() { return affix_.button; }
  SearchDropDown& combineMenu() { return *combine_.dropDown; }
  SearchDropDown& affixMenu() { return *affix_.dropDown; }
  Gtk::ToggleButton& flagChip(SearchOptionFlag flag);
  const SearchOptionsMenuClaim& menuClaim() const { return claim_; }

 protected:
  std::vector<Gtk::Widget*> layoutChildren() override;
  void preferredWidth(int& minimum, int& natural) const override;
  void preferredHeightFor(int width, int& minimum, int& natural) const override;
  void place(const Gtk::Allocation& allocation) override;
  void on_remove(Gtk::Widget* child) override;

 private:
  struct OptionMenu {
    Gtk::Button button;
    Gtk::Label label;
    std::unique_ptr<SearchDropDown> dropDown;
    // The open list's line of the current value.
    Gtk::Widget* current = nullptr;
  };

  void buildMenu(OptionMenu& menu, SearchOptionsMenuKind kind, const char* name);
  void fillMenu(Gtk::EventBox& panel, SearchOptionsMenuKind kind);
  void claimMenu(SearchOptionsMenuKind kind);
  void releaseMenu(SearchOptionsMenuKind kind);
  void applyOpenOnHover();
  void chose(const TextSearchOptions& options, SearchDropDown& menu);
  void addItem(Gtk::Widget& child);
  // The shown controls and their natural sizes, in order.
  std::vector<Gtk::Widget*> shownItems() const;
  std::vector<Size> sizesOf(const std::vector<Gtk::Widget*>& items) const;

  lumenar::Container& container_;
  std::function<void(const TextSearchOptions&)> optionsChanged_;
  TextSearchOptions options_;
  SearchOptionsMenuClaim claim_;
  OptionMenu combine_;
  OptionMenu affix_;
  std::array<Gtk::ToggleButton, 3> chips_;
  Gtk::Box chipGroup_;
  SearchScopeButton scope_;
  std::vector<Gtk::Widget*> items_;
  bool syncing_ = false;
  WidgetLifetime lifetime_;
};

}  // namespace lumenar
