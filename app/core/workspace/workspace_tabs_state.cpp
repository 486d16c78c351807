/*
 * Computes each change to the tab set on a copy and returns the copy, leaving the input state
 * untouched. Tabs are kept twice, as values in tabsById and as ids in tabOrder, so opening and
 * closing update both, while moving touches only the order and retitling only the values. Lookups
 * go by id, and new ids come from nextId, which is carried along through every change.
 */
#include "core/workspace/workspace_tabs_state.h"

#include <algorithm>
#include <string_view>

#include "core/base/utf16.h"

namespace lumenar {

namespace {

// Trims the shared white-space set from both ends of UTF-8 text; a malformed
// byte counts as text, so nothing is lost.
std::string trimUtf8(std::string_view text) {
  std::size_t start = std::string::npos;
  std::size_t end = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t at = pos;
    const std::optional<char32_t> c = decodeUtf8At(text, pos);
    // White space moves neither mark, so an inner space is kept once later text pushes end past
    // it. For two spaces, "a b" and one more space, start is 2 and end is 5, which gives "a b".
    if (c && isTrimSpace(*c)) continue;
    if (start == std::string::npos) start = at;
    end = pos;
  }
  // Text of white space only never sets start and gives an empty string.
  if (start == std::string::npos) return {};
  return std::string(text.substr(start, end - start));
}

std::vector<WorkspaceTab> replacingTab(const std::vector<WorkspaceTab>& tabs, const WorkspaceTab& replacement) {
  std::vector<WorkspaceTab> out = tabs;
  for (WorkspaceTab& tab : out) {
    // The tab is overwritten where it stands, so the opening order is kept.
    if (tab.id == replacement.id) tab = replacement;
  }
  return out;
}

}  // namespace

WorkspaceTab WorkspaceTab::copyWith(std::optional<WorkspaceTabKind> newKind, std::optional<std::string> newTitle,
                                    bool dropTitle) const {
  WorkspaceTab out = *this;
  if (newKind) out.kind = *newKind;
  if (dropTitle) {
    out.title.reset();
  } else if (newTitle) {
    out.title = std::move(newTitle);
  }
  return out;
}

WorkspaceTabsState WorkspaceTabsState::initial(WorkspaceTabKind kind) {
  return WorkspaceTabsState{{WorkspaceTab{1, kind, std::nullopt}}, {1}, 1, 2};
}

WorkspaceTabsState WorkspaceTabsState::single(int id) {
  // nextId is set just above the id given, so the caller must pass one that has not been used
  // before.
  return WorkspaceTabsState{{WorkspaceTab{id, WorkspaceTabKind::pending, std::nullopt}}, {id}, id, id + 1};
}

const WorkspaceTab* WorkspaceTabsState::tab(int id) const {
  for (const WorkspaceTab& t : tabsById) {
    if (t.id == id) return &t;
  }
  return nullptr;
}

std::optional<WorkspaceTab> WorkspaceTabsState::activeTab() const {
  if (const WorkspaceTab* t = tab(activeTabId)) return *t;
  return std::nullopt;
}

std::optional<int> WorkspaceTabsState::positionOf(int id) const {
  const auto it = std::find(tabOrder.begin(), tabOrder.end(), id);
  if (it == tabOrder.end()) return std::nullopt;
  return static_cast<int>(it - tabOrder.begin());
}

WorkspaceTabsState withNewTab(const WorkspaceTabsState& state, WorkspaceTabKind kind, std::optional<int> afterId) {
  WorkspaceTabsState next = state;
  const int id = state.nextId;
  // The position is found before the insert, which may invalidate iterators. With order 1, 2, 3,
  // afterId 1 and nextId 4 the strip becomes 1, 4, 2, 3, while tabsById gets the new tab at its
  // end.
  auto at = next.tabOrder.end();
  if (afterId) {
    const auto after = std::find(next.tabOrder.begin(), next.tabOrder.end(), *afterId);
    if (after != next.tabOrder.end()) at = after + 1;
  }
  next.tabOrder.insert(at, id);
  next.tabsById.push_back(WorkspaceTab{id, kind, std::nullopt});
  next.activeTabId = id;
  next.nextId = id + 1;
  return next;
}

