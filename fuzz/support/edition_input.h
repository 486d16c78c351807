#pragma once

#include <string_view>

namespace lumenar {

// Reads the bytes as an edition whose header names `bodyVersion` ("1.0" or
// "2.0") whatever version it stood at: front matter, metadata,
// versification and every verse line, as the catalog loads an edition.
void readFuzzEdition(std::string_view bytes, std::string_view bodyVersion);

}  // namespace lumenar
