#pragma once

// Hands the icon image of an icon id to the program, which makes it the icon
// of the main window and of every window. The program needs a file path, so
// the image is first copied from the application's assets to
// cache/app-icon-<id>.png under the data root; copies of earlier ids stay.
//
//   applyAppIconHue(windowIcon, assetsDir, dataPath, hueIdFor(spec)).detach();

#include <optional>
#include <string>

#include "core/paths/lumenar_data_path.h"
#include "core/state/task.h"
#include "platform/window_icon_client.h"

namespace lumenar {

// The copy of an icon id's image under the data root.
std::string appIconCachePath(const LumenarDataPath& dataPath, const std::string& id);

// Applies the icon unless it is the one applied last in this process. A
// failure (missing image, cache folder or file that cannot be written, a
// reply that does not decode) prints one line "applyAppIconHue desktop PNG: "
// and the error on stderr and keeps the last applied id, so the same id is
// tried again when it comes back after another one. The task never fails.
// assetsDir is the folder that the asset paths are relative to (the bundle's
// data/ folder).
Task<void> applyAppIconHue(WindowIconClient& windowIcon, std::string assetsDir, LumenarDataPath dataPath,
                           std::string id);

// The id of the icon applied last with success, none before the first.
std::optional<std::string> lastAppliedAppIconHueId();
// Forgets it, as at the start of the process (for tests).
void resetLastAppliedAppIconHueId();

}  // namespace lumenar
