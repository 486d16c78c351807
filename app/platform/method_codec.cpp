/*
 * Converts typed values, method calls and replies to bytes and back. Writer appends to one buffer
 * and Reader walks one span; both recurse through lists and maps, and they must mirror each other
 * step by step, since padding depends on the position in the message. The free functions wrap
 * them: each encoder fills a fresh buffer, and the decoders check that nothing trails the last
 * value. Malformed input ends in a MethodCodecException, so callers get either a whole value or an
 * exception.
 */
#include "platform/method_codec.h"

#include <bit>
#include <cstring>
#include <limits>
#include <type_traits>

namespace lumenar {

namespace {

// These numbers are the wire form, so changing one breaks messages from a peer built with the old
// value. 5 is unassigned and is rejected by Reader::value() like any unknown type.
enum Tag : std::uint8_t {
  kTagNull = 0,
  kTagTrue = 1,
  kTagFalse = 2,
  kTagInt32 = 3,
  kTagInt64 = 4,
  kTagFloat64 = 6,
  kTagString = 7,
  kTagByteList = 8,
  kTagInt32List = 9,
  kTagInt64List = 10,
  kTagFloat64List = 11,
  kTagList = 12,
  kTagMap = 13,
};

// The first byte of a reply that is not empty; it tells which values follow.
constexpr std::uint8_t kEnvelopeSuccess = 0;
constexpr std::uint8_t kEnvelopeError = 1;

// Deeper nesting than any message of ours needs; it keeps a corrupted message
// from exhausting the stack.
constexpr int kMaxDepth = 64;

// Appends to the caller's buffer. Padding is counted from the start of that buffer, so it has to
// hold the message from its first byte.
class Writer {
 public:
  explicit Writer(ByteBuffer& out) : out_(out) {}

  void byte(std::uint8_t b) { out_.push_back(b); }

  // Shifts the bytes out lowest first, so the result does not depend on the machine's byte order.
  // The int32 258 becomes 2, 1, 0, 0.
  template <class T>
  void littleEndian(T value) {
    std::uint64_t bits = 0;
    if constexpr (std::is_same_v<T, double>) {
      bits = std::bit_cast<std::uint64_t>(value);
    } else {
      bits = static_cast<std::uint64_t>(static_cast<std::make_unsigned_t<T>>(value));
    }
    for (std::size_t i = 0; i < sizeof(T); ++i) out_.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
  }

  // Picks the shortest of the three length forms: 253 takes one byte, while 300 is written as 254,
  // 44, 1 (44 + 256). 254 itself already needs the long form, because that byte is a marker.
  void size(std::size_t n) {
    if (n < 254) {
      byte(static_cast<std::uint8_t>(n));
    } else if (n <= 0xffff) {
      byte(254);
      littleEndian(static_cast<std::uint16_t>(n));
    } else {
      if (n > std::numeric_limits<std::uint32_t>::max()) throw MethodCodecException("Message too large to encode");
      byte(255);
      littleEndian(static_cast<std::uint32_t>(n));
    }
  }

  void align(std::size_t alignment) {
    while (out_.size() % alignment != 0) out_.push_back(0);
  }