std::optional<WorkspaceTabsState> withPendingResolved(const WorkspaceTabsState& state, int id,
                                                      WorkspaceTabKind kind) {
  const WorkspaceTab* tab = state.tab(id);
  if (!tab || tab->kind != WorkspaceTabKind::pending) return std::nullopt;
  WorkspaceTabsState next = state;
  next.tabsById = replacingTab(state.tabsById, tab->copyWith(kind, std::nullopt, true));
  return next;
}

std::optional<WorkspaceTabsState> withTabTitle(const WorkspaceTabsState& state, int id,
                                               const std::optional<std::string>& title) {
  const WorkspaceTab* tab = state.tab(id);
  if (!tab || tab->kind == WorkspaceTabKind::pending) return std::nullopt;
  std::optional<std::string> trimmedTitle;
  if (title) {
    std::string t = trimUtf8(*title);
    if (!t.empty()) trimmedTitle = std::move(t);
  }
  // Compared after trimming, so a title that differs only in outer white space changes nothing.
  if (trimmedTitle == tab->title) return std::nullopt;
  WorkspaceTabsState next = state;
  // An absent title tells copyWith to keep the old one, so clearing needs the dropTitle flag as
  // well.
  next.tabsById = replacingTab(state.tabsById, tab->copyWith(std::nullopt, trimmedTitle, !trimmedTitle));
  return next;
}

std::optional<WorkspaceTabsState> withSelectedTab(const WorkspaceTabsState& state, int id) {
  if (!state.tab(id)) return std::nullopt;
  WorkspaceTabsState next = state;
  next.activeTabId = id;
  return next;
}

std::optional<WorkspaceTabsState> withRelativeSelection(const WorkspaceTabsState& state, int step) {
  if (state.tabOrder.empty()) return std::nullopt;
  const int n = static_cast<int>(state.tabOrder.size());
  const int i = state.positionOf(state.activeTabId).value_or(0);
  // The remainder of a negative number is negative in C++, so n is added and the remainder taken
  // again. From position 0 of 4 with step -1 this gives -1, then 3, the last tab.
  const int target = ((i + step) % n + n) % n;
  return withSelectedTab(state, state.tabOrder[static_cast<std::size_t>(target)]);
}

std::optional<WorkspaceTabsState> withTabClosed(const WorkspaceTabsState& state, int id) {
  const std::optional<int> position = state.positionOf(id);
  if (!state.tab(id)) return std::nullopt;
  // The replacement takes nextId, not the closed id: closing tab 1 with nextId 2 leaves pending
  // tab 2 and nextId 3.
  if (state.tabsById.size() == 1) return WorkspaceTabsState::single(state.nextId);
  WorkspaceTabsState next = state;
  std::erase(next.tabOrder, id);
  std::erase_if(next.tabsById, [id](const WorkspaceTab& t) { return t.id == id; });
  if (state.activeTabId == id) {
    // The position dates from before the erase. With order 1, 2, 3, closing active tab 2 (position
    // 1) selects index 0, tab 1; closing active tab 1 selects the new index 0, tab 2. Closing an
    // inactive tab leaves the selection alone.
    const int p = position.value_or(0);
    next.activeTabId = next.tabOrder[static_cast<std::size_t>(p > 0 ? p - 1 : 0)];
  }
  return next;
}

std::optional<WorkspaceTabsState> withOnlyTab(const WorkspaceTabsState& state, int id) {
  const WorkspaceTab* tab = state.tab(id);
  if (!tab || state.tabsById.size() < 2) return std::nullopt;
  // nextId is carried over, so the ids of the tabs closed here are not given out again.
  return WorkspaceTabsState{{*tab}, {id}, id, state.nextId};
}

std::optional<WorkspaceTabsState> withTabMoved(const WorkspaceTabsState& state, int from, int to) {
  const int n = static_cast<int>(state.tabOrder.size());
  if (from == to || from < 0 || to < 0 || from >= n || to >= n) return std::nullopt;
  WorkspaceTabsState next = state;
  const int id = next.tabOrder[static_cast<std::size_t>(from)];
  next.tabOrder.erase(next.tabOrder.begin() + from);
  // The index counts in the strip without the moved tab, which puts it exactly at `to`. Moving 0
  // to 2 in 1, 2, 3, 4 leaves 2, 3, 4 and then gives 2, 3, 1, 4. A move to the last position
  // inserts at the end.
  next.tabOrder.insert(next.tabOrder.begin() + to, id);
  return next;
}

}  // namespace lumenar
