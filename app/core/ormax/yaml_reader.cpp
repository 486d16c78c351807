/*
 * Turns YAML text into a tree of shared nodes and that tree into plain values. Parser pulls events
 * from libyaml and keeps a stack of open containers; a finished node is added to the container on
 * top, or becomes the root when none is open. Scalars get their type on the way in, from a core
 * tag or from their content, while a second pass over the finished tree builds the lists and maps.
 * Depth and alias expansion are checked during parsing, and the recursive second pass depends on
 * those limits. Errors surface as YamlFormatException.
 */
#include "core/ormax/yaml_reader.h"

#include <yaml.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "core/ormax/ormax_text.h"

namespace lumenar {

namespace {

constexpr std::string_view kCoreTagPrefix = "tag:yaml.org,2002:";

// The core-schema tags that decide how a node reads; any other tag (a local
// `!x`, an unknown `!!y`) leaves the node to resolve by its content.
enum class CoreTag { none, str, intTag, floatTag, boolTag, nullTag, map, seq };

CoreTag coreTagOf(std::string_view tag) {
  // substr shortens its range to the text, so a tag shorter than the prefix, or an empty one, just
  // compares unequal.
  if (tag.substr(0, kCoreTagPrefix.size()) != kCoreTagPrefix) return CoreTag::none;
  const std::string_view name = tag.substr(kCoreTagPrefix.size());
  if (name == "str") return CoreTag::str;
  if (name == "int") return CoreTag::intTag;
  if (name == "float") return CoreTag::floatTag;
  if (name == "bool") return CoreTag::boolTag;
  if (name == "null") return CoreTag::nullTag;
  if (name == "map") return CoreTag::map;
  if (name == "seq") return CoreTag::seq;
  return CoreTag::none;
}

// "!!int" for the core tag "tag:yaml.org,2002:int".
std::string shortTagName(std::string_view tag) { return "!!" + std::string(tag.substr(kCoreTagPrefix.size())); }

bool isDigits(std::string_view s, bool (*accept)(char)) {
  // Without this a lone "-" or "+" would pass as an integer with no digits.
  if (s.empty()) return false;
  for (char c : s)
    if (!accept(c)) return false;
  return true;
}

bool isDecimalDigit(char c) { return c >= '0' && c <= '9'; }
bool isOctalDigit(char c) { return c >= '0' && c <= '7'; }
bool isHexDigit(char c) {
  return isDecimalDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Whether a decimal text whose value overflows a double is huge (else tiny).
bool overflowsUpwards(std::string_view s) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  long long magnitude = 0;  // the decimal exponent of the first significant digit, roughly
  bool seenDigit = false;
  bool afterDot = false;
  long long leadingFractionZeros = 0;
  long long integerDigits = 0;
  for (; i < s.size() && s[i] != 'e' && s[i] != 'E'; ++i) {
    if (s[i] == '.') {
      afterDot = true;
    } else if (!afterDot) {
      // Leading zeros do not count: "007" has one integer digit.
      if (seenDigit || s[i] != '0') ++integerDigits, seenDigit = true;
    } else if (!seenDigit) {
      if (s[i] == '0') ++leadingFractionZeros;
      else seenDigit = true;
    }
  }
  // "123e400" gives 3 + 400 and counts as huge, "0.001e-400" gives -2 - 400 and counts as tiny. A
  // rough exponent is enough, since this is asked just for values far outside the range of a
  // double.
  magnitude = integerDigits > 0 ? integerDigits : -leadingFractionZeros;
  long long exponent = 0;
  if (i < s.size()) {
    ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    // The cap keeps a very long exponent from overflowing the sum while leaving it large enough to
    // decide the sign.
    for (; i < s.size(); ++i) exponent = std::min(exponent * 10 + (s[i] - '0'), 1'000'000'000LL);
    if (negative) exponent = -exponent;
  }
  return magnitude + exponent > 0;
}

std::optional<double> parseReal(std::string_view s) {
  // from_chars takes a leading minus but no plus.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  double out = 0;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  // Checked before the range error, because from_chars also moves ptr past the number when its
  // value is out of range; text left over means that this is no real at all.
  if (r.ptr != s.data() + s.size()) return std::nullopt;
  if (r.ec == std::errc::result_out_of_range) {
    // Like any YAML reader's float conversion: infinity when too large, zero when too small.
    const bool negative = !s.empty() && s.front() == '-';
    if (overflowsUpwards(s)) {
      return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    }
    return negative ? -0.0 : 0.0;
  }
  if (r.ec != std::errc()) return std::nullopt;
  return out;
}

// An integer in the given base; one too large for 64 bits becomes the nearest real.
PlainValue parseInteger(std::string_view digits, bool negative, int base, std::string_view whole) {
  std::uint64_t magnitude = 0;
  const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, base);
  // Two's complement reaches one further below zero: 2^63 is allowed with a minus, 2^63 - 1
  // without.
  const std::uint64_t limit =
      negative ? std::uint64_t{1} << 63 : static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  if (r.ec == std::errc() && r.ptr == digits.data() + digits.size() && magnitude <= limit) {
    if (negative) {
      // 2^63 does not fit a positive int64_t, so it cannot be cast first and negated afterwards
      // like the other values.
      if (magnitude == (std::uint64_t{1} << 63)) return PlainValue(std::numeric_limits<std::int64_t>::min());
      return PlainValue(-static_cast<std::int64_t>(magnitude));
    }
    return PlainValue(static_cast<std::int64_t>(magnitude));
  }
  // The whole text goes in, sign included, so parseReal does the rounding: 9223372036854775808
  // becomes a real.
  if (base == 10) {
    if (auto real = parseReal(whole)) return PlainValue(*real);
  }
  double value = 0;
  for (char c : digits) {
    // Setting bit 0x20 lowers a letter, so 'F' and 'f' both give 15. The digits were checked by
    // the caller; other characters would yield nonsense here.
    const int d = isDecimalDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10;
    value = value * base + d;
  }
  return PlainValue(negative ? -value : value);
}

// [-+]? ( . [0-9]+ | [0-9]+ ( . [0-9]* )? ) ( [eE] [-+]? [0-9]+ )?
bool isCoreFloat(std::string_view s) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  std::size_t intDigits = 0;
  while (i < s.size() && isDecimalDigit(s[i])) ++i, ++intDigits;
  std::size_t fracDigits = 0;
  bool dot = false;
  if (i < s.size() && s[i] == '.') {
    dot = true;
    ++i;
    while (i < s.size() && isDecimalDigit(s[i])) ++i, ++fracDigits;
  }
  // "5." and ".5" pass, a lone "." does not.
  if (intDigits == 0 && !(dot && fracDigits > 0)) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    std::size_t expDigits = 0;
    while (i < s.size() && isDecimalDigit(s[i])) ++i, ++expDigits;
    if (expDigits == 0) return false;
  }
  // Anything left over rejects the text, as the second dot of "1.2.3" does.
  return i == s.size();
}

