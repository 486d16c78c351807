#pragma once

// Where the program's parts lie, for the program and its library alike.
//
// What depends on the machine lies in the program folder (the running
// executable's folder, links resolved): the program and lib/libapp.so.
// What does not (the library's images under data/, the factory content under
// content/, the start-up icon app_icon.png) lies in the resource folder: the
// program folder itself in the build's bundle and in a portable copy of it,
// or, in an installed tree, the prefix's share/lumenar, which the program
// reaches from its own folder by the path the build configured for the
// install.

#include <string>

namespace lumenar {

// The resource folder of the program folder: the program folder when a
// folder content/ stands in it; else the folder that installedPath (relative
// to the program folder, "../../share/lumenar") leads to, when content/
// stands there; else the program folder, so that what is missing is looked
// for beside the program. Lexically normalised.
std::string programResourceFolder(const std::string& programFolder, const std::string& installedPath);

// The same with the path from the installed program to its resources that
// the build configured.
std::string programResourceFolder(const std::string& programFolder);

}  // namespace lumenar
