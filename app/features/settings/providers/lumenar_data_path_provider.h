#pragma once

// The data root of this run, as start-up resolved it.

#include "core/paths/lumenar_data_path.h"
#include "core/state/container.h"

namespace lumenar {

inline constexpr auto lumenarDataPathProvider = makeOverrideOnlyProvider<LumenarDataPath>(
    "lumenarDataPathProvider", "lumenarDataPathProvider was not overridden at startup.");

}  // namespace lumenar
