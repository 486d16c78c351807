#pragma once

// The tables of the management screens: a header band of sortable columns
// over striped rows that the pointer highlights and the keyboard activates,
// and the caption chip those rows may show. The table does not sort: the
// owner sorts its rows by the current key and direction and builds them in
// that order; the table only reports clicks on sortable headers.
//
//   enum class ProfileColumn { name, shortcut };
//   auto* table = Gtk::make_managed<DesktopSortTable<ProfileColumn>>(
//       std::vector<DesktopTableColumn<ProfileColumn>>{
//           {.label = l10n.name(), .flex = 3, .sortKey = ProfileColumn::name},
//           {.label = l10n.shortcut(), .flex = 2, .sortKey = ProfileColumn::shortcut}},
//       ProfileColumn::name, true);
//   lifetime_.connect(table->signalSort(), [this](ProfileColumn key) { sortBy(key); });
//   table->setRows(profiles.size(), [this](int i) -> Gtk::Widget& { return makeRow(i); });
//
// A row's cells line up with the header when they are laid out by the same
// sizing, inside the same 16-pixel padding:
//
//   auto* cells = Gtk::make_managed<DesktopTableCells>(table->columnSizing());
//   cells->set_margin_start(kDesktopTableSidePadding); ...
//   return *Gtk::make_managed<DesktopStripedTableRow>(i, *cells, selected, DesktopRowActions{...});

#include <gdk/gdk.h>
#include <gtkmm/box.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <sigc++/signal.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/widgets/kit_container.h"
#include "core/widgets/model/desktop_table_columns.h"
#include "core/widgets/virtual_widget_list.h"
#include "core/widgets/widget_lifetime.h"

namespace lumenar {

inline constexpr int kDesktopTableSidePadding = 16;
// Shown instead of the table when there are no rows and the owner gives an
// empty content.
inline constexpr int kDesktopTableEmptyHeight = 184;

template <class Key>
struct DesktopTableColumn {
  std::string label{};
  int flex = 1;
  // When given, the column takes exactly this width and flex is not used.
  std::optional<int> width{};
  // A column without one cannot be sorted.
  std::optional<Key> sortKey{};
  // An icon name shown instead of the label (which becomes its tooltip).
  std::string icon{};
  bool centred = false;
};

// One widget a column, laid out by the columns' sizing: the header band's
// cells, and the owners' row cells under them.
class DesktopTableCells : public HeightForWidthChildList {
 public:
  explicit DesktopTableCells(std::vector<DesktopTableColumnSizing> sizing);

  // Adds the next column's cell (managed).
  void append(Gtk::Widget& cell);
  void setSizing(std::vector<DesktopTableColumnSizing> sizing);
  // The cells, in column order.
  const std::vector<Gtk::Widget*>& cells() const { return children(); }

 protected:
  void preferredWidth(int& minimum, int& natural) const override;
  void preferredHeightFor(int width, int& minimum, int& natural) const override;
  void place(const Gtk::Allocation& allocation) override;

 private:
  std::vector<int> widthsFor(int width) const;

  std::vector<DesktopTableColumnSizing> sizing_;
};

// What a row does when the pointer or the keyboard acts on it; each is
// optional. With onActivate the row takes keyboard focus: a press focuses it
// first, Enter calls onActivate and Space onSelect. Without any, the row is
// only a background.
struct DesktopRowActions {
  std::function<void()> onTap{};
  std::function<void(const GdkEventButton&)> onTapDown{};
  std::function<void()> onActivate{};
  std::function<void()> onSelect{};
};

// A table or list row: its fill alternates by index and marks a selected,
// hovered or focused row (desktopTableRowFill), under its child, with the
// focus ring while the keyboard is on it. A row that takes the focus is read
// out as a list item named by the texts it shows, selected or not.
class DesktopStripedTableRow : public Gtk::EventBox {
 public:
  DesktopStripedTableRow(int rowIndex, Gtk::Widget& child, bool selected, DesktopRowActions actions = {});

  void setSelected(bool selected);
  void setRowIndex(int rowIndex);
  // Replaces the actions; taking onActivate away gives up the keyboard focus.
  void setActions(DesktopRowActions actions);

