#pragma once

// Where a module is downloaded from: a relative path under the module base
// URL, refused when it could step out of it.

#include <string>
#include <string_view>

namespace lumenar {

// False for a blank path, one containing "://" or a backslash, one starting
// with "/", and one with an empty or ".." segment; "." segments are allowed.
// The path is trimmed first.
bool isSafeModuleDownloadPath(std::string_view path);

// The base URL with "/" (unless its path ends with one) and the file appended
// to its path; host, port and query stay. Throws InvalidArgumentError "Module
// base URL must use HTTPS: <base>" or "Unsafe module download path: <file>".
std::string moduleDownloadUri(std::string_view baseUri, std::string_view file);

}  // namespace lumenar