[[noreturn]] void fail(const std::string& message) { throw YamlFormatException(message); }

std::string markText(const yaml_mark_t& mark, int firstLine) {
  return "line " + std::to_string(static_cast<long long>(mark.line) + firstLine) + ", column " +
         std::to_string(static_cast<long long>(mark.column) + 1);
}

[[noreturn]] void failAt(const std::string& message, const yaml_mark_t& mark, int firstLine) {
  fail("Invalid YAML on " + markText(mark, firstLine) + ": " + message);
}

[[noreturn]] void failParser(const yaml_parser_t& parser, int firstLine) {
  std::string problem = parser.problem ? parser.problem : "malformed YAML";
  if (parser.error == YAML_MEMORY_ERROR) fail("Invalid YAML: out of memory");
  // A reader error concerns raw bytes that never became characters, so it is placed by byte offset
  // instead of by line and column.
  if (parser.error == YAML_READER_ERROR) {
    fail("Invalid YAML at byte offset " + std::to_string(parser.problem_offset) + ": " + problem);
  }
  if (parser.context) problem += " " + std::string(parser.context);
  failAt(problem, parser.problem_mark, firstLine);
}

// Has to accept the same forms as the integer branches of resolveYamlPlainScalar:
// resolveTaggedScalar checks here and converts there, so a form known only here would come back as
// another type. A sign goes with decimal digits alone; "-0x1F" is no integer.
bool isCoreInt(std::string_view s) {
  if (s.empty()) return false;
  const std::string_view digits = (s.front() == '-' || s.front() == '+') ? s.substr(1) : s;
  if (isDigits(digits, isDecimalDigit)) return true;
  if (s.size() > 2 && s[0] == '0' && s[1] == 'o') return isDigits(s.substr(2), isOctalDigit);
  return s.size() > 2 && s[0] == '0' && s[1] == 'x' && isDigits(s.substr(2), isHexDigit);
}

