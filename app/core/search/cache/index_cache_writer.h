#pragma once

// Writes an edition index as the cache map, compact, in the key order of
// index_cache_format.h.

#include <optional>
#include <string>
#include <string_view>

#include "core/search/engine/index.h"

namespace lumenar {

// The index's cache map as compact JSON: no blank outside the strings,
// strings escaped as a standard compact encoder does. The fingerprint, when
// given, goes into the header just before "verses".
std::string writeIndexCacheJson(const EditionIndex& index,
                                std::optional<std::string_view> textFingerprint = std::nullopt);

}  // namespace lumenar
