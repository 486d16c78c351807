#pragma once

// The pickers of the typographic profile editor: drop-downs of quotes,
// dashes, spaces and of one or two spaces, and the two sections built from
// them. Each shows the value it is given (update) and reports a choice; none
// keeps a value of its own, so showing a value never reports it back.
//
//   auto* levels = Gtk::make_managed<QuoteLevelsSection>(l10n, [this](TypographicProfile p) { setDraft(p); });
//   levels->update(draft);

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/grid.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/formatting/typographic_profile/typographic_profile.h"
#include "core/widgets/widget_lifetime.h"
#include "features/typographic_profiles/widgets/typographic_value_items.h"
#include "l10n/app_localizations.h"

namespace lumenar {

// An outlined, dense field: its caption (when not empty) over a button that
// shows the closed text and opens the items in a popup menu below it (a
// click, Space or Enter). Assistive tools read the button by its caption
// (setAccessibleName where there is none) with the closed text as its
// description.
class TypographicValueDropdown : public Gtk::Box {
 public:
  using Items = std::function<std::vector<TypographicValueItem>(std::int64_t current)>;
  using Closed = std::function<std::string(std::int64_t current)>;

  TypographicValueDropdown(const std::string& caption, Items items, Closed closed,
                           std::function<void(std::int64_t)> onChange);

  void setValue(std::int64_t value);
  std::int64_t value() const { return value_; }
  // The text of the closed field.
  std::string shownText() const { return text_.get_text(); }
  Gtk::Button& field() { return button_; }

 private:
  void openMenu();

  Items items_;
  Closed closed_;
  std::function<void(std::int64_t)> onChange_;
  std::int64_t value_ = 0;
  Gtk::Label caption_;
  Gtk::Button button_;
  Gtk::Box content_;
  Gtk::Label text_;
  Gtk::Image arrow_;
  WidgetLifetime lifetime_;
};

TypographicValueDropdown* makeQuoteDropdown(const AppLocalizations& l10n, const std::string& caption,
                                            std::function<void(std::int64_t)> onChange);
TypographicValueDropdown* makeDashDropdown(const AppLocalizations& l10n, const std::string& caption,
                                           std::function<void(std::int64_t)> onChange);
TypographicValueDropdown* makeSpaceKindDropdown(const AppLocalizations& l10n, const std::string& caption,
                                                std::function<void(std::int64_t)> onChange);
// "1" and "2"; shows a stored count limited to that range.
TypographicValueDropdown* makeAfterCountDropdown(std::function<void(int)> onChange);

// Opening, inner space and closing of the levels 1 to 3.
class QuoteLevelsSection : public Gtk::Box {
 public:
  QuoteLevelsSection(const AppLocalizations& l10n, std::function<void(TypographicProfile)> onChange);
  void update(const TypographicProfile& profile);

 private:
  struct Level {
    TypographicValueDropdown* open = nullptr;
    TypographicValueDropdown* space = nullptr;
    TypographicValueDropdown* close = nullptr;
  };

  std::function<void(TypographicProfile)> onChange_;
  TypographicProfile profile_;
  std::array<Level, 3> levels_;
};

// The spaces before and after the punctuation marks, one row a mark.
class SpaceProcessingGrid : public Gtk::Grid {
 public:
  SpaceProcessingGrid(const AppLocalizations& l10n, std::function<void(TypographicProfile)> onChange);
  void update(const TypographicProfile& profile);

 private:
  // The cell of a field: shows it from a profile, and replaces it in one.
  struct Cell {
    TypographicValueDropdown* dropdown = nullptr;
    std::function<std::int64_t(const TypographicProfile&)> read;
  };

  void addRow(int row, const std::string& mark, Cell before, Cell after);
  Cell spaceCell(const AppLocalizations& l10n, std::int64_t TypographicProfile::*field);
  Cell countCell(int TypographicProfile::*field);

  std::function<void(TypographicProfile)> onChange_;
  TypographicProfile profile_;
  std::vector<Cell> cells_;
  // The column headings, which name the drop-downs with the rows' marks.
  std::string before_;
  std::string after_;
};

}  // namespace lumenar
