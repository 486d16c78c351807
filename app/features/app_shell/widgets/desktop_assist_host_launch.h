#pragma once

// Opens an address through the program's URL launcher. Apart from the
// assistant's host: the launcher's call completions and the kit's dialog
// completions are different things that one file cannot name together.

#include <functional>
#include <string>

#include "core/state/container.h"

namespace lumenar {

// `done` tells whether a handler was started; a failed call counts as not.
void launchUrl(Container& container, const std::string& url, std::function<void(bool)> done);

}  // namespace lumenar
