#pragma once

// The rows of an open popup menu, without their values: what each entry
// shows, which rows an expanded expander adds, and which rows the keyboard
// and the pointer can choose. The typed menu (core/widgets/desktop_popup_menu.h)
// keeps the values beside these.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace lumenar {

enum class DesktopMenuEntryKind { item, checkedItem, header, divider, expander };

struct DesktopMenuChildSpec {
  std::string label;
  // Shown at the row's end; empty shows none.
  std::string shortcut;
  bool operator==(const DesktopMenuChildSpec&) const = default;
};

struct DesktopMenuEntrySpec {
  DesktopMenuEntryKind kind = DesktopMenuEntryKind::item;
  std::string label;
  std::string shortcut;
  // An icon name of the icon theme; empty shows none.
  std::string icon;
  bool enabled = true;
  bool checked = false;
  // An expander's submenu, in display order.
  std::vector<DesktopMenuChildSpec> children;
  bool operator==(const DesktopMenuEntrySpec&) const = default;
};

// One shown row: an entry, or a child of an expanded expander.
struct DesktopMenuRow {
  std::size_t entry = 0;
  std::optional<std::size_t> child;
  bool operator==(const DesktopMenuRow&) const = default;
};

// The rows shown for the entries when the expanders whose flag is set in
// expanded (one flag per entry; missing flags are false) are open.
std::vector<DesktopMenuRow> desktopMenuRows(const std::vector<DesktopMenuEntrySpec>& entries,
                                            const std::vector<bool>& expanded);

// Whether the row can be chosen (or, for an expander, toggled): enabled
// items, checked items, expanders and their children; never headers,
// dividers or disabled items.
bool desktopMenuRowSelectable(const std::vector<DesktopMenuEntrySpec>& entries, const DesktopMenuRow& row);

// Whether next shows the same rows as shown, changed at most in their check
// marks and whether they can be chosen: an open menu then updates its rows
// where they stand instead of making them again.
bool desktopMenuSameRows(const std::vector<DesktopMenuEntrySpec>& shown, const std::vector<DesktopMenuEntrySpec>& next);

// The selectable row after (step 1) or before (step −1) current, wrapping
// around the ends; from no current row, the first (step 1) or the last.
// None when no row is selectable.
std::optional<std::size_t> desktopMenuStep(const std::vector<DesktopMenuEntrySpec>& entries,
                                           const std::vector<DesktopMenuRow>& rows,
                                           std::optional<std::size_t> current, int step);

// The first or the last selectable row.
std::optional<std::size_t> desktopMenuFirstSelectable(const std::vector<DesktopMenuEntrySpec>& entries,
                                                      const std::vector<DesktopMenuRow>& rows);
std::optional<std::size_t> desktopMenuLastSelectable(const std::vector<DesktopMenuEntrySpec>& entries,
                                                     const std::vector<DesktopMenuRow>& rows);

}  // namespace lumenar
