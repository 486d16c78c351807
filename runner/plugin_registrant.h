#pragma once

#include "embedding/embedding_view.h"

namespace lumenar {

// Screen information, URL launching, then window management, each with a
// registrar named after its plugin.
void register_native_plugins(EmbeddingView& view);

}  // namespace lumenar