  int rowIndex() const { return rowIndex_; }
  bool selected() const { return selected_; }
  bool hovered() const { return hovered_; }
  bool focused() const { return focused_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  bool on_enter_notify_event(GdkEventCrossing* event) override;
  bool on_leave_notify_event(GdkEventCrossing* event) override;
  bool on_button_press_event(GdkEventButton* event) override;
  bool on_button_release_event(GdkEventButton* event) override;
  bool on_key_press_event(GdkEventKey* event) override;
  bool on_focus_in_event(GdkEventFocus* event) override;
  bool on_focus_out_event(GdkEventFocus* event) override;

 private:
  bool reactsToClicks() const { return actions_.onTap || actions_.onTapDown || actions_.onActivate; }

  int rowIndex_;
  bool selected_;
  // What it shows, in reading order: its accessible name.
  std::string texts_;
  DesktopRowActions actions_;
  bool hovered_ = false;
  bool focused_ = false;
  bool pressed_ = false;
};

// The typed table's frame, with columns by position.
class DesktopSortTableBase : public Gtk::Box {
 public:
  // Makes the managed widget of row `index`.
  using RowBuilder = std::function<Gtk::Widget&(int index)>;

  // A new set of rows: the old ones go, and the new ones are made as they
  // come into view; rows scrolled out of view are let go again.
  void setRows(int rowCount, RowBuilder builder);
  // Shown alone, centred in an area 184 pixels high, while there are no
  // rows; none shows the header over an empty list.
  void setEmptyContent(Gtk::Widget* content);

  int rowCount() const { return rowCount_; }
  int builtRowCount() const { return static_cast<int>(rows_.builtRowCount()); }
  // The row made for index, or none while it is not in view.
  Gtk::Widget* builtRow(int index) const;
  const std::vector<DesktopTableColumnSizing>& columnSizing() const { return sizing_; }
  // The scrolled list of rows.
  VirtualWidgetList& rowList() { return rows_; }

 protected:
  struct HeaderSpec {
    std::string label;
    std::string icon;
    bool centred = false;
    bool sortable = false;
    DesktopTableColumnSizing sizing;
  };

  DesktopSortTableBase();
  // The header cells are set in place when only the labels or the sort
  // change (one of them may have the keyboard focus).
  void setHeader(std::vector<HeaderSpec> columns, std::optional<std::size_t> sortedColumn, bool ascending);
  // A click on the header cell of a sortable column.
  virtual void headerTapped(std::size_t column) = 0;

 private:
  void showRowsOrEmpty();

  std::vector<DesktopTableColumnSizing> sizing_;
  int rowCount_ = 0;
  Gtk::Widget* emptyContent_ = nullptr;
  Gtk::Box band_;
  DesktopTableCells* headerCells_ = nullptr;
  std::vector<HeaderSpec> header_;
  VirtualWidgetList rows_;
  Gtk::Box emptyArea_;
  WidgetLifetime lifetime_;
};

template <class Key>
class DesktopSortTable : public DesktopSortTableBase {
 public:
  DesktopSortTable(std::vector<DesktopTableColumn<Key>> columns, std::optional<Key> sortKey, bool ascending)
      : columns_(std::move(columns)), sortKey_(std::move(sortKey)), ascending_(ascending) {
    refreshHeader();
  }

  // The owner's new sort; the arrow and the bold label follow it.
  void setSort(std::optional<Key> sortKey, bool ascending) {
    sortKey_ = std::move(sortKey);
    ascending_ = ascending;
    refreshHeader();
  }
  // The columns again (their labels in another language).
  void setColumns(std::vector<DesktopTableColumn<Key>> columns) {
    columns_ = std::move(columns);
    refreshHeader();
  }

  // Emitted with the column's key on a click of a sortable header, also of
  // the current sort column; the owner decides the new key and direction.
  sigc::signal<void(Key)>& signalSort() { return sort_; }

 protected:
  void headerTapped(std::size_t column) override {
    if (column < columns_.size() && columns_[column].sortKey) sort_.emit(*columns_[column].sortKey);
  }

 private:
  void refreshHeader() {
    std::vector<HeaderSpec> specs;
    std::optional<std::size_t> sorted;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      const DesktopTableColumn<Key>& column = columns_[i];
      specs.push_back({column.label, column.icon, column.centred, column.sortKey.has_value(),
                       {column.flex, column.width}});
      if (column.sortKey && sortKey_ && *column.sortKey == *sortKey_) sorted = i;
    }
    setHeader(std::move(specs), sorted, ascending_);
  }

  std::vector<DesktopTableColumn<Key>> columns_;
  std::optional<Key> sortKey_;
  bool ascending_;
  sigc::signal<void(Key)> sort_;
};

// A small chip with a caption, aligned left, in the primary-container
// colours.
class DesktopCaptionChip : public Gtk::Label {
 public:
  explicit DesktopCaptionChip(const std::string& label);
};

}  // namespace lumenar