  // Each case dereferences the view that matches its kind, so none of them can be null here. Lists
  // and maps call back into this method for their contents.
  void value(const CodecValue& v) {
    switch (v.kind()) {
      case CodecValue::Kind::null:
        byte(kTagNull);
        return;
      case CodecValue::Kind::boolean:
        byte(*v.boolValue() ? kTagTrue : kTagFalse);
        return;
      case CodecValue::Kind::int32:
        byte(kTagInt32);
        littleEndian(static_cast<std::int32_t>(*v.intValue()));
        return;
      case CodecValue::Kind::int64:
        byte(kTagInt64);
        littleEndian(*v.intValue());
        return;
      case CodecValue::Kind::float64:
        byte(kTagFloat64);
        // The padding comes after the tag: for a real at the start of a message the tag is byte 0,
        // bytes 1 to 7 are zero and the number fills bytes 8 to 15.
        align(8);
        littleEndian(*v.numberValue());
        return;
      case CodecValue::Kind::string: {
        const std::string& s = *v.stringValue();
        byte(kTagString);
        size(s.size());
        out_.insert(out_.end(), s.begin(), s.end());
        return;
      }
      case CodecValue::Kind::byteList: {
        const auto& l = *v.byteListValue();
        byte(kTagByteList);
        size(l.size());
        out_.insert(out_.end(), l.begin(), l.end());
        return;
      }
      case CodecValue::Kind::int32List:
        numericList(kTagInt32List, *v.int32ListValue());
        return;
      case CodecValue::Kind::int64List:
        numericList(kTagInt64List, *v.int64ListValue());
        return;
      case CodecValue::Kind::float64List:
        numericList(kTagFloat64List, *v.float64ListValue());
        return;
      case CodecValue::Kind::list: {
        const CodecList& l = *v.listValue();
        byte(kTagList);
        size(l.size());
        for (const CodecValue& item : l) value(item);
        return;
      }
      case CodecValue::Kind::map: {
        const CodecMap& m = *v.mapValue();
        byte(kTagMap);
        size(m.size());
        for (const auto& [key, item] : m) {
          value(key);
          value(item);
        }
        return;
      }
    }
  }

 private:
  // The padding follows the length and is written for an empty list too; Reader::numericList()
  // skips it in the same place.
  template <class T>
  void numericList(std::uint8_t tag, const std::vector<T>& list) {
    byte(tag);
    size(list.size());
    align(sizeof(T));
    for (T item : list) littleEndian(item);
  }

  ByteBuffer& out_;
};

// Keeps pos_ at or below the size of the span: each read checks the remaining bytes before it
// moves on. The span is not owned, so the bytes must outlive the reader.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  bool atEnd() const { return pos_ == bytes_.size(); }

  void expectEnd() const {
    if (!atEnd()) throw MethodCodecException("Message corrupted: trailing data");
  }

  std::uint8_t byte() {
    need(1);
    return bytes_[pos_++];
  }

  template <class T>
  T littleEndian() {
    need(sizeof(T));
    std::uint64_t bits = 0;
    // Built byte by byte, so the data may lie at any memory address; alignment in the message is a
    // matter of format here.
    for (std::size_t i = 0; i < sizeof(T); ++i) bits |= static_cast<std::uint64_t>(bytes_[pos_ + i]) << (8 * i);
    pos_ += sizeof(T);
    if constexpr (std::is_same_v<T, double>) {
      return std::bit_cast<double>(bits);
    } else {
      return static_cast<T>(static_cast<std::make_unsigned_t<T>>(bits));
    }
  }

  std::size_t size() {
    std::uint8_t b = byte();
    if (b < 254) return b;
    if (b == 254) return littleEndian<std::uint16_t>();
    return littleEndian<std::uint32_t>();
  }

  // Skips the padding without looking at its content. At position 10 with alignment 8 the
  // remainder is 2, so 6 bytes are skipped.
  void align(std::size_t alignment) {
    std::size_t mod = pos_ % alignment;
    if (mod != 0) {
      need(alignment - mod);
      pos_ += alignment - mod;
    }
  }

