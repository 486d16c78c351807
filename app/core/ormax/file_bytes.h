#pragma once

// Whole-file reads and writes for documents. Failures throw
// std::filesystem::filesystem_error with the path and the system's reason.

#include <filesystem>
#include <string>
#include <string_view>

namespace lumenar {

// Every byte of the file.
std::string readFileBytes(const std::filesystem::path& path);

// Replaces the file with `bytes`: writes a temporary file in the same folder,
// flushes it to disk and renames it over the target, so that readers see the
// old or the new document, never a truncated one. An existing file keeps its
// permissions; a symbolic link keeps pointing at the file it names, which is
// replaced. The temporary files that killed writes left in the folder are
// removed first (temporary_files.h). Creates no folders.
void writeFileBytesAtomically(const std::filesystem::path& path, std::string_view bytes);

// Creates the file with `bytes` unless anything already stands at `path` (a
// file, a folder, a link, even a dangling one); returns whether it did. The
// file appears whole or not at all, through a temporary file as above.
// Creates no folders.
bool writeFileBytesIfAbsent(const std::filesystem::path& path, std::string_view bytes);

}  // namespace lumenar