bool isCoreInfinityOrNan(std::string_view s) {
  std::string_view rest = s;
  if (!rest.empty() && (rest.front() == '-' || rest.front() == '+')) rest.remove_prefix(1);
  // The infinities are compared without their sign, the NaN forms with it, so "-.inf" passes and
  // "-.nan" does not.
  return rest == ".inf" || rest == ".Inf" || rest == ".INF" || s == ".nan" || s == ".NaN" || s == ".NAN";
}

// The value of a scalar whose tag names its type, or none when its content
// does not fit that type. The content is read by the core schema's forms of
// the type, whatever the scalar's style.
std::optional<PlainValue> resolveTaggedScalar(CoreTag tag, std::string_view content) {
  switch (tag) {
    case CoreTag::intTag:
      if (isCoreInt(content)) return resolveYamlPlainScalar(content);
      return std::nullopt;
    case CoreTag::floatTag:
      if (isCoreInfinityOrNan(content)) return resolveYamlPlainScalar(content);
      // Converted here and not by resolveYamlPlainScalar, which would make an integer of "1".
      // Hexadecimal and octal forms do not fit this tag.
      if (isCoreFloat(content)) {
        if (auto real = parseReal(content)) return PlainValue(*real);
      }
      return std::nullopt;
    case CoreTag::boolTag:
      if (content == "true" || content == "True" || content == "TRUE") return PlainValue(true);
      if (content == "false" || content == "False" || content == "FALSE") return PlainValue(false);
      return std::nullopt;
    case CoreTag::nullTag:
      if (content.empty() || content == "~" || content == "null" || content == "Null" || content == "NULL") {
        return PlainValue();
      }
      return std::nullopt;
    default:
      // Reached for !!str, since onScalar turns away collection tags and handles untagged scalars
      // itself.
      return PlainValue(std::string(content));
  }
}

// One parser serves one text: run() consumes the event stream, and the anchors, sizes and stack it
// gathers belong to that single pass.
class Parser {
 public:
  Parser(std::string_view text, int firstLine) : firstLine_(firstLine) {
    if (!yaml_parser_initialize(&parser_)) fail("Invalid YAML: out of memory");
    // libyaml keeps a pointer to the text and does not copy it, so the text must outlive the
    // parser.
    yaml_parser_set_input_string(&parser_, reinterpret_cast<const unsigned char*>(text.data()),
                                 text.size());
    // Fixed in advance, so libyaml does not guess the encoding from a byte order mark.
    yaml_parser_set_encoding(&parser_, YAML_UTF8_ENCODING);
  }
  ~Parser() { yaml_parser_delete(&parser_); }
  Parser(const Parser&) = delete;
  Parser& operator=(const Parser&) = delete;