  // The outermost value has depth 0 and each list or map adds one, so a value at depth 64 still
  // decodes and one at 65 throws.
  CodecValue value(int depth = 0) {
    if (depth > kMaxDepth) throw MethodCodecException("Message corrupted: nesting too deep");
    std::uint8_t tag = byte();
    switch (tag) {
      case kTagNull:
        return CodecValue();
      case kTagTrue:
        return CodecValue(true);
      case kTagFalse:
        return CodecValue(false);
      case kTagInt32:
        return CodecValue(littleEndian<std::int32_t>());
      case kTagInt64:
        return CodecValue(littleEndian<std::int64_t>());
      case kTagFloat64:
        align(8);
        return CodecValue(littleEndian<double>());
      case kTagString: {
        std::size_t n = size();
        need(n);
        std::string s(reinterpret_cast<const char*>(bytes_.data() + pos_), n);
        pos_ += n;
        return CodecValue(std::move(s));
      }
      case kTagByteList: {
        std::size_t n = size();
        need(n);
        std::vector<std::uint8_t> l(bytes_.begin() + static_cast<std::ptrdiff_t>(pos_),
                                    bytes_.begin() + static_cast<std::ptrdiff_t>(pos_ + n));
        pos_ += n;
        return CodecValue(std::move(l));
      }
      case kTagInt32List:
        return CodecValue(numericList<std::int32_t>());
      case kTagInt64List:
        return CodecValue(numericList<std::int64_t>());
      case kTagFloat64List:
        return CodecValue(numericList<double>());
      case kTagList: {
        std::size_t n = size();
        need(n);  // every element takes at least one byte
        CodecList l;
        // The check above also limits this reservation: a forged length cannot ask for more
        // elements than there are bytes left.
        l.reserve(n);
        for (std::size_t i = 0; i < n; ++i) l.push_back(value(depth + 1));
        return CodecValue(std::move(l));
      }
      case kTagMap: {
        std::size_t n = size();
        need(n);  // at least two bytes per entry; one is enough to bound the loop
        CodecMap m;
        for (std::size_t i = 0; i < n; ++i) {
          // Key and value are read in separate statements because the evaluation order of function
          // arguments is not fixed, and the key comes first on the wire.
          CodecValue key = value(depth + 1);
          CodecValue item = value(depth + 1);
          m.add(std::move(key), std::move(item));
        }
        return CodecValue(std::move(m));
      }
      default:
        throw MethodCodecException("Message corrupted: unknown type " + std::to_string(tag));
    }
  }

 private:
  // Compares with the bytes left and does not add n to pos_, a sum that could overflow for a huge
  // n.
  void need(std::size_t n) const {
    if (bytes_.size() - pos_ < n) throw MethodCodecException("Message corrupted: unexpected end of data");
  }

