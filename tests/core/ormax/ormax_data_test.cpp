/*
 * Checks the data list document: an ORMAX header of type data, a "data" map that names the list,
 * and the rows under a key of that name. Rows go out through OrmaxData::fromRows or
 * syncDataListHeader and come back through parseDataListEnvelope, which also takes the list name
 * the caller expects. ProfileDocument covers the whole round, since its save first puts its own
 * rows into the reader. Serializing prunes null and empty map entries, so rows that are read back
 * can hold fewer keys than the rows that were saved.
 */
#include "core/ormax/ormax_data.h"

#include <gtest/gtest.h>

#include "core/ormax/ormax_test_support.h"
#include "support/temp_folder.h"

namespace lumenar {
namespace {

using testing::readBytes;
using testing::thrownMessage;
using testing::writeBytes;

// The second row puts name before id, so a writer that sorted keys or reused the first row's order
// would be caught. Its null and its empty map are there to be pruned on saving.
const DataRows kRows{
    PlainMap{{"id", "a1"}, {"name", "First"}, {"count", 2}, {"tags", PlainList{"x", "y"}}},
    PlainMap{{"name", "Second"}, {"id", "b2"}, {"note", PlainValue()}, {"empty", PlainMap{}}},
};

// A profile store's typed document: it saves by refreshing its reader from rows.
class ProfileDocument : public Ormax {
 public:
  ProfileDocument(OrmaxReader reader, DataRows rows) : Ormax(std::move(reader)), rows_(std::move(rows)) {}
  // save calls this before it writes, so the file holds rows_ and not the list the reader was
  // built with. EmptyListSurvivesASaveAndARead relies on that: there a reader built with no rows
  // is saved with one.
  void updateContent() override { syncDataListHeader(reader_, "copyprofile", rows_); }

 private:
  DataRows rows_;
};

// The version is the real 1.0 and so is written without quotes, while texts are quoted. note and
// empty are absent from the second row because serializing drops them.
TEST(OrmaxData, FromRowsWritesTheEnvelope) {
  auto data = OrmaxData::fromRows("copyprofile", kRows);
  EXPECT_EQ(data.reader().serialize(),
            "---\n"
            "ormax:\n"
            "  type: \"data\"\n"
            "  version: 1.0\n"
            "data:\n"
            "  type: \"list\"\n"
            "  name: \"copyprofile\"\n"
            "copyprofile:\n"
            "  - id: \"a1\"\n"
            "    name: \"First\"\n"
            "    count: 2\n"
            "    tags:\n"
            "      - \"x\"\n"
            "      - \"y\"\n"
            "  - name: \"Second\"\n"
            "    id: \"b2\"\n"
            "---\n");
}

TEST(OrmaxData, RowsAreCopiedNotStored) {
  DataRows rows{PlainMap{{"a", PlainValue()}, {"b", 1}}};
  auto data = OrmaxData::fromRows("referenceprofile", rows);
  // Serializing prunes the null under a. Had the document shared this row with the caller, the
  // size checked below would fall from 2 to 1.
  data.reader().serialize();
  // Pruning changed the document's row, not the caller's.
  EXPECT_EQ(rows[0].size(), 2u);
  const auto cloned = cloneRowList(rows);
  ASSERT_EQ(cloned.size(), 1u);
  EXPECT_EQ(cloned[0], rows[0]);
  EXPECT_NE(&cloned[0], &rows[0]);
}

TEST(OrmaxData, SaveAndReadBackKeepsRowsAndKeyOrder) {
  TempFolder dir;
  const auto path = dir / "db.copyprofile.ormax";
  ProfileDocument(OrmaxData::fromRows("copyprofile", kRows).reader(), kRows).save(path);
  const auto envelope = parseDataListEnvelope(OrmaxReader::fromFile(path), "copyprofile");
  EXPECT_EQ(envelope.listName, "copyprofile");
  ASSERT_EQ(envelope.rows.size(), 2u);
  EXPECT_EQ(envelope.rows[0], kRows[0]);
  // The null and empty entries were pruned; the order of the rest is kept.
  EXPECT_EQ(envelope.rows[1], (PlainMap{{"name", "Second"}, {"id", "b2"}}));
  // Read and saved again: byte for byte the same file, apart from the version
  // that is now the text read from the file.
  const std::string first = readBytes(path);
  auto reread = OrmaxReader::fromFile(path);
  ProfileDocument(reread, envelope.rows).save(path);
  auto again = OrmaxReader::fromFile(path);
  ProfileDocument(again, envelope.rows).save(path);
  // Only the fields are compared here, as the header's version line has changed from the bare 1.0
  // to quoted text. The bytes compared from here on no longer change.
  EXPECT_EQ(OrmaxReader::fromFile(path).fields(), OrmaxReader::parse(first).fields());
  const std::string stable = readBytes(path);
  ProfileDocument(OrmaxReader::fromFile(path), envelope.rows).save(path);
  EXPECT_EQ(readBytes(path), stable);
}

TEST(OrmaxData, EmptyListSurvivesASaveAndARead) {
  TempFolder dir;
  const auto path = dir / "db.typographicprofile.ormax";
  ProfileDocument(OrmaxData::fromRows("copyprofile", {}).reader(), {}).save(path);
  // Pruning drops an empty list held by a map elsewhere, yet this key has to stay: without it the
  // read below would fail with the missing list key message. The file is named after another list,
  // which does not matter, as the name passed in is compared with data.name.
  EXPECT_EQ(readBytes(path),
            "---\normax:\n  type: \"data\"\n  version: 1.0\n"
            "data:\n  type: \"list\"\n  name: \"copyprofile\"\n"
            "copyprofile: []\n---\n");
  EXPECT_TRUE(parseDataListEnvelope(OrmaxReader::fromFile(path), "copyprofile").rows.empty());
  // A row that becomes empty is still written, as an empty map item.
  ProfileDocument(OrmaxData::fromRows("copyprofile", {}).reader(), {PlainMap{{"gone", PlainValue()}}}).save(path);
  const auto rows = parseDataListEnvelope(OrmaxReader::fromFile(path), "copyprofile").rows;
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_TRUE(rows[0].empty());
}

// Keys the reader already has keep their position, so copyprofile stays ahead of data as in the
// source. ormax is not among the collected keys because the reader holds it apart as the header,
// where extra is left alone.
TEST(OrmaxData, SyncReplacesFieldsWhereTheyStandAndDropsTheBody) {
  auto reader = OrmaxReader::parse(
      "---\n"
      "ormax:\n  type: data\n  version: 1.0\n  extra: kept\n"
      "before: 1\n"
      "copyprofile: []\n"
      "data: {type: list, name: copyprofile}\n"
      "after: 2\n"
      "---\n"
      "stray body\n");
  syncDataListHeader(reader, "copyprofile", {PlainMap{{"id", "x"}}});
  std::vector<std::string> keys;
  for (const auto& [k, v] : reader.fields()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"before", "copyprofile", "data", "after"}));
  EXPECT_EQ(reader.content(), "");
  EXPECT_EQ(*reader.header().find("extra"), PlainValue("kept"));

