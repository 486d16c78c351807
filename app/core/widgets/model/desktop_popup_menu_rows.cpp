/*
 * Flattens menu entries into the rows on show and steps the keyboard's choice through them. Rows
 * hold indexes into the entries, not copies, so both lists passed to desktopMenuStep must belong
 * together, and the rows must be rebuilt when an expander opens or closes. One test of
 * selectability serves stepping in both directions, and the first and last rows are found as steps
 * from no row.
 */
#include "core/widgets/model/desktop_popup_menu_rows.h"

namespace lumenar {

std::vector<DesktopMenuRow> desktopMenuRows(const std::vector<DesktopMenuEntrySpec>& entries,
                                            const std::vector<bool>& expanded) {
  std::vector<DesktopMenuRow> rows;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    rows.push_back({i, std::nullopt});
    const bool open = i < expanded.size() && expanded[i];
    if (entries[i].kind != DesktopMenuEntryKind::expander || !open) continue;
    for (std::size_t c = 0; c < entries[i].children.size(); ++c) rows.push_back({i, c});
  }
  return rows;
}

bool desktopMenuSameRows(const std::vector<DesktopMenuEntrySpec>& shown,
                         const std::vector<DesktopMenuEntrySpec>& next) {
  if (shown.size() != next.size()) return false;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    // Works on a copy that takes over the two marks allowed to differ, so the defaulted comparison
    // checks all the rest, children included.
    DesktopMenuEntrySpec marks = next[i];
    marks.checked = shown[i].checked;
    marks.enabled = shown[i].enabled;
    if (marks != shown[i]) return false;
  }
  return true;
}

bool desktopMenuRowSelectable(const std::vector<DesktopMenuEntrySpec>& entries, const DesktopMenuRow& row) {
  if (row.entry >= entries.size()) return false;
  const DesktopMenuEntrySpec& entry = entries[row.entry];
  // A child does not depend on its expander's enabled flag.
  if (row.child) return entry.kind == DesktopMenuEntryKind::expander && *row.child < entry.children.size();
  switch (entry.kind) {
    case DesktopMenuEntryKind::item:
    case DesktopMenuEntryKind::checkedItem:
      return entry.enabled;
    case DesktopMenuEntryKind::expander:
      return true;
    case DesktopMenuEntryKind::header:
    case DesktopMenuEntryKind::divider:
      return false;
  }
  return false;
}

std::optional<std::size_t> desktopMenuStep(const std::vector<DesktopMenuEntrySpec>& entries,
                                           const std::vector<DesktopMenuRow>& rows,
                                           std::optional<std::size_t> current, int step) {
  const std::size_t n = rows.size();
  if (n == 0) return std::nullopt;
  // Only the sign counts: a step of 3 moves like 1, and 0 moves forward.
  const bool forward = step >= 0;
  // From no row (or one that has gone), the walk starts just outside the end
  // it enters from.
  std::size_t at = current && *current < n ? *current : (forward ? n - 1 : 0);
  // The n tries visit each row once and end on the starting one, so a lone selectable row that is
  // already current is returned again.
  for (std::size_t tried = 0; tried < n; ++tried) {
    // Adding n first keeps the unsigned index from wrapping below zero: back from row 0 of 3 gives
    // 2.
    at = forward ? (at + 1) % n : (at + n - 1) % n;
    if (desktopMenuRowSelectable(entries, rows[at])) return at;
  }
  return std::nullopt;
}

std::optional<std::size_t> desktopMenuFirstSelectable(const std::vector<DesktopMenuEntrySpec>& entries,
                                                      const std::vector<DesktopMenuRow>& rows) {
  return desktopMenuStep(entries, rows, std::nullopt, 1);
}

std::optional<std::size_t> desktopMenuLastSelectable(const std::vector<DesktopMenuEntrySpec>& entries,
                                                     const std::vector<DesktopMenuRow>& rows) {
  return desktopMenuStep(entries, rows, std::nullopt, -1);
}

}  // namespace lumenar
