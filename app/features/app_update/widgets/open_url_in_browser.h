#pragma once

// The application's one way of opening a web address: the program's URL
// launcher first, then the desktop's open command. Only absolute http and
// https addresses with a host are ever handed on, so a catalog or manifest
// cannot make the desktop open a file, run a handler of another scheme or
// pass an option to the open command.

#include <functional>
#include <string>

#include "core/state/container.h"

namespace lumenar {

// Answers, on the loop, whether the address went to a browser or handler:
// false at once for anything but an absolute http or https address; true
// when the launcher opened it; otherwise whatever openWithOsHandler answers.
// Never throws.
void openUrlInBrowser(Container& container, const std::string& text, std::function<void(bool)> done);

// Runs the open command (desktopOpenCommandProvider) as its own process,
// without a shell and with nothing to read, the address as its only
// argument, and answers whether it exited with code 0; false when it could
// not be started.
void openWithOsHandler(const std::string& command, const std::string& url, std::function<void(bool)> done);

}  // namespace lumenar
