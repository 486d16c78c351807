#pragma once

// The one popup-menu kit of the screens: every drop-down and context menu is
// opened here, with one look (surface, radius 8, 32-pixel rows, paddings,
// 18-pixel icons) and four kinds of entry: plain and checked items, section
// headers that cannot be chosen, and expanders that open their submenu in
// place. The caller builds the entries, computes the position, shows the
// menu and acts on the value it completes with; nothing is kept between
// menus.
//
//   auto position = DesktopPopupMenu::positionBelow(button_, DesktopMenuAlign::start);
//   if (!position) return;  // no box yet
//   DesktopPopupMenu::show<std::string>(
//       button_,
//       {DesktopPopupMenu::header<std::string>(l10n.editions()),
//        DesktopPopupMenu::checkedItem(current == "KJV", "KJV", std::string("KJV")),
//        DesktopPopupMenu::divider<std::string>(),
//        DesktopPopupMenu::item(l10n.manageBibles(), std::string("__manage_bibles__"))},
//       *position, lifetime_.guarded([this](std::optional<std::string> chosen) {
//         if (chosen) choose(*chosen);
//       }),
//       {.minWidth = 240});
//
// The menu is a layer of the nearest LayerStack above `place`, over a
// transparent layer that takes the whole window: a press outside the menu or
// Escape closes it with nothing; arrow keys, Home and End move among the rows
// that can be chosen; Enter, Space or a click chooses. The completion runs
// once, on a later turn of the main loop, after the layer has gone and the
// focus is back where it was; never when the layer stack went first.

#include <gtkmm/widget.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/theme/model/color_scheme.h"
#include "core/widgets/model/desktop_popup_menu_placement.h"
#include "core/widgets/model/desktop_popup_menu_rows.h"

namespace lumenar {

class LayerStack;

// Width bounds of a menu; without constraints a menu is 112 to 280 pixels
// wide, as wide as its widest row.
struct DesktopMenuConstraints {
  std::optional<int> minWidth{};
  std::optional<int> maxWidth{};
};
inline constexpr int kDesktopMenuDefaultMinWidth = 112;
inline constexpr int kDesktopMenuDefaultMaxWidth = 280;
inline constexpr int kDesktopMenuRowHeight = 32;

// One entry of an expander's submenu.
template <class T>
struct DesktopPopupMenuExpanderChild {
  std::string label;
  // Shown at the row's end (a key chord); empty shows none.
  std::string shortcut;
  T value;
};

// An entry of a menu whose values are T: what it shows, and the value it
// stands for (none for headers, dividers and expanders, whose children carry
// values).
template <class T>
class DesktopMenuEntry {
 public:
  const DesktopMenuEntrySpec& spec() const { return spec_; }
  const std::optional<T>& value() const { return value_; }
  const std::vector<T>& childValues() const { return childValues_; }

 private:
  friend struct DesktopPopupMenu;
  DesktopMenuEntrySpec spec_;
  std::optional<T> value_;
  std::vector<T> childValues_;
};

// What was chosen in a menu shown without values.
struct DesktopMenuChoice {
  std::size_t entry = 0;
  std::optional<std::size_t> child;
  bool operator==(const DesktopMenuChoice&) const = default;
};

// Shows the rows of specs in a menu layer of stack; done gets the chosen row
// or nothing. DesktopPopupMenu::show is this with values.
void showDesktopMenuLayer(LayerStack& stack, std::vector<DesktopMenuEntrySpec> specs, const Edges& position,
                          const DesktopMenuConstraints& constraints,
                          std::function<void(std::optional<DesktopMenuChoice>)> done);
// The same menu, kept open while rows are chosen: each choice goes to
// `chosen`, whose answer (as many entries as before) the rows show from then
// on; done gets nothing when Escape or a press outside closes it.
void showDesktopMenuLayer(LayerStack& stack, std::vector<DesktopMenuEntrySpec> specs, const Edges& position,
                          const DesktopMenuConstraints& constraints,
                          std::function<void(std::optional<DesktopMenuChoice>)> done,
                          std::function<std::vector<DesktopMenuEntrySpec>(const DesktopMenuChoice&)> chosen);

struct DesktopMenuItemOptions {
  bool enabled = true;
  // An icon name of the icon theme; empty shows none.
  std::string icon{};
  std::string shortcut{};
};

struct DesktopPopupMenu {
  DesktopPopupMenu() = delete;

  template <class T>
  static DesktopMenuEntry<T> item(std::string label, T value, DesktopMenuItemOptions options = {}) {
    DesktopMenuEntry<T> entry;
    entry.spec_.kind = DesktopMenuEntryKind::item;
    entry.spec_.label = std::move(label);
    entry.spec_.enabled = options.enabled;
    entry.spec_.icon = std::move(options.icon);
    entry.spec_.shortcut = std::move(options.shortcut);
    entry.value_ = std::move(value);
    return entry;
  }

