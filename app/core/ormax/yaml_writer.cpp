#include "core/ormax/yaml_writer.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "core/base/utf16.h"
#include "core/ormax/yaml_reader.h"

namespace lumenar {

namespace {

using Lines = std::vector<std::string>;

// Characters that a double-quoted text cannot hold as they are: YAML rejects
// raw control characters, reads U+0085, U+2028 and U+2029 as line breaks, and
// CR would be turned into LF with the rest of the document.
bool needsEscape(char32_t c) {
  return (c < 0x20 && c != '\t' && c != '\n') || c == 0x7F || (c >= 0x80 && c <= 0x9F) ||
         c == 0x2028 || c == 0x2029 || c == 0xFEFF || c == 0xFFFE || c == 0xFFFF;
}

bool hasSpecialCharacters(std::string_view s) {
  std::size_t pos = 0;
  while (pos < s.size()) {
    const auto cp = decodeUtf8At(s, pos);
    if (!cp || needsEscape(*cp)) return true;
  }
  return false;
}

void appendHex(std::string& out, char32_t c, int digits) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += kHex[(c >> shift) & 0xF];
}

// A double-quoted text. Ordinary texts only get \\ and \"; the characters above
// and LF get YAML escapes; malformed UTF-8 becomes U+FFFD.
std::string quote(std::string_view s) {
  std::string out;
  out.reserve(s.size() + 2);
  out += '"';
  std::size_t pos = 0;
  while (pos < s.size()) {
    const std::size_t start = pos;
    const auto cp = decodeUtf8At(s, pos);
    if (!cp) {
      out += "\xEF\xBF\xBD";
      continue;
    }
    const char32_t c = *cp;
    switch (c) {
      case '\\': out += "\\\\"; continue;
      case '"': out += "\\\""; continue;
      case '\n': out += "\\n"; continue;
      case 0x00: out += "\\0"; continue;
      case 0x07: out += "\\a"; continue;
      case 0x08: out += "\\b"; continue;
      case 0x0B: out += "\\v"; continue;
      case 0x0C: out += "\\f"; continue;
      case 0x0D: out += "\\r"; continue;
      case 0x1B: out += "\\e"; continue;
      case 0x85: out += "\\N"; continue;
      case 0x2028: out += "\\L"; continue;
      case 0x2029: out += "\\P"; continue;
      default: break;
    }
    if (needsEscape(c)) {
      if (c <= 0xFF) {
        out += "\\x";
        appendHex(out, c, 2);
      } else {
        out += "\\u";
        appendHex(out, c, 4);
      }
      continue;
    }
    out.append(s.substr(start, pos - start));
  }
  out += '"';
  return out;
}

// Whether a text with a line feed reads back unchanged from a literal block
// whose indentation is detected: it must not need escapes, must end with at
// most one LF, and its first non-empty line must not start with a space or tab.
bool fitsLiteralBlock(std::string_view s) {
  if (hasSpecialCharacters(s)) return false;
  std::string_view body = s;
  if (!body.empty() && body.back() == '\n') body.remove_suffix(1);
  if (!body.empty() && body.back() == '\n') return false;
  std::size_t start = 0;
  while (start <= body.size()) {
    const std::size_t end = std::min(body.find('\n', start), body.size());
    if (end > start) return body[start] != ' ' && body[start] != '\t';
    start = end + 1;
  }
  return false;
}

void textLines(std::string_view s, Lines& out) {
  if (s.find('\n') == std::string_view::npos || !fitsLiteralBlock(s)) {
    out.push_back(quote(s));
    return;
  }
  std::string_view body = s;
  const bool clip = body.back() == '\n';
  if (clip) body.remove_suffix(1);
  out.push_back(clip ? "|" : "|-");
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = body.find('\n', start);
    if (end == std::string_view::npos) {
      out.emplace_back(body.substr(start));
      break;
    }
    out.emplace_back(body.substr(start, end - start));
    start = end + 1;
  }
}

std::string realText(double value) {
  if (std::isnan(value)) return ".nan";
  if (std::isinf(value)) return value > 0 ? ".inf" : "-.inf";
  return formatShortestReal(value);
}

bool isPlainKeyCharacter(char32_t c) {
  if (c < 0x80) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.' || c == '/' || c == '+' || c == '(' || c == ')' || c == ' ';
  }
  return c >= 0xA0 && !needsEscape(c);
}

// Keys are written bare; one that would not read back as the same key text
// (empty, with YAML indicators, or resolving to another value's text) is quoted.
std::string keyText(const std::string& key) {
  bool plain = !key.empty() && key.front() != ' ' && key.front() != '-' && key.back() != ' ';
  std::size_t pos = 0;
  while (plain && pos < key.size()) {
    const auto cp = decodeUtf8At(key, pos);
    plain = cp && isPlainKeyCharacter(*cp);
  }
  if (plain) plain = plainToText(resolveYamlPlainScalar(key)) == key;
  return plain ? key : quote(key);
}

void valueLines(const PlainValue& value, Lines& out);

void indentInto(const Lines& lines, std::size_t from, Lines& out) {
  for (std::size_t i = from; i < lines.size(); ++i) out.push_back("  " + lines[i]);
}

void mapLines(const PlainMap& map, Lines& out) {
  if (map.empty()) {
    out.emplace_back("{}");
    return;
  }
  for (const auto& [key, value] : map) {
    Lines sub;
    valueLines(value, sub);
    const bool block = (value.isMap() && !value.asMap().empty()) || (value.isList() && !value.asList().empty());
    if (block) {
      out.push_back(keyText(key) + ":");
      indentInto(sub, 0, out);
    } else {
      out.push_back(keyText(key) + ": " + sub.front());
      indentInto(sub, 1, out);
    }
  }
}

void listLines(const PlainList& list, Lines& out) {
  if (list.empty()) {
    out.emplace_back("[]");
    return;
  }
  for (const auto& item : list) {
    Lines sub;
    valueLines(item, sub);
    out.push_back("- " + sub.front());
    indentInto(sub, 1, out);
  }
}

void valueLines(const PlainValue& value, Lines& out) {
  switch (value.kind()) {
    case PlainValue::Kind::null: out.emplace_back("null"); return;
    case PlainValue::Kind::boolean: out.emplace_back(value.asBool() ? "true" : "false"); return;
    case PlainValue::Kind::integer: {
      char buf[24];
      const auto r = std::to_chars(buf, buf + sizeof buf, value.asInt());
      out.emplace_back(buf, r.ptr);
      return;
    }
    case PlainValue::Kind::real: out.push_back(realText(value.asReal())); return;
    case PlainValue::Kind::text: textLines(value.asText(), out); return;
    case PlainValue::Kind::list: listLines(value.asList(), out); return;
    case PlainValue::Kind::map: mapLines(value.asMap(), out); return;
  }
}

}  // namespace

std::string writeYamlMap(const PlainMap& map) {
  Lines lines;
  mapLines(map, lines);
  std::size_t size = 0;
  for (const auto& l : lines) size += l.size() + 1;
  std::string out;
  out.reserve(size);
  for (const auto& l : lines) {
    out += l;
    out += '\n';
  }
  return out;
}

}  // namespace lumenar