  YamlNodePtr run() {
    for (;;) {
      yaml_event_t event;
      if (!yaml_parser_parse(&parser_, &event)) failParser(parser_, firstLine_);
      // Made right after a successful parse, so the event is freed even when a handler below
      // throws.
      EventGuard guard{&event};
      switch (event.type) {
        case YAML_STREAM_END_EVENT:
          // Still null when the stream held no document.
          return root_;
        case YAML_DOCUMENT_START_EVENT:
          if (++documents_ > 1) failAt("the front matter holds more than one document", event.start_mark, firstLine_);
          break;
        case YAML_SCALAR_EVENT:
          onScalar(event);
          break;
        case YAML_SEQUENCE_START_EVENT:
          checkCollectionTag(CoreTag::seq, event.data.sequence_start.tag, event.start_mark);
          open(YamlNode::Kind::sequence, event.data.sequence_start.anchor, event.start_mark);
          break;
        case YAML_MAPPING_START_EVENT:
          checkCollectionTag(CoreTag::map, event.data.mapping_start.tag, event.start_mark);
          open(YamlNode::Kind::mapping, event.data.mapping_start.anchor, event.start_mark);
          break;
        case YAML_SEQUENCE_END_EVENT:
        case YAML_MAPPING_END_EVENT:
          close(event.start_mark);
          break;
        case YAML_ALIAS_EVENT:
          onAlias(event);
          break;
        default:
          break;
      }
    }
  }

 private:
  struct EventGuard {
    yaml_event_t* event;
    ~EventGuard() { yaml_event_delete(event); }
  };

  // A container still being read. In a mapping, pendingKey holds a key until its value is
  // finished, and keys holds the text of the keys met so far.
  struct Frame {
    std::shared_ptr<YamlNode> node;
    std::string anchor;
    YamlNodePtr pendingKey;
    std::unordered_set<std::string> keys;
  };

  static std::string text(const yaml_char_t* s) {
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
  }

  void onScalar(const yaml_event_t& event) {
    const auto& s = event.data.scalar;
    auto node = std::make_shared<YamlNode>();
    node->kind = YamlNode::Kind::scalar;
    // Taken by length, because an escape in a quoted scalar can put a NUL into the value.
    node->sourceText.assign(reinterpret_cast<const char*>(s.value), s.length);
    const std::string tag = text(s.tag);
    const CoreTag coreTag = coreTagOf(tag);
    const bool plain = s.style == YAML_PLAIN_SCALAR_STYLE || s.style == YAML_ANY_SCALAR_STYLE;
    if (coreTag == CoreTag::map || coreTag == CoreTag::seq) {
      failAt(shortTagName(tag) + " on a scalar" + keyPhrase(), event.start_mark, firstLine_);
    }
    if (coreTag != CoreTag::none) {
      std::optional<PlainValue> value = resolveTaggedScalar(coreTag, node->sourceText);
      if (!value) {
        failAt("\"" + node->sourceText + "\"" + keyPhrase() + " is not a valid " + shortTagName(tag),
               event.start_mark, firstLine_);
      }
      node->value = std::move(*value);
    } else if (plain && tag != "!") {
      node->value = resolveYamlPlainScalar(node->sourceText);
    } else {
      // Quoted and block scalars are text whatever they look like: "12" in quotes does not become
      // a number.
      node->value = PlainValue(node->sourceText);
    }
    // A later anchor of the same name replaces the earlier one, so an alias means the latest
    // anchor before it.
    if (s.anchor) anchors_[text(s.anchor)] = node;
    add(node, event.start_mark);
  }

  // " under key \"k\"" when the node being read is the value of a mapping
  // key, so that a message points at the entry.
  std::string keyPhrase() const {
    // Only the innermost open container is asked, so an item of a list gets no phrase even when
    // the list stands under a key.
    if (stack_.empty() || !stack_.back().pendingKey) return "";
    return " under key \"" + plainToText(stack_.back().pendingKey->value) + "\"";
  }

  // A core collection tag must name the collection it stands on.
  void checkCollectionTag(CoreTag expected, const yaml_char_t* tagText, const yaml_mark_t& mark) {
    const std::string tag = text(tagText);
    const CoreTag coreTag = coreTagOf(tag);
    if (coreTag == CoreTag::none || coreTag == expected) return;
    const char* kind = expected == CoreTag::map ? "a mapping" : "a sequence";
    failAt(shortTagName(tag) + " on " + kind + keyPhrase(), mark, firstLine_);
  }

