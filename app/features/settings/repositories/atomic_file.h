#pragma once

// Whole-file writes that never leave a truncated file behind: the new content
// goes to a temporary file in the target's folder, is flushed to disk, and
// then takes the target's name in one rename. Errors are thrown as
// std::filesystem::filesystem_error naming the path and the system's error.

#include <string>
#include <string_view>

namespace lumenar {

// Makes content the whole new content of the file at path, creating its folder
// (with missing parents) when missing. An existing file keeps its permission
// bits. When path is a symbolic link the file it leads to is replaced and the
// link stays. No temporary file remains after a failure.
void writeFileAtomically(const std::string& path, std::string_view content);

// Copies source to destination unless anything already stands at destination
// (a file, a folder, a link, even a dangling one); returns whether it copied.
// The destination's folder is created when missing.
bool copyFileIfAbsent(const std::string& source, const std::string& destination);

// Renames from to `to` unless anything stands at `to`; returns whether it
// renamed. Never replaces an existing entry.
bool renameIfAbsent(const std::string& from, const std::string& to);

}  // namespace lumenar
