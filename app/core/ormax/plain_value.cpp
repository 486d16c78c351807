/*
 * Keeps front matter data as a tree of plain values and turns those values into text. Maps are
 * vectors searched from the front, so insertion order survives, and both replacing and appending
 * go through the same lookup. Copying, comparing and text conversion recurse through lists and
 * maps and end at the scalars. Reals take a separate path that lays out the digits by hand, so
 * that a real can't be mistaken for an integer when read back.
 */
#include "core/ormax/plain_value.h"

#include <charconv>
#include <cmath>
#include <string>

namespace lumenar {

// Goes through set(), so a repeated key keeps its first position but takes the last value: {a: 1,
// b: 2, a: 3} becomes {a: 3, b: 2}.
PlainMap::PlainMap(std::initializer_list<Entry> entries) {
  for (const auto& e : entries) set(e.first, e.second);
}

bool PlainMap::contains(std::string_view key) const { return find(key) != nullptr; }

// The pointer leads into the entry vector: appending or erasing an entry can invalidate it. If
// entries() was used to append a duplicate key, the first one wins.
const PlainValue* PlainMap::find(std::string_view key) const {
  for (const auto& e : entries_)
    if (e.first == key) return &e.second;
  return nullptr;
}

PlainValue* PlainMap::find(std::string_view key) {
  for (auto& e : entries_)
    if (e.first == key) return &e.second;
  return nullptr;
}

void PlainMap::set(std::string key, PlainValue value) {
  if (PlainValue* existing = find(key)) {
    *existing = std::move(value);
    return;
  }
  entries_.emplace_back(std::move(key), std::move(value));
}

bool PlainMap::erase(std::string_view key) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->first == key) {
      // Erasing invalidates the iterator, so the loop must not go on after this.
      entries_.erase(it);
      return true;
    }
  }
  return false;
}

// Compares entry by entry, so order counts: {a: 1, b: 2} differs from {b: 2, a: 1}.
bool PlainMap::operator==(const PlainMap& other) const { return entries_ == other.entries_; }

PlainValue PlainValue::copy() const {
  switch (kind()) {
    case Kind::list: {
      PlainList out;
      out.reserve(asList().size());
      for (const auto& item : asList()) out.push_back(item.copy());
      return PlainValue(std::move(out));
    }
    case Kind::map: {
      PlainMap out;
      // Appending directly keeps the order and skips the linear key search that set() would make
      // for each entry.
      for (const auto& [k, v] : asMap()) out.entries().emplace_back(k, v.copy());
      return PlainValue(std::move(out));
    }
    default:
      return *this;
  }
}

bool PlainValue::operator==(const PlainValue& other) const {
  // Kinds are never converted: the integer 1 and the real 1.0 are unequal. The getters below also
  // rely on both sides having the same kind.
  if (kind() != other.kind()) return false;
  switch (kind()) {
    case Kind::null: return true;
    case Kind::boolean: return asBool() == other.asBool();
    case Kind::integer: return asInt() == other.asInt();
    // NaN is unequal to itself, so a tree holding one doesn't equal its own deep copy.
    case Kind::real: return asReal() == other.asReal();
    case Kind::text: return asText() == other.asText();
    case Kind::list: return asList() == other.asList();
    case Kind::map: return asMap() == other.asMap();
  }
  return false;
}

std::string formatShortestReal(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char buf[64];
  const double mag = std::fabs(value);
  // Plain decimal notation in the usual range, exponent outside it.
  if (mag != 0 && (mag < 1e-6 || mag >= 1e21)) {
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    std::string out(buf, r.ptr);
    // to_chars pads the exponent to two digits ("1e-07"); the written form has
    // no padding and always a sign ("1e-7", "1e+21").
    const auto e = out.find('e');
    std::string mantissa = out.substr(0, e);
    const char sign = out[e + 1] == '-' ? '-' : '+';
    std::size_t digits = e + 1;
    if (out[digits] == '-' || out[digits] == '+') ++digits;
    while (digits + 1 < out.size() && out[digits] == '0') ++digits;
    return mantissa + "e" + sign + out.substr(digits);
  }
  // The shortest significant digits, laid out in decimal notation. Fixed
  // notation of to_chars would spell out every digit of the exact binary value
  // above 2^53 (123456789012345683968 instead of 123456789012345680000).
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  const std::string sci(buf, r.ptr);
  const std::size_t e = sci.find('e');
  std::string digits;
  // Drops the minus sign and the point: "-1.25e+01" gives "125". The sign is put back below.
  for (std::size_t i = 0; i < e; ++i)
    if (sci[i] >= '0' && sci[i] <= '9') digits += sci[i];
  int exponent = 0;
  // from_chars accepts a leading minus but not a plus, so a plus is skipped first.
  std::from_chars(sci.data() + e + 1 + (sci[e + 1] == '+' ? 1 : 0), sci.data() + sci.size(), exponent);
  // signbit also catches negative zero, which is not below 0 and is written "-0.0".
  std::string out = value < 0 || std::signbit(value) ? "-" : "";
  // digits d1 d2 ... dn stand for d1.d2...dn × 10^exponent.
  const int pointAt = exponent + 1;
  const int n = static_cast<int>(digits.size());
  if (pointAt <= 0) {
    // 0.00125 has digits "125" and exponent -3, so pointAt is -2 and two zeros follow the point.
    out += "0." + std::string(static_cast<std::size_t>(-pointAt), '0') + digits;
  } else if (pointAt >= n) {
    // 1200 has digits "12" and pointAt 4: two zeros fill up the integer part, and ".0" marks it as
    // a real.
    out += digits + std::string(static_cast<std::size_t>(pointAt - n), '0') + ".0";
  } else {
    // 12.5 has digits "125" and pointAt 2, which splits them into "12" and "5".
    out += digits.substr(0, static_cast<std::size_t>(pointAt)) + "." + digits.substr(static_cast<std::size_t>(pointAt));
  }
  return out;
}

std::string plainToText(const PlainValue& value) {
  switch (value.kind()) {
    case PlainValue::Kind::null: return "null";
    case PlainValue::Kind::boolean: return value.asBool() ? "true" : "false";
    case PlainValue::Kind::integer: {
      // The longest 64-bit integer takes 20 characters with its sign.
      char buf[24];
      const auto r = std::to_chars(buf, buf + sizeof buf, value.asInt());
      return std::string(buf, r.ptr);
    }
    case PlainValue::Kind::real: return formatShortestReal(value.asReal());
    case PlainValue::Kind::text: return value.asText();
    case PlainValue::Kind::list: {
      std::string out = "[";
      bool first = true;
      for (const auto& item : value.asList()) {
        if (!first) out += ", ";
        first = false;
        // Nested texts are neither quoted nor escaped, so a list holding "a, b" reads the same as
        // one holding "a" and "b".
        out += plainToText(item);
      }
      return out + "]";
    }
    case PlainValue::Kind::map: {
      std::string out = "{";
      bool first = true;
      for (const auto& [k, v] : value.asMap()) {
        if (!first) out += ", ";
        first = false;
        out += k + ": " + plainToText(v);
      }
      return out + "}";
    }
  }
  return {};
}

std::string plainKindName(const PlainValue& value) {
  switch (value.kind()) {
    case PlainValue::Kind::null: return "Null";
    case PlainValue::Kind::boolean: return "bool";
    case PlainValue::Kind::integer: return "int";
    case PlainValue::Kind::real: return "double";
    case PlainValue::Kind::text: return "String";
    case PlainValue::Kind::list: return "List";
    case PlainValue::Kind::map: return "Map";
  }
  return "Object";
}

}  // namespace lumenar