  void onAlias(const yaml_event_t& event) {
    const std::string name = text(event.data.alias.anchor);
    const auto it = anchors_.find(name);
    if (it == anchors_.end()) failAt("unknown alias *" + name, event.start_mark, firstLine_);
    // The sum runs over the whole text and is checked before the node is added. An alias to a list
    // of ten scalars costs 11, and one to a list of ten such aliases 111, so nested aliases use up
    // the limit quickly although the shared nodes take little memory.
    aliasExpansion_ += expandedSize(*it->second);
    if (aliasExpansion_ > kMaxYamlAliasExpansion) {
      failAt("aliases expand to too many nodes", event.start_mark, firstLine_);
    }
    add(it->second, event.start_mark);
  }

  void open(YamlNode::Kind kind, const yaml_char_t* anchor, const yaml_mark_t& mark) {
    // Bounds the stack while containers are being opened; add() repeats the check with the height
    // of what goes in.
    if (static_cast<int>(stack_.size()) + 1 > kMaxYamlDepth) {
      failAt("nesting deeper than " + std::to_string(kMaxYamlDepth) + " levels", mark, firstLine_);
    }
    Frame frame;
    frame.node = std::make_shared<YamlNode>();
    frame.node->kind = kind;
    // The container itself counts as one level; add() raises this as children arrive.
    frame.node->height = 1;
    frame.anchor = text(anchor);
    stack_.push_back(std::move(frame));
  }

  void close(const yaml_mark_t& mark) {
    Frame frame = std::move(stack_.back());
    // The frame must be off the stack before add(), which would otherwise put the container into
    // itself.
    stack_.pop_back();
    std::size_t size = 1;
    for (const auto& item : frame.node->items) size += expandedSize(*item);
    // The 1 stands for the key, which add() has made sure is a scalar.
    for (const auto& [k, v] : frame.node->entries) size += 1 + expandedSize(*v);
    // The address stays a valid key, because the finished node is then held by its parent or by
    // root_.
    sizes_[frame.node.get()] = size;
    // Registered at the end and not in open(), so an alias inside its own container cannot reach
    // it and the tree has no cycles.
    if (!frame.anchor.empty()) anchors_[frame.anchor] = frame.node;
    add(frame.node, mark);
  }

  // Appends a finished node to the open container, or makes it the root.
  void add(const YamlNodePtr& node, const yaml_mark_t& mark) {
    // An alias brings its full height along: a node of height 500 placed inside 20 open containers
    // makes 520 levels and is rejected, though few of them were open at once.
    if (static_cast<int>(stack_.size()) + node->height > kMaxYamlDepth) {
      failAt("nesting deeper than " + std::to_string(kMaxYamlDepth) + " levels", mark, firstLine_);
    }
    if (stack_.empty()) {
      root_ = node;
      return;
    }
    Frame& top = stack_.back();
    top.node->height = std::max(top.node->height, node->height + 1);
    if (top.node->kind == YamlNode::Kind::sequence) {
      top.node->items.push_back(node);
      return;
    }
    // Nodes of a mapping arrive in turns, key then value; an empty pendingKey means that this one
    // is a key.
    if (!top.pendingKey) {
      if (node->kind != YamlNode::Kind::scalar) failAt("a mapping key must be a scalar", mark, firstLine_);
      const std::string key = plainToText(node->value);
      // Keys are compared by the text of their resolved value, so two keys of different types with
      // the same text are duplicates. Building the map later relies on this.
      if (!top.keys.insert(key).second) failAt("duplicate mapping key \"" + key + "\"", mark, firstLine_);
      top.pendingKey = node;
      return;
    }
    top.node->entries.emplace_back(std::move(top.pendingKey), node);
    top.pendingKey = nullptr;
  }

  std::size_t expandedSize(const YamlNode& node) const {
    if (node.kind == YamlNode::Kind::scalar) return 1;
    const auto it = sizes_.find(&node);
    return it == sizes_.end() ? 1 : it->second;
  }

  yaml_parser_t parser_{};
  int firstLine_;
  int documents_ = 0;
  YamlNodePtr root_;
  std::vector<Frame> stack_;
  std::unordered_map<std::string, YamlNodePtr> anchors_;
  std::unordered_map<const YamlNode*, std::size_t> sizes_;
  std::size_t aliasExpansion_ = 0;
};

