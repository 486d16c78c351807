#include "core/bible_catalog/bible_body_v2.h"

#include "core/ormax/ormax_errors.h"

namespace lumenar {

// The 2.0 body parser has not landed yet; until it does, such editions fail
// to load with a clear message instead of loading without verses.
OrmaxBibleV2ParseResult parseOrmaxBibleV2Content(std::string_view) {
  throw OrmaxParseException("ormax 2.0 bible bodies are not supported yet");
}

}  // namespace lumenar
