/*
 * Pins down the byte format of the method codec, in both directions. Single values are tested
 * first, then calls, which are a name followed by an argument, and replies, which are an envelope
 * byte followed by values or nothing at all. Hand-written bytes fix the format itself, since a
 * round trip alone would also pass if the encoder and decoder shared a mistake. The malformed
 * inputs check that decoding ends in a MethodCodecException with a precise text.
 */
#include "platform/method_codec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumenar {
namespace {

// Takes ints so that the tables can mix numbers and characters without casts; values are expected
// to lie in 0 to 255, as the cast keeps just the low eight bits.
ByteBuffer bytes(std::initializer_list<int> values) {
  ByteBuffer out;
  for (int v : values) out.push_back(static_cast<std::uint8_t>(v));
  return out;
}

// a is taken by value, so the caller's buffer is left as it was.
ByteBuffer concat(ByteBuffer a, const ByteBuffer& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The test reads a row both ways: value must encode to exactly wire, and wire must decode to a
// value of the same kind.
struct WireCase {
  const char* name;
  CodecValue value;
  ByteBuffer wire;
};

// A value starts with a byte for its kind, and numbers are little-endian. Padding depends on the
// position: in the real inside a list, the bytes 12, 1 and 6 take offsets 0 to 2, five zeros fill
// 3 to 7, and the number starts at 8. Int32 elements align to 4, so the int32 list needs two zeros
// after its length.
TEST(MethodCodec, EncodesEachKindToItsFixedBytesAndBack) {
  const std::vector<WireCase> cases = {
      {"null", CodecValue(), bytes({0})},
      {"true", CodecValue(true), bytes({1})},
      {"false", CodecValue(false), bytes({2})},
      {"int32 1", CodecValue(std::int32_t{1}), bytes({3, 1, 0, 0, 0})},
      {"int32 -2", CodecValue(std::int32_t{-2}), bytes({3, 0xfe, 0xff, 0xff, 0xff})},
      {"int64", CodecValue(std::int64_t{0x0102030405060708}), bytes({4, 8, 7, 6, 5, 4, 3, 2, 1})},
      // The real is aligned to 8 from the start of the message.
      {"float64 1.5", CodecValue(1.5), bytes({6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xf8, 0x3f})},
      {"utf-8 string", CodecValue("h\xc3\xa9llo"), bytes({7, 6, 'h', 0xc3, 0xa9, 'l', 'l', 'o'})},
      {"empty string", CodecValue(""), bytes({7, 0})},
      {"byte list", CodecValue(std::vector<std::uint8_t>{1, 2, 3}), bytes({8, 3, 1, 2, 3})},
      {"int32 list", CodecValue(std::vector<std::int32_t>{1, -2}),
       bytes({9, 2, 0, 0, 1, 0, 0, 0, 0xfe, 0xff, 0xff, 0xff})},
      {"int64 list", CodecValue(std::vector<std::int64_t>{7}), bytes({10, 1, 0, 0, 0, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0})},
      {"float64 list", CodecValue(std::vector<double>{0.5}),
       bytes({11, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xe0, 0x3f})},
      {"list", CodecValue(CodecList{CodecValue("a"), CodecValue(std::int32_t{1})}),
       bytes({12, 2, 7, 1, 'a', 3, 1, 0, 0, 0})},
      {"map", CodecValue(CodecMap{{"k", true}}), bytes({13, 1, 7, 1, 'k', 1})},
      {"map with an integer key", CodecValue(CodecMap{{std::int32_t{5}, CodecValue()}}), bytes({13, 1, 3, 5, 0, 0, 0, 0})},
      // Alignment counts from the start of the message, not of the list.
      {"real inside a list", CodecValue(CodecList{CodecValue(2.0)}),
       bytes({12, 1, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x40})},
  };
  for (const WireCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(encodeMessage(c.value), c.wire);
    EXPECT_EQ(decodeMessage(c.wire), c.value);
  }
}

TEST(MethodCodec, WritesLongLengthsWithTheirMarkers) {
  // 300 is 0x012c, written as marker 254 and the two bytes 2c 01. With the kind byte that makes 4
  // bytes before the text.
  std::string s300(300, 'x');
  ByteBuffer wire = encodeMessage(CodecValue(s300));
  ASSERT_EQ(wire.size(), 4u + 300u);
  EXPECT_EQ(ByteBuffer(wire.begin(), wire.begin() + 4), bytes({7, 254, 0x2c, 0x01}));
  EXPECT_EQ(decodeMessage(wire), CodecValue(s300));

  // 70000 is 0x00011170 and no longer fits two bytes, so marker 255 is followed by the four bytes
  // 70 11 01 00.
  std::string s70000(70000, 'y');
  wire = encodeMessage(CodecValue(s70000));
  ASSERT_EQ(wire.size(), 6u + 70000u);
  EXPECT_EQ(ByteBuffer(wire.begin(), wire.begin() + 6), bytes({7, 255, 0x70, 0x11, 0x01, 0x00}));
  EXPECT_EQ(decodeMessage(wire), CodecValue(s70000));

  // 253 is the largest one-byte length, 254 already takes the marker.
  EXPECT_EQ(encodeMessage(CodecValue(std::string(253, 'z')))[1], 253);
  // Here the byte at index 1 is the marker, not the length, although both happen to be 254.
  EXPECT_EQ(encodeMessage(CodecValue(std::string(254, 'z')))[1], 254);
}

TEST(MethodCodec, RoundTripsANestedValue) {
  // The width, 2 to the power 40, does not fit an int32 and must return as an int64, while the x
  // and y reals must return as reals, since values of different kinds are never equal.
  CodecValue value(CodecMap{
      {"title", "Lumenar — 3"},
      {"bounds", CodecMap{{"x", 10.25}, {"y", -3.0}, {"width", std::int64_t{1} << 40}}},
      {"flags", CodecList{true, false, CodecValue()}},
      {"pixels", std::vector<std::uint8_t>{0, 255}},
      {"reals", std::vector<double>{-0.0, 1e300}},
  });
  EXPECT_EQ(decodeMessage(encodeMessage(value)), value);
}

TEST(MethodCodec, MapLookupAndTypedViews) {
  CodecMap map{{"a", std::int32_t{1}}, {std::int32_t{2}, "b"}};
  // Setting a key that exists replaces its value, even with another kind: the int32 1 becomes the
  // real 2.5. With the new key "c" the map holds three entries.
  map.set("a", 2.5);
  map.set("c", "new");
  ASSERT_NE(map.find("a"), nullptr);
  EXPECT_EQ(map.find("a")->numberValue(), 2.5);
  EXPECT_EQ(map.find("missing"), nullptr);
  EXPECT_EQ(map.size(), 3u);

  EXPECT_EQ(CodecValue(std::int32_t{3}).intValue(), 3);
  EXPECT_EQ(CodecValue(std::int64_t{4}).intValue(), 4);
  // A real gives no integer even when it is whole, while an integer does give a number: the
  // conversion goes one way.
  EXPECT_EQ(CodecValue(2.0).intValue(), std::nullopt);
  EXPECT_EQ(CodecValue(std::int32_t{3}).numberValue(), 3.0);
  EXPECT_EQ(CodecValue("x").numberValue(), std::nullopt);
  EXPECT_EQ(CodecValue(true).stringValue(), nullptr);
  // Different kinds never compare equal, even with the same number.
  EXPECT_NE(CodecValue(std::int32_t{1}), CodecValue(std::int64_t{1}));
}

// message is compared in full, so rewording an exception in the codec also means changing these
// tables.
struct CorruptCase {
  const char* name;
  ByteBuffer wire;
  const char* message;
};

TEST(MethodCodec, RejectsCorruptedMessages) {
  // A hundred lists inside one another, written as kind 12 and length 1, with a null in the
  // innermost. The message is otherwise complete, so its depth is the sole ground for refusing it.
  ByteBuffer deep;
  for (int i = 0; i < 100; ++i) {
    deep.push_back(12);
    deep.push_back(1);
  }
  deep.push_back(0);
  // The huge lengths claim far more than the few bytes that follow: 0x7fffffff int32 elements
  // would take over 8 billion bytes, more than 32 bits can count. They must end as missing data.
  // The list of two int32 elements needs 8 bytes after its padding and has 4, and the short real
  // ends at offset 3, before its number could start at 8.
  const std::vector<CorruptCase> cases = {
      {"empty", {}, "Message corrupted: unexpected end of data"},
      {"truncated int32", bytes({3, 1, 0}), "Message corrupted: unexpected end of data"},
      {"unknown type", bytes({99}), "Message corrupted: unknown type 99"},
      {"trailing byte", bytes({0, 0}), "Message corrupted: trailing data"},
      {"string longer than the data", bytes({7, 5, 'a'}), "Message corrupted: unexpected end of data"},
      {"huge list length", bytes({12, 255, 0xff, 0xff, 0xff, 0xff}), "Message corrupted: unexpected end of data"},
      {"huge int32 list", bytes({9, 255, 0xff, 0xff, 0xff, 0x7f}), "Message corrupted: unexpected end of data"},
      {"int32 list short of its elements", bytes({9, 2, 0, 0, 1, 0, 0, 0}), "Message corrupted: unexpected end of data"},
      {"real without its padding", bytes({6, 0, 0}), "Message corrupted: unexpected end of data"},
      {"map missing a value", bytes({13, 1, 7, 1, 'k'}), "Message corrupted: unexpected end of data"},
      {"nesting too deep", deep, "Message corrupted: nesting too deep"},
  };
  for (const CorruptCase& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      // The result is dropped because the exception is what counts; returning normally is recorded
      // as a failure and the loop goes on to the next row.
      decodeMessage(c.wire);
      ADD_FAILURE() << "decoded";
    } catch (const MethodCodecException& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(MethodCodec, MethodCallIsTheNameThenTheArgument) {
  // 7 is the kind byte of a string and 9 the length of "getLayout"; the null argument is the
  // single 0 added after it.
  ByteBuffer wire = concat(bytes({7, 9}), ByteBuffer{'g', 'e', 't', 'L', 'a', 'y', 'o', 'u', 't'});
  wire.push_back(0);
  EXPECT_EQ(encodeMethodCall(MethodCall{"getLayout", CodecValue()}), wire);
  EXPECT_EQ(decodeMethodCall(wire), (MethodCall{"getLayout", CodecValue()}));

  MethodCall withMap{"setBounds", CodecMap{{"x", 1.0}}};
  EXPECT_EQ(decodeMethodCall(encodeMethodCall(withMap)), withMap);
}

TEST(MethodCodec, RejectsMalformedMethodCalls) {
  try {
    // The int32 1 stands where the name should be, followed by a null argument, so both values
    // decode and just the kind of the first is wrong.
    decodeMethodCall(bytes({3, 1, 0, 0, 0, 0}));
    ADD_FAILURE() << "decoded";
  } catch (const MethodCodecException& e) {
    EXPECT_STREQ(e.what(), "Method call corrupted: the method name is not a string");
  }
  // A name without its argument.
  EXPECT_THROW(decodeMethodCall(bytes({7, 1, 'a'})), MethodCodecException);
  // A complete call, name "a" and a null argument, with one byte too many.
  EXPECT_THROW(decodeMethodCall(bytes({7, 1, 'a', 0, 0})), MethodCodecException);
}

TEST(MethodCodec, EncodesTheThreeReplies) {
  // The leading 0 marks success, and the rest is the value encoded as usual.
  EXPECT_EQ(encodeSuccessEnvelope(CodecValue("x")), bytes({0, 7, 1, 'x'}));
  // The envelope byte counts for the alignment of a real.
  EXPECT_EQ(encodeSuccessEnvelope(CodecValue(1.0)), bytes({0, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xf0, 0x3f}));
  // The leading 1 marks an error, followed by code, message and details in that order. A missing
  // message is written as a null, so the details stay the third value.
  EXPECT_EQ(encodeErrorEnvelope("bad", std::nullopt, CodecValue()), bytes({1, 7, 3, 'b', 'a', 'd', 0, 0}));
  EXPECT_EQ(encodeErrorEnvelope("bad", std::string("m"), CodecValue(true)),
            bytes({1, 7, 3, 'b', 'a', 'd', 7, 1, 'm', 1}));
  // Not implemented has no envelope byte: it is the empty buffer, the same answer a dropped
  // responder gives.
  EXPECT_TRUE(encodeMethodResponse(MethodResponse::notImplemented()).empty());
  EXPECT_EQ(encodeMethodResponse(MethodResponse::success(CodecValue("x"))), bytes({0, 7, 1, 'x'}));
}

TEST(MethodCodec, DecodesTheThreeReplies) {
  MethodResponse success = decodeMethodResponse(bytes({0, 7, 1, 'x'}));
  EXPECT_TRUE(success.isSuccess());
  EXPECT_EQ(success.value(), CodecValue("x"));

  MethodResponse error = decodeMethodResponse(bytes({1, 7, 3, 'b', 'a', 'd', 7, 1, 'm', 1}));
  ASSERT_TRUE(error.isError());
  EXPECT_EQ(error.errorCode(), "bad");
  EXPECT_EQ(error.errorMessage(), "m");
  EXPECT_EQ(error.errorDetails(), CodecValue(true));

  // The two zeros are a null message and null details; the message comes back as nullopt, not as
  // an empty string.
  MethodResponse noMessage = decodeMethodResponse(bytes({1, 7, 1, 'e', 0, 0}));
  EXPECT_EQ(noMessage.errorMessage(), std::nullopt);

  EXPECT_TRUE(decodeMethodResponse({}).isNotImplemented());

  MethodResponse original = MethodResponse::error("code", "message", CodecMap{{"k", "v"}});
  EXPECT_EQ(decodeMethodResponse(encodeMethodResponse(original)), original);
}

TEST(MethodCodec, RejectsMalformedReplies) {
  // The text tells where the fault lies: "Reply corrupted" for the envelope byte or the kind of
  // the code and message, "Message corrupted" for faults in reading the values themselves. In the
  // message case, the byte 1 after the code "e" is the value true.
  const std::vector<CorruptCase> cases = {
      {"unknown envelope", bytes({2, 0}), "Reply corrupted: unknown envelope 2"},
      {"error code not a string", bytes({1, 0, 0, 0}), "Reply corrupted: the error code is not a string"},
      {"error message not a string", bytes({1, 7, 1, 'e', 1, 0}), "Reply corrupted: the error message is not a string"},
      {"error without details", bytes({1, 7, 1, 'e', 0}), "Message corrupted: unexpected end of data"},
      {"success with trailing data", bytes({0, 0, 0}), "Message corrupted: trailing data"},
  };
  for (const CorruptCase& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      decodeMethodResponse(c.wire);
      ADD_FAILURE() << "decoded";
    } catch (const MethodCodecException& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

}  // namespace
}  // namespace lumenar
