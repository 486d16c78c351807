/*
 * Checks how copy profiles are read from and written to an ORMAX file. OrmaxCopyProfiles gives the
 * rows as stored, while loadCopyProfilesFile adds the repairs: it writes the built-in profile when
 * the file is missing, leaves exactly one default, and moves an unreadable file aside before
 * replacing it. Such a replacement is reported through the issue argument, and a failure to write
 * it is thrown. The tests work on real files in a temporary folder and compare bytes where the
 * written form matters.
 */
#include "core/formatting/copy_profile/copy_profile_store.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "core/formatting/seed_files.h"
#include "core/ormax/ormax_test_support.h"
#include "support/temp_folder.h"

namespace lumenar {
namespace {

using testing::readBytes;
using testing::thrownMessage;
using testing::writeBytes;
namespace fs = std::filesystem;

// A fixed time makes the name of a kept-aside file predictable. The seconds fall at 06:07:08 UTC,
// the T060708Z part of the suffix expected below.
const auto kNow = std::chrono::system_clock::time_point(std::chrono::seconds(1709618828));

// The list name goes in twice, as data.name and as the key that holds the rows, because the reader
// checks both. The rows must bring their own indentation and end in a line feed, as the closing
// fence follows directly.
std::string document(std::string_view rows, std::string_view listName = "copyprofile") {
  return "---\normax:\n  type: data\n  version: 1.0\ndata:\n  type: list\n  name: " + std::string(listName) +
         "\n" + std::string(listName) + ":\n" + std::string(rows) + "---\n";
}

TEST(CopyProfileStore, FirstLoadWritesTheBuiltinProfile) {
  TempFolder dir;
  const std::string file = dir.path("conf/db.copyprofile.ormax");
  std::optional<ProfileFileIssue> issue;
  // The conf folder does not exist yet, so the load has to create it. A missing file is a normal
  // first start and sets no issue.
  const auto profiles = loadCopyProfilesFile(file, kNow, issue);
  EXPECT_EQ(profiles, std::vector<CopyProfile>{builtinDefaultCopyProfile()});
  EXPECT_FALSE(issue);
  EXPECT_EQ(readBytes(file), testing::kSeedCopyProfilesFile);
  // And it reads back as the same profile.
  EXPECT_EQ(OrmaxCopyProfiles::fromFile(file).profiles(), profiles);
}

TEST(CopyProfileStore, HandEditedRowsReadLeniently) {
  TempFolder dir;
  const std::string file = dir.path("p.ormax");
  // The glue texts pass through two layers of escaping. The file holds "\\s" in quotes, the header
  // parser turns that into \s, and the glue decoder turns \s into a space. In the same way \#8212;
  // becomes U+2014, since the number is decimal.
  writeBytes(file, document("  - GUIDCopyProfile: 12345\n"
                            "    Name: Loose\n"
                            "    IsDefault: Yes\n"
                            "    ShortcutKey1: ctrl+shift+k\n"
                            "    ReferencePosition: \"3\"\n"
                            "    CustomTextBeforeVerse: \"\\\\s\"\n"
                            "    CustomTextAfterVerse: \"\\\\#8212;\"\n"
                            "    Unknown: kept out\n"
                            "  - GUIDCopyProfile: b\n"
                            "    Name: Second\n"
                            "    IsDefault: 2\n"
                            "    ReferencePosition: 2.9\n"
                            "    SeparateVersesWith: null\n"));
  const auto stored = OrmaxCopyProfiles::fromFile(file).profiles();
  ASSERT_EQ(stored.size(), 2u);
  const CopyProfile& a = stored[0];
  EXPECT_EQ(a.id, "12345");
  EXPECT_TRUE(a.isDefault);
  EXPECT_EQ(a.shortcut1, (CopyShortcutChord{true, true, false, "K"}));
  EXPECT_EQ(a.referencePosition, ReferencePosition::aboveVerse);
  EXPECT_EQ(a.customTextBeforeVerse, u" ");
  EXPECT_EQ(a.customTextAfterVerse, u"\u2014");
  EXPECT_EQ(a.separateVersesWith, u"\n");
  EXPECT_TRUE(a.includeVerse);
  const CopyProfile& b = stored[1];
  EXPECT_TRUE(b.isDefault);  // the document keeps both flags as stored
  EXPECT_EQ(b.referencePosition, ReferencePosition::afterVerse);
  // A null separator is an empty text, whereas the first row has no such key and gets a line feed.
  EXPECT_EQ(b.separateVersesWith, u"");

  // The load leaves exactly one default and writes nothing.
  std::optional<ProfileFileIssue> issue;
  // The repair of the default flag happens in memory: the first flagged row keeps it, and the
  // bytes on disk must stay the same.
  const std::string before = readBytes(file);
  const auto loaded = loadCopyProfilesFile(file, kNow, issue);
  EXPECT_FALSE(issue);
  EXPECT_TRUE(loaded[0].isDefault);
  EXPECT_FALSE(loaded[1].isDefault);
  EXPECT_EQ(readBytes(file), before);

  // Written back: the chord in its canonical form, unknown keys gone.
  saveCopyProfilesFile(file, stored);
  const std::string written = readBytes(file);
  EXPECT_NE(written.find("    ShortcutKey1: \"Primary+Shift+K\"\n"), std::string::npos);
  EXPECT_EQ(written.find("Unknown"), std::string::npos);
}

TEST(CopyProfileStore, EveryFieldSurvivesASaveAndARead) {
  TempFolder dir;
  const std::string file = dir.path("deep/conf/db.copyprofile.ormax");
  const CopyProfile full = builtinDefaultCopyProfile().copyWith({
      .id = "0123456789abcdef0123456789abcdef",
      .name = "  Padded  ",
      .isDefault = false,
      .shortcut1 = CopyShortcutChord{false, true, true, "F5"},
      .shortcut2 = CopyShortcutChord{false, false, false, "2"},
      .includeVerse = false,
      .setVerseInQuotes = false,
      .customTextBeforeVerse = u"\u00AB\u00A0",
      .customTextAfterVerse = u"back\\nslash",
      .groupConsecutiveVerses = false,
      .replaceNewParagraphWith = u"\n\n",
      .separateVersesWith = u"\t|\t",
      .includeReference = false,
      .customTextBeforeReference = u"  [",
      .customTextAfterReference = u"]  ",
      .groupConsecutiveReferences = true,
      .referencePosition = ReferencePosition::belowVerse,
      .customTextBetweenVerseAndReference = u"\n",
      .groupAllReferencesTogether = true,
      .referenceProfileId = "fr-ref",
  });
  // Together the two profiles hold each boolean once as true and once as false. A flag lost in the
  // file would read back as one fixed value and so break one of the two rows.
  const std::vector<CopyProfile> list{builtinDefaultCopyProfile(), full};
  saveCopyProfilesFile(file, list);
  EXPECT_EQ(OrmaxCopyProfiles::fromFile(file).profiles(), list);

  const std::string written = readBytes(file);
  // The profile text holds one backslash before the n. The glue escape doubles it, and the quoting
  // in the file doubles it again, so four backslashes are written. A tab becomes \t first and then
  // \\t.
  EXPECT_NE(written.find("    CustomTextAfterVerse: \"back\\\\\\\\nslash\"\n"), std::string::npos) << written;
  EXPECT_NE(written.find("    SeparateVersesWith: \"\\\\t|\\\\t\"\n"), std::string::npos) << written;
  EXPECT_NE(written.find("    ReferenceProfileId: \"fr-ref\"\n"), std::string::npos);

  // An empty separator is left out and so reads back as a line feed.
  saveCopyProfilesFile(file, {full.copyWith({.separateVersesWith = u""})});
  EXPECT_EQ(readBytes(file).find("SeparateVersesWith"), std::string::npos);
  EXPECT_EQ(OrmaxCopyProfiles::fromFile(file).profiles()[0].separateVersesWith, u"\n");
}

TEST(CopyProfileStore, FieldsItDoesNotModelSurviveASave) {
  TempFolder dir;
  const std::string file = dir.path("p.ormax");
  // The unknown header fields origin and note survive the save, unlike unknown keys inside a row.
  // The body after the closing fence is dropped.
  writeBytes(file,
             "---\normax:\n  type: data\n  version: 1.0\n  origin: elsewhere\nnote: keep me\n"
             "data:\n  type: list\n  name: copyprofile\ncopyprofile: []\n---\nstray body\n");
  OrmaxCopyProfiles doc = OrmaxCopyProfiles::fromFile(file);
  EXPECT_TRUE(doc.profiles().empty());
  doc.save(file);
  EXPECT_EQ(readBytes(file),
            "---\n"
            "ormax:\n"
            "  type: \"data\"\n"
            "  version: \"1.0\"\n"  // as read: a version keeps its source text
            "  origin: \"elsewhere\"\n"
            "note: \"keep me\"\n"
            "data:\n"
            "  type: \"list\"\n"
            "  name: \"copyprofile\"\n"
            "copyprofile: []\n"
            "---\n");
}

TEST(CopyProfileStore, EmptyListLoadsAsTheBuiltinProfile) {
  TempFolder dir;
  const std::string file = dir.path("p.ormax");
  // An empty list is a readable file, so the load answers with the fallback but reports no issue.
  writeBytes(file, document("  []\n"));
  std::optional<ProfileFileIssue> issue;
  EXPECT_EQ(loadCopyProfilesFile(file, kNow, issue), copyProfilesFallback());
  EXPECT_FALSE(issue);
}

struct BrokenCase {
  const char* label;
  std::string text;
  // Left empty where the message is not pinned; the test then asks just for some error text.
  std::string error;
};

TEST(CopyProfileStore, UnreadableFileIsKeptAsideAndReplacedByTheBuiltinProfile) {
  // The prefix tells which kind of error stopped the read. In the last case the offset counts
  // bytes from the start of the file: the three lines before the bad byte take 4, 7 and 13 bytes,
  // which makes 24.
  const std::vector<BrokenCase> cases = {
      {"other type", "---\normax:\n  type: bible\n---\n", "Invalid argument(s): Expected ORMAX type data"},
      {"type not text", "---\normax:\n  type: 5\n---\n", "TypeError: ormax.type must be a string (got int)."},
      {"other list", document("  []\n", "typographicprofile"),
       "FormatException: Expected data.name \"copyprofile\", got \"typographicprofile\"."},
      {"no list", "---\normax:\n  type: data\ndata:\n  type: list\n  name: copyprofile\n---\n",
       "FormatException: Missing list key \"copyprofile\" in header."},
      {"row not a map", document("  - just text\n"),
       "FormatException: Each row under \"copyprofile\" must be a map (got String)."},
      {"no fence", "copyprofile: []\n", ""},
      {"bad bytes", "---\normax:\n  type: data\n\xff\n---\n", "FormatException: Invalid UTF-8 (at offset 24)."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Each case gets its own folder, because the fixed time would give the kept-aside files the
    // same name.
    TempFolder dir;
    const std::string file = dir.path("conf/db.copyprofile.ormax");
    fs::create_directories(dir / "conf");
    writeBytes(file, c.text);
    std::optional<ProfileFileIssue> issue;
    EXPECT_EQ(loadCopyProfilesFile(file, kNow, issue), copyProfilesFallback());
    ASSERT_TRUE(issue);
    EXPECT_EQ(issue->path, file);
    if (!c.error.empty()) {
      EXPECT_EQ(issue->error, c.error);
    }
    EXPECT_FALSE(issue->error.empty());
    ASSERT_TRUE(issue->keptAsidePath);
    EXPECT_EQ(*issue->keptAsidePath, file + ".broken-20240305T060708Z");
    EXPECT_EQ(readBytes(*issue->keptAsidePath), c.text);
    EXPECT_EQ(readBytes(file), testing::kSeedCopyProfilesFile);
  }
}

TEST(CopyProfileStore, FallbackThatCannotBeWrittenFailsTheLoad) {
  TempFolder dir;
  // A plain file named conf blocks the creation of the folder, so the fallback has nowhere to go.
  writeBytes(dir / "conf", "a file where the folder should be");
  std::optional<ProfileFileIssue> issue;
  EXPECT_THROW(loadCopyProfilesFile(dir.path("conf/db.copyprofile.ormax"), kNow, issue),
               fs::filesystem_error);
  EXPECT_FALSE(issue);
}

TEST(CopyProfileStore, EnvelopeErrorsReachTheCallerOfFromReader) {
  // The exception text itself has no "FormatException: " prefix; that part appears in the error
  // text of a load issue.
  EXPECT_EQ(thrownMessage<OrmaxParseException>(
                [] { OrmaxCopyProfiles::fromReader(OrmaxReader::parse(document("  - 3\n"))); }),
            "Each row under \"copyprofile\" must be a map (got int).");
}

}  // namespace
}  // namespace lumenar