  auto fresh = OrmaxReader::parse("---\normax:\n  type: data\nother: x\n---\nbody");
  // Neither key exists in this reader, so both are appended, data first and then the list.
  syncDataListHeader(fresh, "typographicprofile", {});
  keys.clear();
  for (const auto& [k, v] : fresh.fields()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"other", "data", "typographicprofile"}));
}

TEST(OrmaxData, BodyAndExtraFieldsAreIgnoredAndNotCarriedOver) {
  TempFolder dir;
  const auto path = dir / "db.referenceprofile.ormax";
  writeBytes(path,
             "---\normax:\n  type: data\n  version: 1.0\n"
             "data:\n  type: list\n  name: referenceprofile\n"
             "referenceprofile:\n  - id: r\n"
             "extra: field\n---\nsome body\n");
  const auto envelope = parseDataListEnvelope(OrmaxReader::fromFile(path), "referenceprofile");
  ASSERT_EQ(envelope.rows.size(), 1u);
  // fromRows builds a new document from the rows alone, so it has nothing to take the extra field
  // or the body from. syncDataListHeader, by contrast, leaves other fields of its reader standing.
  auto rebuilt = OrmaxData::fromRows("referenceprofile", envelope.rows);
  rebuilt.save(path);
  const std::string saved = readBytes(path);
  EXPECT_EQ(saved.find("extra"), std::string::npos);
  EXPECT_EQ(saved.find("some body"), std::string::npos);
}