// Recurses once per level, which the height check in Parser keeps within kMaxYamlDepth. A node
// shared by aliases is converted again at each place it stands, so the size of the result is held
// down by the expansion limit.
PlainValue plainFromYamlNode(std::string_view key, const YamlNode& node) {
  switch (node.kind) {
    case YamlNode::Kind::scalar:
      if (key == "version" && node.value.isNumber()) {
        // As a real, 1.10 would turn into 1.1 and lose its last digit, so the written text is
        // used. A quoted version is text already and takes the ordinary path.
        return PlainValue(std::string(trimOrmaxText(node.sourceText)));
      }
      return node.value;
    case YamlNode::Kind::sequence: {
      PlainList list;
      list.reserve(node.items.size());
      // Items get an empty key, so numbers in a list under "version" stay numbers.
      for (const auto& item : node.items) list.push_back(plainFromYamlNode("", *item));
      return PlainValue(std::move(list));
    }
    case YamlNode::Kind::mapping: {
      PlainMap map;
      map.entries().reserve(node.entries.size());
      for (const auto& [k, v] : node.entries) {
        std::string keyText = plainToText(k->value);
        PlainValue value = plainFromYamlNode(keyText, *v);
        // Keys are unique as text (checked while parsing), so appending is safe.
        map.entries().emplace_back(std::move(keyText), std::move(value));
      }
      return PlainValue(std::move(map));
    }
  }
  return PlainValue();
}

}  // namespace

PlainValue resolveYamlPlainScalar(std::string_view s) {
  // Comes first also because the code below reads s.front(), which needs at least one character.
  if (s.empty() || s == "~" || s == "null" || s == "Null" || s == "NULL") return PlainValue();
  if (s == "true" || s == "True" || s == "TRUE") return PlainValue(true);
  if (s == "false" || s == "False" || s == "FALSE") return PlainValue(false);
  {
    const bool negative = s.front() == '-';
    const std::string_view digits = (s.front() == '-' || s.front() == '+') ? s.substr(1) : s;
    // Integers are tried before reals, since isCoreFloat accepts "12" as well. A leading zero does
    // not mean octal: "010" is ten.
    if (isDigits(digits, isDecimalDigit)) return parseInteger(digits, negative, 10, s);
  }
  // "0o17" is 15; the prefixed forms take no sign.
  if (s.size() > 2 && s[0] == '0' && s[1] == 'o' && isDigits(s.substr(2), isOctalDigit)) {
    return parseInteger(s.substr(2), false, 8, s);
  }
  if (s.size() > 2 && s[0] == '0' && s[1] == 'x' && isDigits(s.substr(2), isHexDigit)) {
    return parseInteger(s.substr(2), false, 16, s);
  }
  {
    std::string_view rest = s;
    bool negative = false;
    if (rest.front() == '-' || rest.front() == '+') {
      negative = rest.front() == '-';
      rest.remove_prefix(1);
    }
    if (rest == ".inf" || rest == ".Inf" || rest == ".INF") {
      const double inf = std::numeric_limits<double>::infinity();
      return PlainValue(negative ? -inf : inf);
    }
  }
  if (s == ".nan" || s == ".NaN" || s == ".NAN") return PlainValue(std::numeric_limits<double>::quiet_NaN());
  if (isCoreFloat(s)) {
    if (auto real = parseReal(s)) return PlainValue(*real);
  }
  // What fits no form stays text, such as "1.2.3" or "-0x1F".
  return PlainValue(std::string(s));
}

YamlNodePtr readYaml(std::string_view text, int firstLine) {
  // The parser lives for this call alone. The nodes hold copies of their text, so the returned
  // tree depends on neither the parser nor the input.
  Parser parser(text, firstLine);
  return parser.run();
}

PlainValue yamlToPlain(const YamlNodePtr& node) {
  if (!node) return PlainValue();
  return plainFromYamlNode("", *node);
}

}  // namespace lumenar
