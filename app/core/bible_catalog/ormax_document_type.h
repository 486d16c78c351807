#pragma once

// Classifying a file of the bibles folder without reading a whole edition.

#include <filesystem>
#include <string>

namespace lumenar {

// The header "type" of an ormax file ("" when absent or null), read from its
// front matter only. Throws std::filesystem::filesystem_error when the file
// cannot be read, FormatException "Invalid UTF-8 (at offset N)." for
// malformed bytes in the front matter, the reader's errors for a front matter
// that does not parse, and OrmaxValueTypeError for a type that is not text.
std::string readOrmaxDocumentType(const std::filesystem::path& path);

}  // namespace lumenar
