#pragma once

// The kinds of workspace tab. A kind's name is its stored form (the setting
// "workspace.defaultTabKind"). Header only, so that the preference cells can
// name the kinds without linking the workspace shell.

#include <array>
#include <optional>
#include <string_view>

namespace lumenar {

enum class WorkspaceTabKind { pending, search, reader, tracker };

inline constexpr std::array<WorkspaceTabKind, 4> kWorkspaceTabKinds = {
    WorkspaceTabKind::pending, WorkspaceTabKind::search, WorkspaceTabKind::reader, WorkspaceTabKind::tracker};

constexpr std::string_view workspaceTabKindName(WorkspaceTabKind kind) {
  switch (kind) {
    case WorkspaceTabKind::pending:
      return "pending";
    case WorkspaceTabKind::search:
      return "search";
    case WorkspaceTabKind::reader:
      return "reader";
    case WorkspaceTabKind::tracker:
      break;
  }
  return "tracker";
}

// Exact and case-sensitive; anything else gives none.
constexpr std::optional<WorkspaceTabKind> workspaceTabKindFromName(std::string_view name) {
  for (WorkspaceTabKind kind : kWorkspaceTabKinds) {
    if (workspaceTabKindName(kind) == name) return kind;
  }
  return std::nullopt;
}

}  // namespace lumenar
