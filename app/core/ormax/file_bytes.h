#pragma once

// Whole-file reads and writes for documents. Failures throw
// std::filesystem::filesystem_error with the path and the system's reason.

#include <filesystem>
#include <string>
#include <string_view>

namespace lumenar {

// Every byte of the file.
std::string readFileBytes(const std::filesystem::path& path);

// Every byte of a document that may hold anything a person dropped into a
// folder: a pipe or a device is refused before it could block a read
// ("Not a regular file", EINVAL), and so is a file of more than `maxBytes`
// ("File too large", EFBIG), also one that grows past them while it is read,
// so that the read stays bounded in time and memory. Once the program quits
// (background_threads.h) the read gives up ("Cannot read file", ECANCELED).
std::string readRegularFileBytes(const std::filesystem::path& path, std::size_t maxBytes);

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
