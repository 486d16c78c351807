#pragma once

// The YAML form in which every document's front matter is written. The form
// is fixed so that saved files are stable byte for byte:
//
//   key: "text"            texts in double quotes, only \ and " escaped
//   block: |-              texts with a line feed as literal blocks
//     line one
//     line two
//   count: 3               integers in decimal, reals shortest (1.0, 0.1, 1e-7)
//   nested:                non-empty maps and lists on the following lines
//     - a: 1               list items open with a dash
//       b: true
//     - {}                 empty maps and lists as {} and []
//
// Texts that this form cannot carry unchanged (control characters, CR, U+0085,
// U+2028, U+2029, U+FEFF, U+FFFE, U+FFFF; multi-line texts whose first
// non-empty line starts with a space or tab, that end with more than one line
// feed or hold only line feeds) are written in double quotes with YAML
// escapes, which read back exactly. Keys are written as they are, unless that
// would not read back as the same key; those are double-quoted.

#include <string>
#include <string_view>

#include "core/ormax/plain_value.h"

namespace lumenar {

// The map as YAML lines, each ending with LF; "{}" and LF for an empty map.
std::string writeYamlMap(const PlainMap& map);

}  // namespace lumenar
