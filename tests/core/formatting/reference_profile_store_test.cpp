/*
 * Checks reading reference profiles from a document on disk, at two levels.
 * OrmaxReferenceProfiles::fromFile throws on the first bad row, while loadReferenceProfilesFile
 * turns such failures into an empty list. The tests build document text from row snippets, write
 * it to a temporary folder and read it back. A file is taken whole or not at all, and loading
 * leaves it untouched.
 */
#include "core/formatting/reference_profile/reference_profile_store.h"

#include <gtest/gtest.h>

#include "core/formatting/argument_error.h"
#include "core/ormax/ormax_test_support.h"
#include "support/temp_folder.h"

namespace lumenar {
namespace {

using testing::thrownMessage;
using testing::writeBytes;

// Rows are pasted in as they are, so they must bring their own indentation and final line break.
std::string document(std::string_view rows) {
  return "---\normax:\n  type: data\n  version: 1.0\ndata:\n  type: list\n  name: referenceprofile\n"
         "referenceprofile:\n" +
         std::string(rows) + "---\n";
}

// Extra fields are added at the end of the row, so they need four spaces of indentation and a
// closing line break.
std::string row(std::string_view id, std::string_view chapterVerse = ",", std::string_view extra = "") {
  return "  - id: " + std::string(id) + "\n    name: Name " + std::string(id) +
         "\n    chapter_verse_separator: \"" + std::string(chapterVerse) +
         "\"\n    verse_range_separator: \"-\"\n    chapter_span_separator: \"-\"\n"
         "    passage_group_separator: \"; \"\n" +
         std::string(extra);
}

TEST(ReferenceProfileStore, ReadsEveryRowInOrder) {
  TempFolder dir;
  const std::string file = dir.path("db.referenceprofile.ormax");
  writeBytes(file, document(row("fr", ",", "    language_tag: fr\n    book_name_style: Short\n"
                                           "    leading_number_space: narrow_nbsp\n    book_casing: TitleCase\n") +
                            row("en", ":", "    include_book_name_on_every_segment: false\n")));
  const auto profiles = loadReferenceProfilesFile(file);
  ASSERT_EQ(profiles.size(), 2u);
  EXPECT_EQ(profiles[0].id(), "fr");
  EXPECT_EQ(profiles[0].chapterVerseSeparator(), u",");
  EXPECT_EQ(profiles[0].languageTag(), "fr");
  // The row says "Short", but only the exact spelling "short" is recognised, so the style falls
  // back to full. "TitleCase" likewise leaves the casing unset.
  EXPECT_EQ(profiles[0].bookNameStyle(), ReferenceBookNameStyle::full);
  EXPECT_EQ(profiles[0].leadingNumberSpace(), ReferenceLeadingNumberSpace::narrowNbsp);
  EXPECT_FALSE(profiles[0].bookCasing());
  EXPECT_TRUE(profiles[0].includeBookNameOnEverySegment());
  EXPECT_EQ(profiles[1].id(), "en");
  EXPECT_FALSE(profiles[1].includeBookNameOnEverySegment());
}

TEST(ReferenceProfileStore, OneBadRowDiscardsTheWholeFile) {
  TempFolder dir;
  const std::string file = dir.path("db.referenceprofile.ormax");
  writeBytes(file, document(row("a") + row("b", "")));
  // Rows are counted from zero, so the second row, "b", is reported as row 1. Its empty separator
  // raises an argument error, which is rethrown as a parse error with the row in front.
  EXPECT_EQ(thrownMessage<OrmaxParseException>([&] { OrmaxReferenceProfiles::fromFile(file); }),
            "referenceprofile row 1: Invalid argument (chapterVerseSeparator): must be non-empty: \"\"");
  // Row "a" is valid but is dropped along with "b".
  EXPECT_TRUE(loadReferenceProfilesFile(file).empty());

  // A value of the wrong kind passes through as it is.
  writeBytes(file, document(row("a") + "  - id: c\n    name: 3\n"));
  // Unlike the argument error above, this type is not turned into a parse error with a row number.
  EXPECT_THROW(OrmaxReferenceProfiles::fromFile(file), OrmaxValueTypeError);
  EXPECT_TRUE(loadReferenceProfilesFile(file).empty());
}

TEST(ReferenceProfileStore, MissingOrBrokenFilesGiveNoProfiles) {
  TempFolder dir;
  EXPECT_TRUE(loadReferenceProfilesFile(dir.path("absent")).empty());
  const std::string file = dir.path("db.referenceprofile.ormax");
  for (const std::string& text : {std::string("not a document"), std::string("---\normax:\n  type: bible\n---\n"),
                                 document("  - [1]\n")}) {
    writeBytes(file, text);
    EXPECT_TRUE(loadReferenceProfilesFile(file).empty()) << text;
  }
  // The reader never moves or rewrites the file: nothing writes it.
  EXPECT_EQ(testing::readBytes(file), document("  - [1]\n"));
  // A valid empty list gives the same result as a failed read, so the returned list alone does not
  // tell them apart.
  writeBytes(file, document("  []\n"));
  EXPECT_TRUE(loadReferenceProfilesFile(file).empty());
}

}  // namespace
}  // namespace lumenar