  template <class T>
  std::vector<T> numericList() {
    std::size_t n = size();
    align(sizeof(T));
    // Divides for the same reason, as n times the element size could overflow. With 20 bytes left,
    // two int64 elements fit, so a length of 3 throws before anything is reserved.
    if ((bytes_.size() - pos_) / sizeof(T) < n) throw MethodCodecException("Message corrupted: unexpected end of data");
    std::vector<T> l;
    l.reserve(n);
    for (std::size_t i = 0; i < n; ++i) l.push_back(littleEndian<T>());
    return l;
  }

  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

}  // namespace

CodecMap::CodecMap(std::initializer_list<Entry> entries) : entries_(entries) {}

// A linear search that passes over keys of other kinds and returns the first match. The pointer
// refers into the map's storage, so adding an entry may invalidate it.
const CodecValue* CodecMap::find(std::string_view key) const {
  for (const auto& [k, v] : entries_) {
    const std::string* s = k.stringValue();
    if (s && *s == key) return &v;
  }
  return nullptr;
}

void CodecMap::set(std::string key, CodecValue value) {
  for (auto& [k, v] : entries_) {
    const std::string* s = k.stringValue();
    if (s && *s == key) {
      v = std::move(value);
      return;
    }
  }
  entries_.emplace_back(CodecValue(std::move(key)), std::move(value));
}

// Does not look for an equal key, so a decoded map keeps duplicates in wire order; find() and
// set() then act on the first one.
void CodecMap::add(CodecValue key, CodecValue value) { entries_.emplace_back(std::move(key), std::move(value)); }

// Compares entries in order: the same pairs added in another order are not equal.
bool CodecMap::operator==(const CodecMap& other) const { return entries_ == other.entries_; }

std::optional<bool> CodecValue::boolValue() const {
  if (const bool* b = std::get_if<bool>(&v_)) return *b;
  return std::nullopt;
}

std::optional<std::int64_t> CodecValue::intValue() const {
  if (const auto* i = std::get_if<std::int32_t>(&v_)) return *i;
  if (const auto* i = std::get_if<std::int64_t>(&v_)) return *i;
  return std::nullopt;
}

// Integers beyond 2^53 in magnitude may be rounded to the nearest real.
std::optional<double> CodecValue::numberValue() const {
  if (const auto* d = std::get_if<double>(&v_)) return *d;
  if (auto i = intValue()) return static_cast<double>(*i);
  return std::nullopt;
}

// The kind counts as well: an int32 1 and an int64 1 differ, though intValue() gives the same for
// both.
bool CodecValue::operator==(const CodecValue& other) const { return v_ == other.v_; }

MethodResponse MethodResponse::success(CodecValue value) {
  MethodResponse r(Kind::success);
  r.value_ = std::move(value);
  return r;
}

// The details go into value_, the field that holds the value of a success, so kind() has to be
// checked to know which one it is.
MethodResponse MethodResponse::error(std::string code, std::optional<std::string> message, CodecValue details) {
  MethodResponse r(Kind::error);
  r.errorCode_ = std::move(code);
  r.errorMessage_ = std::move(message);
  r.value_ = std::move(details);
  return r;
}

MethodResponse MethodResponse::notImplemented() { return MethodResponse(Kind::notImplemented); }

ByteBuffer encodeMessage(const CodecValue& value) {
  ByteBuffer out;
  Writer(out).value(value);
  return out;
}

CodecValue decodeMessage(std::span<const std::uint8_t> bytes) {
  Reader reader(bytes);
  CodecValue v = reader.value();
  reader.expectEnd();
  return v;
}

// Name and argument follow each other in one buffer without a wrapper, so the argument's padding
// depends on the length of the name.
ByteBuffer encodeMethodCall(const MethodCall& call) {
  ByteBuffer out;
  Writer w(out);
  w.value(CodecValue(call.method));
  w.value(call.argument);
  return out;
}

MethodCall decodeMethodCall(std::span<const std::uint8_t> bytes) {
  Reader reader(bytes);
  CodecValue name = reader.value();
  const std::string* method = name.stringValue();
  if (!method) throw MethodCodecException("Method call corrupted: the method name is not a string");
  MethodCall call{*method, reader.value()};
  reader.expectEnd();
  return call;
}

// The envelope byte shifts the padding: a real gets 6 zero bytes here, not 7. Appending the result
// of encodeMessage() to the byte would therefore not decode.
ByteBuffer encodeSuccessEnvelope(const CodecValue& value) {
  ByteBuffer out;
  Writer w(out);
  w.byte(kEnvelopeSuccess);
  w.value(value);
  return out;
}

ByteBuffer encodeErrorEnvelope(std::string_view code, const std::optional<std::string>& message,
                               const CodecValue& details) {
  ByteBuffer out;
  Writer w(out);
  w.byte(kEnvelopeError);
  w.value(CodecValue(code));
  // A missing message is written as null to keep the three values in their places.
  w.value(message ? CodecValue(*message) : CodecValue());
  w.value(details);
  return out;
}

ByteBuffer encodeMethodResponse(const MethodResponse& response) {
  switch (response.kind()) {
    case MethodResponse::Kind::success:
      return encodeSuccessEnvelope(response.value());
    case MethodResponse::Kind::error:
      return encodeErrorEnvelope(response.errorCode(), response.errorMessage(), response.errorDetails());
    case MethodResponse::Kind::notImplemented:
      break;
  }
  // Not implemented has no envelope byte; a success with null still takes two bytes, so the two
  // stay distinct.
  return {};
}

MethodResponse decodeMethodResponse(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return MethodResponse::notImplemented();
  Reader reader(bytes);
  std::uint8_t envelope = reader.byte();
  if (envelope == kEnvelopeSuccess) {
    CodecValue v = reader.value();
    reader.expectEnd();
    return MethodResponse::success(std::move(v));
  }
  if (envelope != kEnvelopeError) throw MethodCodecException("Reply corrupted: unknown envelope " + std::to_string(envelope));
  CodecValue code = reader.value();
  CodecValue message = reader.value();
  CodecValue details = reader.value();
  // All three values are read and the end is checked before their types are, so truncated or
  // trailing data is reported first.
  reader.expectEnd();
  const std::string* codeText = code.stringValue();
  if (!codeText) throw MethodCodecException("Reply corrupted: the error code is not a string");
  std::optional<std::string> messageText;
  if (const std::string* m = message.stringValue()) {
    messageText = *m;
  } else if (!message.isNull()) {
    throw MethodCodecException("Reply corrupted: the error message is not a string");
  }
  return MethodResponse::error(*codeText, std::move(messageText), std::move(details));
}

}  // namespace lumenar
