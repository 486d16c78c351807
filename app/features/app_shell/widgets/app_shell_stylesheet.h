#pragma once

// The look of the shell's own controls (chrome bar, caption buttons, start-up
// screens), in the theme's named colours. Installed once on the default
// screen, above the theme.

namespace lumenar {

void installAppShellStylesheet();

}  // namespace lumenar
