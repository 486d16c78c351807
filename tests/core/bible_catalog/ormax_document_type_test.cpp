/*
 * Writes small documents as raw bytes into a temporary folder and reads back the type that their
 * header gives. A header without a type gives an empty string, while bad bytes, a missing fence, a
 * wrong value type and a missing file each reach the caller as an exception.
 */
#include "core/bible_catalog/ormax_document_type.h"

#include <gtest/gtest.h>

#include "core/ormax/ormax_errors.h"
#include "core/ormax/ormax_test_support.h"
#include "support/temp_folder.h"

namespace lumenar {
namespace {

TEST(ReadOrmaxDocumentTypeTest, ReadsTheHeaderTypeOnly) {
  const TempFolder dir;
  // The body is never decoded: bytes that are not UTF-8 there do not matter.
  testing::writeBytes(dir / "bible.x.ormax", "---\r\normax:\r\n  type: bible\r\n---\r\n1:1:1 \xff\xfe\n");
  EXPECT_EQ(readOrmaxDocumentType(dir / "bible.x.ormax"), "bible");
  testing::writeBytes(dir / "untyped.ormax", "---\ntitle: x\n---\n");
  EXPECT_EQ(readOrmaxDocumentType(dir / "untyped.ormax"), "");
}

TEST(ReadOrmaxDocumentTypeTest, BadFilesThrow) {
  const TempFolder dir;
  testing::writeBytes(dir / "bad-utf8.ormax", "---\nname: \xff\n---\n");
  // The offset counts from the start of the file: 4 bytes for the fence line and 6 for "name: "
  // put the bad byte at 10.
  EXPECT_EQ(testing::thrownMessage<FormatException>([&] { readOrmaxDocumentType(dir / "bad-utf8.ormax"); }),
            "Invalid UTF-8 (at offset 10).");
  testing::writeBytes(dir / "no-fence.ormax", "plain text\n");
  EXPECT_EQ(testing::thrownMessage<OrmaxParseException>([&] { readOrmaxDocumentType(dir / "no-fence.ormax"); }),
            "Document header opening tag not found.");
  // A type that is present but not text throws, unlike an absent one.
  testing::writeBytes(dir / "number.ormax", "---\normax:\n  type: 5\n---\n");
  EXPECT_THROW(readOrmaxDocumentType(dir / "number.ormax"), OrmaxValueTypeError);
  EXPECT_THROW(readOrmaxDocumentType(dir / "missing.ormax"), std::filesystem::filesystem_error);
}

}  // namespace
}  // namespace lumenar
