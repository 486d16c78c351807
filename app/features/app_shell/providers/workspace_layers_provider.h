#pragma once

// Whether the workspace is the top layer of the window, with no dialog, page
// or palette above it. The window's layer stack keeps it up to date; what
// must wait for a clear workspace (the first-run tour's start) listens to it.

#include "core/state/container.h"

namespace lumenar {

inline constexpr auto workspaceOnTopProvider =
    makeStateProvider<bool>("workspaceOnTopProvider", [](Ref&) { return true; });

}  // namespace lumenar
