#pragma once

// The scope button of a search tab's options row: "Scope: " and the scope
// that the query's "@" directives express, and below it the picker with the
// three presets and the two testaments' book chips. Every edit in the picker
// rewrites the query's directives at once; a preset, a Shift+click on a book
// and the end of a press-and-sweep across books commit the pick. By keys:
// Space or Enter on the button opens the picker with the focus in it, Tab
// goes round the presets and the two testaments, the arrows move between
// books, Space toggles one (Shift+Space the range from the last one) and
// commits, Escape closes.

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "core/bible_catalog/bible_book.h"
#include "core/widgets/selectable_chip.h"
#include "features/search/models/scope_picker.h"
#include "features/search/widgets/search_drop_down.h"
#include "l10n/app_localizations.h"

namespace lumenar {

struct SearchScopeButtonCallbacks {
  std::function<void(std::u16string)> queryRewritten;
  std::function<void()> pickCommitted;
  std::function<void(bool)> overlayExpandedChanged;
  std::function<void(SearchOptionsMenuKind)> claim;
  std::function<void(SearchOptionsMenuKind)> release;
};

class SearchScopeButton : public Gtk::Button {
 public:
  explicit SearchScopeButton(SearchScopeButtonCallbacks callbacks);

  // What the button shows: the query (read again at each edit), the tab's
  // edition's books and the uids of those with verses. Hidden without books.
  void update(const AppLocalizations& l10n, std::u16string query, std::vector<BibleBook> books,
              SelectableBookUids selectable);
  void setOpenOnHover(bool openOnHover) { dropDown_.setOpenOnHover(openOnHover); }
  void activeMenuChanged(const SearchOptionsMenuClaim& claim) { dropDown_.activeMenuChanged(claim); }

  SearchDropDown& dropDown() { return dropDown_; }
  const ScopePickerState& pickerState() const { return state_; }
  // The chip of the book in the open picker, else nullptr.
  Gtk::Widget* chipOf(std::int64_t uid);

 private:
  ScopePickerEdits edits() const { return ScopePickerEdits(query_, books_, selectable_); }
  // The text's width on one line in the button's font.
  double textWidth(const std::string& text);
  int placePanel(const Gdk::Rectangle& button, int windowWidth, int windowHeight);
  void fillPanel(Gtk::EventBox& panel);
  void apply(const ScopePickerStep& step);
  void refreshLabel();
  void refreshPanel();
  // The books' visible area and the book chips, where they lie on the screen.
  struct ChipPlaces {
    Rect area;
    std::vector<std::pair<std::int64_t, Rect>> chips;

    std::optional<std::int64_t> bookAt(double rootX, double rootY) const;
  };
  ChipPlaces chipPlaces();
  std::optional<std::int64_t> bookAt(double rootX, double rootY) { return chipPlaces().bookAt(rootX, rootY); }
  bool panelPressed(GdkEventButton* event);
  bool panelMoved(GdkEventMotion* event);
  bool panelReleased(GdkEventButton* event);
  bool chipKeyPressed(std::int64_t uid, GdkEventKey* event);
  std::vector<Gtk::Widget*> panelTabStops();

  struct Chip {
    std::int64_t uid;
    // 0 for the Old Testament, 1 for the New.
    int column;
    SelectableChip* button;
  };
  struct Preset {
    SearchScopeKind kind;
    SelectableChip* button;
  };

  SearchScopeButtonCallbacks callbacks_;
  std::optional<AppLocalizations> l10n_;
  std::u16string query_;
  std::vector<BibleBook> books_;
  SelectableBookUids selectable_;
  ScopePickerState state_;
  Gtk::Label label_;
  std::vector<Chip> chips_;
  // Each testament's book that Tab comes back to.
  std::array<SelectableChip*, 2> currentChips_{};
  std::vector<Preset> presets_;
  std::vector<Gtk::Label*> columnTitles_;
  // The open panel's size and place, and its scrolling area of books.
  ScopeOverlayLayout layout_;
  Gtk::ScrolledWindow* booksArea_ = nullptr;
  // Where the pointer was at the last press or motion of a sweep.
  Point sweptTo_;
  SearchDropDown dropDown_;
};

}  // namespace lumenar
