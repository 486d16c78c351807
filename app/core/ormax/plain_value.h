#pragma once

// The values that an ormax front matter holds and that profile rows are made
// of: null, boolean, 64-bit integer, real, text, list, or a map with text keys
// that keeps insertion order. Texts are UTF-8.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace lumenar {

class PlainValue;
using PlainList = std::vector<PlainValue>;

// A map from text keys to plain values in insertion order. Lookups are linear:
// front matters and profile rows hold a handful of keys.
class PlainMap {
 public:
  using Entry = std::pair<std::string, PlainValue>;

  PlainMap() = default;
  PlainMap(std::initializer_list<Entry> entries);

  bool contains(std::string_view key) const;
  // The value under the key, or nullptr when absent.
  const PlainValue* find(std::string_view key) const;
  PlainValue* find(std::string_view key);
  // Replaces the value where the key stands, or appends a new entry.
  void set(std::string key, PlainValue value);
  // Removes the entry; returns whether it was there.
  bool erase(std::string_view key);

  // Defined below PlainValue: a vector's members need its element complete.
  bool empty() const;
  std::size_t size() const;
  auto begin() const;
  auto end() const;
  auto begin();
  auto end();
  const std::vector<Entry>& entries() const { return entries_; }
  std::vector<Entry>& entries() { return entries_; }

  bool operator==(const PlainMap& other) const;

 private:
  std::vector<Entry> entries_;
};

// Maps and lists are held through shared pointers so that a front matter can
// share one map between a reader's header and its converted front matter, as
// the document model does; copy() gives an independent deep copy.
class PlainValue {
 public:
  enum class Kind { null, boolean, integer, real, text, list, map };

  PlainValue() = default;
  PlainValue(std::nullptr_t) {}
  PlainValue(bool b) : v_(b) {}
  PlainValue(int i) : v_(static_cast<std::int64_t>(i)) {}
  PlainValue(std::int64_t i) : v_(i) {}
  PlainValue(double d) : v_(d) {}
  PlainValue(const char* s) : v_(std::string(s)) {}
  PlainValue(std::string s) : v_(std::move(s)) {}
  PlainValue(std::string_view s) : v_(std::string(s)) {}
  PlainValue(PlainList l) : v_(std::make_shared<PlainList>(std::move(l))) {}
  PlainValue(PlainMap m) : v_(std::make_shared<PlainMap>(std::move(m))) {}
  PlainValue(std::shared_ptr<PlainList> l) : v_(std::move(l)) {}
  PlainValue(std::shared_ptr<PlainMap> m) : v_(std::move(m)) {}

  Kind kind() const { return static_cast<Kind>(v_.index()); }
  bool isNull() const { return kind() == Kind::null; }
  bool isBool() const { return kind() == Kind::boolean; }
  bool isInt() const { return kind() == Kind::integer; }
  bool isReal() const { return kind() == Kind::real; }
  bool isNumber() const { return isInt() || isReal(); }
  bool isText() const { return kind() == Kind::text; }
  bool isList() const { return kind() == Kind::list; }
  bool isMap() const { return kind() == Kind::map; }

  bool asBool() const { return std::get<bool>(v_); }
  std::int64_t asInt() const { return std::get<std::int64_t>(v_); }
  double asReal() const { return std::get<double>(v_); }
  // The number as a double, for an integer or a real.
  double asNumber() const { return isInt() ? static_cast<double>(asInt()) : asReal(); }
  const std::string& asText() const { return std::get<std::string>(v_); }
  const PlainList& asList() const { return *std::get<std::shared_ptr<PlainList>>(v_); }
  PlainList& asList() { return *std::get<std::shared_ptr<PlainList>>(v_); }
  const PlainMap& asMap() const { return *std::get<std::shared_ptr<PlainMap>>(v_); }
  PlainMap& asMap() { return *std::get<std::shared_ptr<PlainMap>>(v_); }
  const std::shared_ptr<PlainMap>& mapPtr() const { return std::get<std::shared_ptr<PlainMap>>(v_); }
  const std::shared_ptr<PlainList>& listPtr() const { return std::get<std::shared_ptr<PlainList>>(v_); }

  // A deep copy: maps and lists are no longer shared.
  PlainValue copy() const;

  // Deep equality by value.
  bool operator==(const PlainValue& other) const;

 private:
  std::variant<std::monostate, bool, std::int64_t, double, std::string, std::shared_ptr<PlainList>,
               std::shared_ptr<PlainMap>>
      v_;
};

inline bool PlainMap::empty() const { return entries_.empty(); }
inline std::size_t PlainMap::size() const { return entries_.size(); }
inline auto PlainMap::begin() const { return entries_.begin(); }
inline auto PlainMap::end() const { return entries_.end(); }
inline auto PlainMap::begin() { return entries_.begin(); }
inline auto PlainMap::end() { return entries_.end(); }

// The text form of a value as the document model uses it to turn keys and
// scalars into text: "null", "true", "1", "1.5" (shortest round trip, always
// with a fraction or exponent for reals), the text itself; lists and maps as
// "[a, b]" and "{k: v}".
std::string plainToText(const PlainValue& value);

// The kind's name as error messages show it: "Null", "bool", "int", "double",
// "String", "List", "Map".
std::string plainKindName(const PlainValue& value);

// Shortest decimal text that reads back as the same double, always with a
// fraction or an exponent: decimal notation for magnitudes from 1e-6 up to
// 1e21 (1.0, 0.1, 100000000000000000000.0), an exponent outside (1e-7,
// 1.5e+21). Infinities and NaN read "Infinity", "-Infinity" and "NaN".
// Locale-independent.
std::string formatShortestReal(double value);

}  // namespace lumenar
