#include <gtest/gtest.h>

#include "core/ormax/ormax_reader.h"
#include "core/ormax/ormax_test_support.h"
#include "support/temp_folder.h"

namespace lumenar {
namespace {

using testing::writeBytes;

std::string peek(const TempFolder& dir, std::string_view bytes) {
  const auto path = dir / "doc.ormax";
  writeBytes(path, bytes);
  return readOrmaxFrontMatterPrefix(path);
}

TEST(OrmaxFrontMatterPrefix, Cases) {
  TempFolder dir;
  struct Case {
    const char* name;
    std::string file;
    std::string expected;
  };
  const Case cases[] = {
      {"lf", "---\na: 1\n---\nbody\n", "---\na: 1\n---\n"},
      {"crlf", "---\r\na: 1\r\n---\r\nbody", "---\r\na: 1\r\n---\r\n"},
      {"lone cr", "---\ra: 1\r---\rbody", "---\ra: 1\r---\r"},
      {"mixed", "---\r\na: 1\n---\rbody", "---\r\na: 1\n---\r"},
      {"fence ends the file", "---\na: 1\n---\n", "---\na: 1\n---\n"},
      {"four dashes and trailing text do not close",
       "---\na: 1\n----\nb: 2\n--- x\n  ---\n---\nbody", "---\na: 1\n----\nb: 2\n--- x\n  ---\n---\n"},
      {"not starting with the fence", "title\n---\na: 1\n---\nbody", "title\n---\na: 1\n---\nbody"},
      {"bom before the fence", "\xEF\xBB\xBF---\na: 1\n---\nbody", "\xEF\xBB\xBF---\na: 1\n---\nbody"},
      {"opening without line end", "---a\n---\nbody", "---a\n---\nbody"},
      {"no closing fence", "---\na: 1\nbody", "---\na: 1\nbody"},
      {"closing fence without line end", "---\na: 1\n---", "---\na: 1\n---"},
      {"empty front matter", "---\n---\nbody", "---\n---\n"},
      {"empty file", "", ""},
      {"short file", "---", "---"},
  };
  for (const auto& c : cases) EXPECT_EQ(peek(dir, c.file), c.expected) << c.name;
}

TEST(OrmaxFrontMatterPrefix, StopsAtTheFenceAcrossChunks) {
  TempFolder dir;
  const std::string body(100000, 'x');
  // A closing fence that straddles the first 8192-byte chunk, at each offset
  // around the boundary, with each kind of line ending.
  for (const std::string ending : {"\n", "\r\n", "\r"}) {
    for (std::size_t fenceAt = 8185; fenceAt <= 8195; ++fenceAt) {
      std::string head = "---" + ending;
      const std::size_t filler = fenceAt - head.size() - ending.size();
      head += "a: \"" + std::string(filler - 5, 'y') + "\"" + ending;
      ASSERT_EQ(head.size(), fenceAt);
      const std::string prefix = head + "---" + ending;
      EXPECT_EQ(peek(dir, prefix + body), prefix) << fenceAt << " " << ending.size();
    }
  }
}

TEST(OrmaxFrontMatterPrefix, CrLfSplitAtTheChunkBoundaryKeepsTheWholeLineEnding) {
  TempFolder dir;
  // "---" CR is byte 8189..8192; the LF is the first byte of the second chunk.
  std::string head = "---\r\na: \"";
  head += std::string(8188 - head.size() - 3, 'y') + "\"\r\n";
  ASSERT_EQ(head.size(), 8188u);
  const std::string prefix = head + "---\r\n";
  ASSERT_EQ(prefix[8191], '\r');
  EXPECT_EQ(peek(dir, prefix + "body"), prefix);
}

TEST(OrmaxFrontMatterPrefix, LongFilesWithoutFenceAreReadWhole) {
  TempFolder dir;
  for (std::size_t size : {8191u, 8192u, 8193u, 3 * 8192u}) {
    const std::string file = "---\n" + std::string(size - 4, 'z');
    EXPECT_EQ(peek(dir, file), file) << size;
  }
}

TEST(OrmaxFrontMatterPrefix, ThePrefixParsesLikeTheWholeFile) {
  TempFolder dir;
  const std::string file = "---\r\normax:\r\n  type: bible\r\n  version: 2.0\r\n---\r\nbody\r\n";
  const auto header = OrmaxReader::parse(peek(dir, file)).header();
  EXPECT_EQ(header, OrmaxReader::parse(file).header());
}

TEST(OrmaxFrontMatterPrefix, MissingFileThrows) {
  TempFolder dir;
  EXPECT_THROW(readOrmaxFrontMatterPrefix(dir / "absent"), std::filesystem::filesystem_error);
  EXPECT_THROW(readOrmaxFrontMatterPrefix(dir.path()), std::filesystem::filesystem_error);
}

TEST(OrmaxFrontMatterPrefix, Utf8CheckOfThePrefix) {
  EXPECT_NO_THROW(requireValidUtf8("---\na: \"\xC3\xA9\"\n---\n"));
  try {
    requireValidUtf8("---\n\x80");
    FAIL();
  } catch (const FormatException& e) {
    EXPECT_STREQ(e.what(), "Invalid UTF-8 (at offset 4).");
  }
}

}  // namespace
}  // namespace lumenar
