/*
 * Checks a downloaded module in two ways: its packed bytes must match the SHA-256 digest in the
 * catalog, and they must unpack to valid UTF-8 within a size cap. Each failure is an exception
 * with an exact message, which these tests compare word for word.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/base/error.h"
#include "core/modules/gzip_helpers.h"
#include "core/modules/module_catalog.h"
#include "core/modules/module_download_verify.h"
#include "core/modules/module_test_support.h"

namespace lumenar {
namespace {

using test::gzipBytes;

// Gives the message of the refusal, or an empty string if the data was accepted. Other exception
// types pass through and fail the test.
std::string formatFailureOf(const std::string& bytes, std::int64_t cap = 1 << 20) {
  try {
    ModuleGzip::decompressUtf8(bytes, cap);
  } catch (const FormatException& error) {
    return error.message();
  }
  return "";
}

TEST(ModuleGzip, UnpacksMembersWithinTheCap) {
  const std::string text = "---\normax:\n  type: bible\n---\n" + std::string(5000, 'x');
  EXPECT_EQ(ModuleGzip::decompressUtf8(gzipBytes(text), 1 << 20), text);
  EXPECT_EQ(ModuleGzip::decompressUtf8(gzipBytes("ab") + gzipBytes("cd"), 10), "abcd") << "two members";
  EXPECT_EQ(ModuleGzip::decompressUtf8(gzipBytes(text), static_cast<std::int64_t>(text.size())), text);
  // The cap is inclusive: text of exactly that size passes, and one byte less is refused.
  EXPECT_EQ(formatFailureOf(gzipBytes(text), static_cast<std::int64_t>(text.size()) - 1),
            "Unpacked module exceeds " + std::to_string(text.size() - 1) + " bytes");
}

TEST(ModuleGzip, RefusesWhatIsNotWholeGzipOfUtf8) {
  const std::string packed = gzipBytes(std::string(3000, 'y'));
  EXPECT_EQ(formatFailureOf(""), "Invalid gzip data: empty input");
  EXPECT_EQ(formatFailureOf("plain text, not gzip"), "Invalid gzip data: incorrect header check");
  // The gzip trailer ends with a four-byte length, so all the text is there and only that field is
  // missing; it still counts as truncated.
  EXPECT_EQ(formatFailureOf(packed.substr(0, packed.size() - 4)), "Invalid gzip data: truncated stream");
  // Bytes after a complete member are taken as the start of another one, hence the header message.
  EXPECT_EQ(formatFailureOf(packed + "junk"), "Invalid gzip data: incorrect header check");
  // 0xE9 announces a three-byte sequence that never comes; the offset 3 is its position after
  // "caf".
  EXPECT_EQ(formatFailureOf(gzipBytes("caf\xe9")), "Invalid UTF-8 (at offset 3).");
}

TEST(ModuleVerify, ComparesTheDigestInLowerCase) {
  EXPECT_EQ(sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  CatalogModule module;
  module.id = "bible:x";
  module.sha256 = "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD";
  // The catalog digest is in upper case here and still matches; the message below shows it in
  // lower case.
  EXPECT_NO_THROW(verifyCatalogModuleGzipBytes("abc", module));
  try {
    verifyCatalogModuleGzipBytes("abd", module);
    ADD_FAILURE();
  } catch (const ModuleDownloadVerifyException& error) {
    EXPECT_EQ(error.message(),
              "Checksum mismatch for bible:x: expected sha256 "
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad, got " + sha256Hex("abd"));
  }
}

}  // namespace
}  // namespace lumenar
