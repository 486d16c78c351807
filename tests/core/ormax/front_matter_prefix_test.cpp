#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>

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

TEST(OrmaxFrontMatterPrefix, StopsAtTheFenceAcrossLaterChunks) {
  // The search resumes near the end of what it has read: a fence straddling
  // the boundary of the fifth chunk is found as one in the first.
  TempFolder dir;
  const std::size_t boundary = 5 * 8192;
  for (const std::string ending : {"\n", "\r\n", "\r"}) {
    for (std::size_t fenceAt = boundary - 6; fenceAt <= boundary + 2; ++fenceAt) {
      std::string head = "---" + ending + "a: \"";
      head += std::string(fenceAt - head.size() - 1 - ending.size(), 'y') + "\"" + ending;
      ASSERT_EQ(head.size(), fenceAt);
      const std::string prefix = head + "---" + ending;
      EXPECT_EQ(peek(dir, prefix + "body\n"), prefix) << fenceAt << " " << ending.size();
    }
  }
}

// A file of `size` bytes that starts with `head` and is a hole after it, so
// that a test of a huge document writes almost nothing.
void writeSparse(const std::string& path, std::string_view head, std::uint64_t size) {
  writeBytes(path, head);
  ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(size)), 0);
}

TEST(OrmaxFrontMatterPrefix, ReadsABoundedPrefixWhateverTheFileHolds) {
  TempFolder dir;
  const std::string open = "---\normax:\n  type: bible\n  version: 1.0\ntitle: \"";
  const std::string refused = "Document header not closed within 4194304 bytes.";

  writeBytes(dir / "unclosed-10mb.ormax", open + std::string(10 << 20, 'a'));
  writeSparse(dir.path("unclosed-100mb.ormax"), open, std::uint64_t{100} << 20);
  writeBytes(dir / "closed-10mb.ormax", open + std::string(10 << 20, 'a') + "\"\n---\nbody\n");
  for (const char* name : {"unclosed-10mb.ormax", "unclosed-100mb.ormax", "closed-10mb.ormax"}) {
    EXPECT_EQ(testing::thrownMessage<OrmaxParseException>([&] { readOrmaxFrontMatterPrefix(dir / name); }), refused)
        << name;
  }

  // Anything that does not open a front matter gives its first chunk, which
  // the parse then refuses: a gigabyte of nothing is not read through.
  writeSparse(dir.path("hole-1gb.ormax"), "", std::uint64_t{1} << 30);
  EXPECT_EQ(readOrmaxFrontMatterPrefix(dir / "hole-1gb.ormax"), std::string(8192, '\0'));

  // A front matter just under the bound still closes.
  const std::string justUnder = open + std::string((4 << 20) - open.size() - 16, 'a') + "\"\n---\n";
  writeBytes(dir / "just-under.ormax", justUnder + "body");
  EXPECT_EQ(readOrmaxFrontMatterPrefix(dir / "just-under.ormax"), justUnder);
}

TEST(OrmaxFrontMatterPrefix, APipeIsRefusedWithoutWaitingForAWriter) {
  TempFolder dir;
  ASSERT_EQ(::mkfifo(dir.path("pipe.ormax").c_str(), 0600), 0);
  EXPECT_THROW(readOrmaxFrontMatterPrefix(dir / "pipe.ormax"), std::filesystem::filesystem_error);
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
