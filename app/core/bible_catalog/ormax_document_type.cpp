/*
 * Reads a file's front matter and returns its header type, checking the UTF-8 before anything is
 * parsed.
 */
#include "core/bible_catalog/ormax_document_type.h"

#include "core/ormax/ormax_reader.h"

namespace lumenar {

std::string readOrmaxDocumentType(const std::filesystem::path& path) {
  const std::string prefix = readOrmaxFrontMatterPrefix(path);
  requireValidUtf8(prefix);
  return ormaxHeaderType(OrmaxReader::parse(prefix));
}

}  // namespace lumenar
