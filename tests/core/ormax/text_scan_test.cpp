// Whole editions go through the UTF-8 check and the newline normalisation;
// both skip over plain stretches quickly, which must not change what they find.

#include <gtest/gtest.h>

#include <string>

#include "core/ormax/ormax_reader.h"
#include "core/base/utf16.h"

namespace lumenar {
namespace {

TEST(OrmaxTextScanTest, FindsTheFirstMalformedByteAtAnyPosition) {
  for (std::size_t at = 0; at < 40; ++at) {
    std::string text(40, 'a');
    text[at] = '\xff';
    EXPECT_EQ(findInvalidUtf8(text), at) << at;
    // A valid sequence before it is passed over whole.
    std::string mixed = std::string(at, 'b') + "\xC3\xA9" + std::string(9, 'c') + "\xE2\x82";
    EXPECT_EQ(findInvalidUtf8(mixed), at + 11) << at;
  }
  EXPECT_EQ(findInvalidUtf8(std::string(64, 'x') + "\xF0\x9F\x98\x80" + std::string(7, 'y')), std::nullopt);
  EXPECT_EQ(findInvalidUtf8(""), std::nullopt);
}

TEST(OrmaxTextScanTest, ParsingATextItGivesUpNormalisesItInPlace) {
  const std::string document = "---\r\na: 1\r\n---\r\n1:1:1 x\r\ny\rz\n";
  const OrmaxReader fromView = OrmaxReader::parse(std::string_view(document));
  const OrmaxReader fromOwned = OrmaxReader::parse(std::string(document));
  EXPECT_EQ(fromView.content(), "1:1:1 x\ny\nz\n");
  EXPECT_EQ(fromOwned.content(), fromView.content());
  EXPECT_EQ(fromOwned.fields(), fromView.fields());
  EXPECT_EQ(OrmaxReader::parse("---\na: 1\n---\nbody").content(), "body");
}

}  // namespace
}  // namespace lumenar
