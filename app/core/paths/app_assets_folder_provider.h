#pragma once

// The folder the application's assets are relative to (the bundle's data/
// folder, "assets/graphics/..." under it), set at start-up. Empty where
// there is none: what would be drawn from an asset then falls back.

#include <string>

#include "core/state/container.h"

namespace lumenar {

inline constexpr auto appAssetsFolderProvider =
    makeProvider<std::string>("appAssetsFolderProvider", [](Ref&) { return std::string(); });

}  // namespace lumenar