TEST(OrmaxData, EnvelopeChecksAndMessages) {
  const std::string head = "---\normax:\n  type: data\n  version: 1.0\n";
  struct Case {
    std::string text;
    std::string message;
  };
  // Each text is valid up to the check it is meant to fail, which pins the order: header type,
  // version, the data map, data.type, data.name, then the list and its rows. The first text lacks
  // a type and also has version 2.0, and the type is what gets reported. A name of blanks counts
  // as empty, but blanks around copyprofile are not trimmed before the comparison. With the rows
  // {a: 1}, 3 and x the error says int, for the first row that is not a map.
  const Case parseCases[] = {
      {"---\normax:\n  version: 2.0\n---\n", "Expected ORMAX type data"},
      {"---\normax:\n  type: data\n  version: 2.0\n---\n", "unsupported version for this type"},
      {"---\normax:\n  type: data\n  version: 1.00\n---\n", "unsupported ormax.version: 1.00"},
      {head + "x: 1\n---\n", "data document requires header key \"data\" with a map (got Null)."},
      {head + "data: ~\n---\n", "data document requires header key \"data\" with a map (got Null)."},
      {head + "data: list\n---\n", "data document requires header key \"data\" with a map (got String)."},
      {head + "data: [list]\n---\n", "data document requires header key \"data\" with a map (got List)."},
      {head + "data:\n  name: copyprofile\n---\n", "data.type must be \"list\" for this reader (got \"null\")."},
      {head + "data:\n  type: map\n---\n", "data.type must be \"list\" for this reader (got \"map\")."},
      {head + "data:\n  type: 5\n---\n", "data.type must be \"list\" for this reader (got \"5\")."},
      {head + "data:\n  type: list\n---\n", "data.name must be a non-empty string."},
      {head + "data:\n  type: list\n  name: ~\n---\n", "data.name must be a non-empty string."},
      {head + "data:\n  type: list\n  name: \"  \"\n---\n", "data.name must be a non-empty string."},
      {head + "data:\n  type: list\n  name: \" copyprofile \"\n---\n",
       "Expected data.name \"copyprofile\", got \" copyprofile \"."},
      {head + "data:\n  type: list\n  name: typographicprofile\n---\n",
       "Expected data.name \"copyprofile\", got \"typographicprofile\"."},
      {head + "data:\n  type: list\n  name: copyprofile\n---\n", "Missing list key \"copyprofile\" in header."},
      {head + "data:\n  type: list\n  name: copyprofile\ncopyprofile:\n---\n",
       "Header[\"copyprofile\"] must be a list (got Null)."},
      {head + "data:\n  type: list\n  name: copyprofile\ncopyprofile: {a: 1}\n---\n",
       "Header[\"copyprofile\"] must be a list (got Map)."},
      {head + "data:\n  type: list\n  name: copyprofile\ncopyprofile:\n  - {a: 1}\n  - 3\n  - x\n---\n",
       "Each row under \"copyprofile\" must be a map (got int)."},
      {head + "data:\n  type: list\n  name: copyprofile\ncopyprofile:\n  - ~\n---\n",
       "Each row under \"copyprofile\" must be a map (got Null)."},
  };
  for (const auto& c : parseCases) {
    const auto reader = OrmaxReader::parse(c.text);
    std::string message;
    try {
      parseDataListEnvelope(reader, "copyprofile");
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const OrmaxTypeException& e) {
      message = e.what();
    } catch (const OrmaxParseException& e) {
      message = e.what();
    }
    EXPECT_EQ(message, c.message) << c.text;
  }
  // The wrong type is an OrmaxTypeException, everything else an OrmaxParseException.
  EXPECT_THROW(parseDataListEnvelope(OrmaxReader::parse(parseCases[0].text), "copyprofile"), OrmaxTypeException);
  // Index 3 is the text without a data key, and index 0 above is the one without a type. A case
  // inserted ahead of them shifts what these two checks test.
  EXPECT_THROW(parseDataListEnvelope(OrmaxReader::parse(parseCases[3].text), "copyprofile"), OrmaxParseException);
  // ...but a type that is not even text is a value of the wrong kind.
  EXPECT_EQ(thrownMessage<OrmaxValueTypeError>([] {
              parseDataListEnvelope(OrmaxReader::parse("---\normax:\n  type: 5\n---\n"), "copyprofile");
            }),
            "ormax.type must be a string (got int).");
}

TEST(OrmaxData, EnvelopeReadsRowsInFileOrderWithTextKeys) {
  const auto reader = OrmaxReader::parse(
      "---\normax:\n  type: data\n"
      "data:\n  type: list\n  name: copyprofile\n"
      "copyprofile:\n  - {z: 1, 1: one, true: yes}\n  - {}\n  - {a: [1, {b: 2}]}\n"
      "---\n");
  const auto envelope = parseDataListEnvelope(reader, "copyprofile");
  ASSERT_EQ(envelope.rows.size(), 3u);
  // Keys become text, so 1 and true turn into "1" and "true". Among the values, 1 stays an
  // integer, while yes is read as text and not as a boolean.
  EXPECT_EQ(envelope.rows[0], (PlainMap{{"z", 1}, {"1", "one"}, {"true", "yes"}}));
  EXPECT_TRUE(envelope.rows[1].empty());
  EXPECT_EQ(envelope.rows[2], (PlainMap{{"a", PlainList{1, PlainMap{{"b", 2}}}}}));
  // A list entry holding an empty list reads as no rows.
  EXPECT_TRUE(parseDataListEnvelope(OrmaxReader::parse("---\normax:\n  type: data\ndata:\n  type: list\n"
                                                       "  name: copyprofile\ncopyprofile: []\n---\n"),
                                    "copyprofile")
                  .rows.empty());
}

}  // namespace
}  // namespace lumenar