  // The check mark shows at the row's end when checked.
  template <class T>
  static DesktopMenuEntry<T> checkedItem(bool checked, std::string label, T value, bool enabled = true) {
    DesktopMenuEntry<T> entry;
    entry.spec_.kind = DesktopMenuEntryKind::checkedItem;
    entry.spec_.label = std::move(label);
    entry.spec_.checked = checked;
    entry.spec_.enabled = enabled;
    entry.value_ = std::move(value);
    return entry;
  }

  // A section title that can be neither focused nor chosen.
  template <class T>
  static DesktopMenuEntry<T> header(std::string label) {
    DesktopMenuEntry<T> entry;
    entry.spec_.kind = DesktopMenuEntryKind::header;
    entry.spec_.label = std::move(label);
    entry.spec_.enabled = false;
    return entry;
  }

  // The 1-pixel line between groups of entries.
  template <class T>
  static DesktopMenuEntry<T> divider() {
    DesktopMenuEntry<T> entry;
    entry.spec_.kind = DesktopMenuEntryKind::divider;
    entry.spec_.enabled = false;
    return entry;
  }

  // A row that opens its children below itself, in place, and closes them
  // again; it stands for no value of its own.
  template <class T>
  static DesktopMenuEntry<T> expander(std::vector<DesktopPopupMenuExpanderChild<T>> children, std::string label,
                                      std::string icon = {}) {
    DesktopMenuEntry<T> entry;
    entry.spec_.kind = DesktopMenuEntryKind::expander;
    entry.spec_.label = std::move(label);
    entry.spec_.icon = std::move(icon);
    for (auto& child : children) {
      entry.spec_.children.push_back({std::move(child.label), std::move(child.shortcut)});
      entry.childValues_.push_back(std::move(child.value));
    }
    return entry;
  }

  // Opens the menu in the layer stack above place. Throws LogicError when
  // place lies in no layer stack.
  template <class T>
  static void show(Gtk::Widget& place, std::vector<DesktopMenuEntry<T>> entries, const Edges& position,
                   std::function<void(std::optional<T>)> done, const DesktopMenuConstraints& constraints = {}) {
    std::vector<DesktopMenuEntrySpec> specs = specsOf(entries);
    showDesktopMenuLayer(stackOf(place), std::move(specs), position, constraints,
                         [entries = std::move(entries), done = std::move(done)](std::optional<DesktopMenuChoice> choice) {
                           done(valueOf(entries, choice));
                         });
  }

  // A menu of toggles that stays open: the value of a chosen row goes to
  // `chosen`, which answers the entries to show from then on (one per entry
  // shown, so the rows update in place). Escape or a press outside closes
  // it; `closed` runs then.
  template <class T>
  static void showToggles(Gtk::Widget& place, std::vector<DesktopMenuEntry<T>> entries, const Edges& position,
                          std::function<std::vector<DesktopMenuEntry<T>>(const T&)> chosen,
                          std::function<void()> closed = {}, const DesktopMenuConstraints& constraints = {}) {
    auto shown = std::make_shared<std::vector<DesktopMenuEntry<T>>>(std::move(entries));
    showDesktopMenuLayer(
        stackOf(place), specsOf(*shown), position, constraints,
        [closed = std::move(closed)](std::optional<DesktopMenuChoice>) {
          if (closed) closed();
        },
        [shown, chosen = std::move(chosen)](const DesktopMenuChoice& choice) {
          if (std::optional<T> value = valueOf(*shown, choice)) *shown = chosen(*value);
          return specsOf(*shown);
        });
  }

  static Edges desktopMenuPosition(const Rect& anchor, const Rect& overlay, DesktopMenuAlign align) {
    return lumenar::desktopMenuPosition(anchor, overlay, align);
  }
  static Edges contextMenuPosition(Point pointer, Size overlay) {
    return lumenar::contextMenuPosition(pointer, overlay);
  }
  static DesktopMenuShape shape(const ColorScheme& scheme) { return desktopPopupMenuShape(scheme); }

  // The position under anchor, from the boxes of the anchor and of its layer
  // stack; none while either has no box yet.
  static std::optional<Edges> positionBelow(Gtk::Widget& anchor, DesktopMenuAlign align);
  // The position at (x, y) of widget's own coordinates (where a press
  // landed), in its layer stack; none while there is no box.
  static std::optional<Edges> positionAtPointer(Gtk::Widget& widget, double x, double y);

 private:
  static LayerStack& stackOf(Gtk::Widget& place);

  template <class T>
  static std::vector<DesktopMenuEntrySpec> specsOf(const std::vector<DesktopMenuEntry<T>>& entries) {
    std::vector<DesktopMenuEntrySpec> specs;
    specs.reserve(entries.size());
    for (const auto& entry : entries) specs.push_back(entry.spec_);
    return specs;
  }

  template <class T>
  static std::optional<T> valueOf(const std::vector<DesktopMenuEntry<T>>& entries,
                                  const std::optional<DesktopMenuChoice>& choice) {
    if (!choice || choice->entry >= entries.size()) return std::nullopt;
    const DesktopMenuEntry<T>& entry = entries[choice->entry];
    if (choice->child) {
      if (*choice->child >= entry.childValues_.size()) return std::nullopt;
      return entry.childValues_[*choice->child];
    }
    return entry.value_;
  }
};

}  // namespace lumenar
