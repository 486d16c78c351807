#pragma once

// The binary encoding of every message between the program and the library:
// typed values (null, bool, 32/64-bit integers, reals, UTF-8 strings, byte,
// int32, int64 and float64 lists, lists and maps) and, on top of them, method
// calls (a name and one argument) and their replies (success with a value, an
// error with code, message and details, or an empty reply for "not
// implemented"). Pure C++: the program and the library link the same code.
//
// Wire form: one type byte per value; numbers little-endian; lengths as one
// byte below 254, else 254 and a 16-bit length or 255 and a 32-bit length;
// reals and the elements of numeric lists aligned to their size, counted from
// the start of the message.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "core/base/error.h"

namespace lumenar {

using ByteBuffer = std::vector<std::uint8_t>;

class CodecValue;
using CodecList = std::vector<CodecValue>;

// A map with keys of any value kind, in the order its entries were added.
class CodecMap {
 public:
  using Entry = std::pair<CodecValue, CodecValue>;

  CodecMap() = default;
  CodecMap(std::initializer_list<Entry> entries);

  // The value under a string key, or nullptr.
  const CodecValue* find(std::string_view key) const;
  // Replaces the value of an existing string key or appends the entry.
  void set(std::string key, CodecValue value);
  void add(CodecValue key, CodecValue value);

  // Defined below CodecValue: a vector's members need its element complete.
  bool empty() const;
  std::size_t size() const;
  auto begin() const;
  auto end() const;

  bool operator==(const CodecMap& other) const;

 private:
  std::vector<Entry> entries_;
};

class CodecValue {
 public:
  enum class Kind {
    null,
    boolean,
    int32,
    int64,
    float64,
    string,
    byteList,
    int32List,
    int64List,
    float64List,
    list,
    map,
  };

  CodecValue() = default;
  CodecValue(std::nullptr_t) {}
  CodecValue(bool b) : v_(b) {}
  CodecValue(std::int32_t i) : v_(i) {}
  CodecValue(std::int64_t i) : v_(i) {}
  CodecValue(double d) : v_(d) {}
  CodecValue(const char* s) : v_(std::string(s)) {}
  CodecValue(std::string s) : v_(std::move(s)) {}
  CodecValue(std::string_view s) : v_(std::string(s)) {}
  CodecValue(std::vector<std::uint8_t> l) : v_(std::move(l)) {}
  CodecValue(std::vector<std::int32_t> l) : v_(std::move(l)) {}
  CodecValue(std::vector<std::int64_t> l) : v_(std::move(l)) {}
  CodecValue(std::vector<double> l) : v_(std::move(l)) {}
  CodecValue(CodecList l) : v_(std::move(l)) {}
  CodecValue(CodecMap m) : v_(std::move(m)) {}

  Kind kind() const { return static_cast<Kind>(v_.index()); }
  bool isNull() const { return kind() == Kind::null; }

  // Typed views: nullptr or none when the value is of another kind.
  std::optional<bool> boolValue() const;
  // An int32 or an int64.
  std::optional<std::int64_t> intValue() const;
  // A float64, or an integer taken as a real.
  std::optional<double> numberValue() const;
  const std::string* stringValue() const { return std::get_if<std::string>(&v_); }
  const std::vector<std::uint8_t>* byteListValue() const { return std::get_if<std::vector<std::uint8_t>>(&v_); }
  const std::vector<std::int32_t>* int32ListValue() const { return std::get_if<std::vector<std::int32_t>>(&v_); }
  const std::vector<std::int64_t>* int64ListValue() const { return std::get_if<std::vector<std::int64_t>>(&v_); }
  const std::vector<double>* float64ListValue() const { return std::get_if<std::vector<double>>(&v_); }
  const CodecList* listValue() const { return std::get_if<CodecList>(&v_); }
  const CodecMap* mapValue() const { return std::get_if<CodecMap>(&v_); }

  bool operator==(const CodecValue& other) const;

 private:
  std::variant<std::monostate, bool, std::int32_t, std::int64_t, double, std::string, std::vector<std::uint8_t>,
               std::vector<std::int32_t>, std::vector<std::int64_t>, std::vector<double>, CodecList, CodecMap>
      v_;
};

inline bool CodecMap::empty() const { return entries_.empty(); }
inline std::size_t CodecMap::size() const { return entries_.size(); }
inline auto CodecMap::begin() const { return entries_.begin(); }
inline auto CodecMap::end() const { return entries_.end(); }

// A message that does not decode: truncated, an unknown type byte, a length
// beyond the data, trailing bytes, or a method call without a string name.
class MethodCodecException : public RuntimeError {
 public:
  using RuntimeError::RuntimeError;
};

struct MethodCall {
  std::string method;
  CodecValue argument;

  bool operator==(const MethodCall&) const = default;
};

// The reply to a method call (or an event of an event channel, which uses
// the same envelopes).
class MethodResponse {
 public:
  enum class Kind { success, error, notImplemented };

  static MethodResponse success(CodecValue value = {});
  static MethodResponse error(std::string code, std::optional<std::string> message = std::nullopt,
                              CodecValue details = {});
  static MethodResponse notImplemented();

  Kind kind() const { return kind_; }
  bool isSuccess() const { return kind_ == Kind::success; }
  bool isError() const { return kind_ == Kind::error; }
  bool isNotImplemented() const { return kind_ == Kind::notImplemented; }
  // The success value.
  const CodecValue& value() const { return value_; }
  const std::string& errorCode() const { return errorCode_; }
  const std::optional<std::string>& errorMessage() const { return errorMessage_; }
  const CodecValue& errorDetails() const { return value_; }

  bool operator==(const MethodResponse&) const = default;

 private:
  explicit MethodResponse(Kind k) : kind_(k) {}

  Kind kind_;
  CodecValue value_;  // success value or error details
  std::string errorCode_;
  std::optional<std::string> errorMessage_;
};

ByteBuffer encodeMessage(const CodecValue& value);
CodecValue decodeMessage(std::span<const std::uint8_t> bytes);

ByteBuffer encodeMethodCall(const MethodCall& call);
MethodCall decodeMethodCall(std::span<const std::uint8_t> bytes);

ByteBuffer encodeSuccessEnvelope(const CodecValue& value);
ByteBuffer encodeErrorEnvelope(std::string_view code, const std::optional<std::string>& message,
                               const CodecValue& details);
// Not implemented encodes as the empty message.
ByteBuffer encodeMethodResponse(const MethodResponse& response);
// The empty message decodes as not implemented.
MethodResponse decodeMethodResponse(std::span<const std::uint8_t> bytes);

}  // namespace lumenar
