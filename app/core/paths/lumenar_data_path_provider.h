#pragma once

// The live data root. Start-up fixes it; a move of the data folder replaces
// it, and the cells that watch it are computed again.

#include "core/paths/lumenar_data_path.h"
#include "core/state/container.h"

namespace lumenar {

inline constexpr auto lumenarDataPathProvider = makeOverrideOnlyProvider<LumenarDataPath>(
    "lumenarDataPathProvider", "lumenarDataPathProvider was not overridden at startup.");

}  // namespace lumenar
