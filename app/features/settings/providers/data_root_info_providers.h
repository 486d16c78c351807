#pragma once

// What start-up found out about the data root, for the data-folder settings
// and the data root's banner. All are none unless start-up sets them.

#include <optional>

#include "core/state/container.h"
#include "features/settings/repositories/desktop_data_root.h"

namespace lumenar {

// The pointer file's state at start-up.
inline constexpr auto dataFolderPointerInfoProvider = makeProvider<std::optional<DataFolderPointerInfo>>(
    "dataFolderPointerInfoProvider", [](Ref&) { return std::optional<DataFolderPointerInfo>(); });

// Set only when this session runs on the standard folder because the pointer's
// folder could not be used.
inline constexpr auto dataRootSessionInfoProvider = makeProvider<std::optional<DataRootSessionInfo>>(
    "dataRootSessionInfoProvider", [](Ref&) { return std::optional<DataRootSessionInfo>(); });

// Set only when this start put right a data-folder move that an earlier run
// was killed in.
inline constexpr auto interruptedDataFolderMoveProvider = makeProvider<std::optional<InterruptedDataFolderMove>>(
    "interruptedDataFolderMoveProvider", [](Ref&) { return std::optional<InterruptedDataFolderMove>(); });

}  // namespace lumenar
