#pragma once

// Reads a YAML front matter into a small node tree. libyaml does the parsing;
// plain scalars are resolved here by the YAML 1.2 core schema (so `yes`, `on`
// and `No` stay text), and each scalar keeps the text it was written as.
// An explicit core tag decides a node's type (`!!int "12"` is the integer 12,
// `!!float 1` the real 1.0, `!!str 12` the text "12"); content that does not
// fit its tag, and `!!map`/`!!seq` on another kind of node, are format errors.
// Other tags (`!x`, `!!y`) leave the node to resolve by its content.
//
// Hostile input is bounded: nesting deeper than kMaxYamlDepth and aliases that
// expand beyond kMaxYamlAliasExpansion nodes are rejected with a
// YamlFormatException instead of exhausting the stack or memory.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/ormax/ormax_errors.h"
#include "core/ormax/plain_value.h"

namespace lumenar {

// A malformed YAML text. Its message names the line and column.
class YamlFormatException : public FormatException {
 public:
  using FormatException::FormatException;
};

inline constexpr int kMaxYamlDepth = 512;
inline constexpr std::size_t kMaxYamlAliasExpansion = 1'000'000;

struct YamlNode;
using YamlNodePtr = std::shared_ptr<const YamlNode>;

// One node. An alias is the anchored node itself, shared.
struct YamlNode {
  enum class Kind { scalar, sequence, mapping };

  Kind kind = Kind::scalar;
  // A scalar's resolved value: null, boolean, integer, real or text.
  PlainValue value;
  // A scalar's text as written, for a plain scalar; a quoted scalar's value.
  std::string sourceText;
  std::vector<YamlNodePtr> items;
  std::vector<std::pair<YamlNodePtr, YamlNodePtr>> entries;
  // Container levels at and below this node, aliases expanded (0 for a scalar).
  int height = 0;
};

// Parses one YAML document; nullptr for a text that holds none (empty or only
// comments). `firstLine` is the line number of the text's first line in the
// file it came from, so that messages point into the file.
YamlNodePtr readYaml(std::string_view text, int firstLine = 1);

// The plain value of a node: mappings become ordered maps with the text forms
// of their keys, sequences lists, scalars their resolved value, except that a
// number under the key "version" (at any depth of maps) becomes its source
// text, trimmed. A null pointer gives null.
PlainValue yamlToPlain(const YamlNodePtr& node);

// The core-schema value of a plain scalar's text.
PlainValue resolveYamlPlainScalar(std::string_view text);

}  // namespace lumenar
