#pragma once

#include <filesystem>

namespace lumenar {

// Whether the folder directly holds a regular file (not a link) whose name
// ends with ".ormax"; false when it does not exist or cannot be listed.
bool biblesDirectoryHasAnyOrmax(const std::filesystem::path& folder);

}  // namespace lumenar
