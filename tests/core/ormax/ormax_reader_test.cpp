/*
 * Pins how an ORMAX text becomes a reader and how a reader becomes text again. Parsing turns line
 * endings into LF, takes the front matter from between two fences, reads it as YAML and splits it
 * into the header under ormax and the other fields; what follows is the body. Serializing prunes
 * the reader's own header and fields and then writes them in order, so a comparison with the
 * reader afterwards sees the pruned state. Reading a file adds a UTF-8 check, and saving replaces
 * the old file. Ormax sits on top and lets a subclass update its reader before a save.
 */
#include "core/ormax/ormax_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <limits>

#include "core/ormax/ormax_test_support.h"
#include "core/ormax/yaml_reader.h"
#include "support/temp_folder.h"

namespace lumenar {
namespace {

using testing::readBytes;
using testing::thrownMessage;
using testing::writeBytes;

// A missing key fails the test but still yields a reference to a null value, so the caller's
// comparison can run instead of dereferencing a null pointer. That null is static because the
// reference outlives this call; a found value lives in the reader, which has to outlive the
// reference.
const PlainValue& field(const OrmaxReader& r, std::string_view key) {
  const PlainValue* v = r.fields().find(key);
  EXPECT_NE(v, nullptr) << key;
  static const PlainValue kNull;
  return v ? *v : kNull;
}

// ---------------------------------------------------------------- reading

TEST(OrmaxReaderParse, SplitsHeaderFieldsAndBodyInFileOrder) {
  // ormax stands between two fields here, yet it goes to header() while zeta and alpha keep their
  // order in fields(). The first closing fence ends the front matter, so the later "---" line is
  // plain body text.
  const auto r = OrmaxReader::parse(
      "---\n"
      "zeta: 1\n"
      "ormax:\n"
      "  type: bible\n"
      "  version: 2.0\n"
      "  extra: kept\n"
      "alpha: two\n"
      "---\n"
      "body line\n"
      "---\n"
      "still body\n");
  EXPECT_EQ(r.header(), (PlainMap{{"type", "bible"}, {"version", "2.0"}, {"extra", "kept"}}));
  ASSERT_EQ(r.fields().size(), 2u);
  EXPECT_EQ(r.fields().entries()[0].first, "zeta");
  EXPECT_EQ(r.fields().entries()[1].first, "alpha");
  EXPECT_EQ(r.content(), "body line\n---\nstill body\n");
}

TEST(OrmaxReaderParse, FenceFailures) {
  struct Case {
    const char* text;
    const char* message;
  };
  // An opening fence is "---" with a line end after it, and a closing one also needs a line end
  // before it. That is why a bare "---" counts as no opening at all, and why four dashes do not
  // close.
  const Case cases[] = {
      {"", "Document header opening tag not found."},
      {"no fence at all\n", "Document header opening tag not found."},
      {"---", "Document header opening tag not found."},
      // The first "---" LF is then the one meant to close.
      {"--- \na: 1\n---\n", "Document header closing tag not found."},
      // The closing search starts after the opening fence's LF.
      {"---\n---\nbody\n", "Document header closing tag not found."},
      // The last line is the closing fence without a final LF.
      {"---\na: 1\n---", "Document header closing tag not found."},
      {"---\na: 1\n", "Document header closing tag not found."},
      {"---\na: 1\n----\n", "Document header closing tag not found."},
      {"---\r\na: 1\r\n---", "Document header closing tag not found."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(thrownMessage<OrmaxParseException>([&] { OrmaxReader::parse(c.text); }), c.message) << c.text;
  }
}

TEST(OrmaxReaderParse, ClosingSearchFindsALaterFenceInTheBody) {
  // "---\n---\n" opens, and the next LF "---" LF closes; the YAML between is
  // then "---" LF "x", a document holding a scalar.
  EXPECT_THROW(OrmaxReader::parse("---\n---\nx\n---\nbody"), OrmaxValueTypeError);
  // The same layout with a mapping inside is accepted: the YAML part is "---" LF "a: 1", where
  // "---" is YAML's own document start marker, so a is read as a field.
  const auto r = OrmaxReader::parse("---\n---\na: 1\n---\nbody");
  EXPECT_EQ(field(r, "a"), PlainValue(1));
  EXPECT_EQ(r.content(), "body");
}

TEST(OrmaxReaderParse, IgnoresTextBeforeTheOpeningFence) {
  // The fence is searched for in the whole text and need not start a line, as "prefix---" shows. A
  // byte order mark is skipped the same way, as text before the fence.
  for (const char* text : {"Title line\n---\na: 1\n---\nbody", "\xEF\xBB\xBF---\na: 1\n---\nbody",
                           "prefix---\na: 1\n---\nbody"}) {
    const auto r = OrmaxReader::parse(text);
    EXPECT_EQ(field(r, "a"), PlainValue(1)) << text;
    EXPECT_EQ(r.content(), "body");
  }
}

TEST(OrmaxReaderParse, CrLfAndLoneCrReadLikeLf) {
  const std::string lf = "---\normax:\n  type: data\nnote: |\n  one\n  two\n---\nline1\nline2\n\nend";
  std::string crlf, cr;
  // Builds the same document twice more, once with CR LF and once with a lone CR for each LF, so
  // the three can differ in nothing but their line endings.
  for (char c : lf) {
    crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    cr += c == '\n' ? '\r' : c;
  }
  const auto expected = OrmaxReader::parse(lf);
  for (const auto& text : {crlf, cr}) {
    const auto r = OrmaxReader::parse(text);
    EXPECT_EQ(r.header(), expected.header());
    EXPECT_EQ(r.fields(), expected.fields());
    EXPECT_EQ(r.content(), "line1\nline2\n\nend");
    // The literal block shows that line endings inside a YAML value are converted too, not just
    // those between lines of the front matter and in the body.
    EXPECT_EQ(field(r, "note"), PlainValue("one\ntwo\n"));
  }
}

TEST(OrmaxReaderParse, LiteralBlockEndingTheFrontMatterKeepsItsFinalLineFeed) {
  // The LF after "y" is also the LF that starts the closing fence. If it were cut off with the
  // fence, last would read as "y" while first, with the same shape, reads as "x" with its line
  // feed.
  const auto r = OrmaxReader::parse("---\nfirst: |\n  x\nlast: |\n  y\n---\nbody");
  EXPECT_EQ(field(r, "first"), PlainValue("x\n"));
  EXPECT_EQ(field(r, "last"), PlainValue("y\n"));
}

TEST(OrmaxReaderParse, NormalizeNewlines) {
  // CR LF counts as one line end and a lone CR as another. After "c" come LF, CR and CR LF, which
  // makes three line feeds; replacing every CR by itself would give four.
  EXPECT_EQ(normalizeOrmaxNewlines("a\r\nb\rc\n\r\r\nd\r"), "a\nb\nc\n\n\nd\n");
  EXPECT_EQ(normalizeOrmaxNewlines("\r\r\n\n"), "\n\n\n");
}

TEST(OrmaxReaderParse, FrontMatterAndHeaderMustBeMaps) {
  // The blank line is needed to reach the YAML check, since two fences directly after each other
  // fail earlier with a missing closing tag. Blank or comment-only YAML reads as null, which is
  // refused like a list or a scalar.
  EXPECT_EQ(thrownMessage<OrmaxValueTypeError>([] { OrmaxReader::parse("---\n\n---\n"); }),
            "The front matter must be a YAML mapping (got Null).");
  EXPECT_EQ(thrownMessage<OrmaxValueTypeError>([] { OrmaxReader::parse("---\n# only a comment\n---\n"); }),
            "The front matter must be a YAML mapping (got Null).");
  EXPECT_EQ(thrownMessage<OrmaxValueTypeError>([] { OrmaxReader::parse("---\n- a\n---\n"); }),
            "The front matter must be a YAML mapping (got List).");
  EXPECT_EQ(thrownMessage<OrmaxValueTypeError>([] { OrmaxReader::parse("---\njust text\n---\n"); }),
            "The front matter must be a YAML mapping (got String).");
  EXPECT_EQ(thrownMessage<OrmaxValueTypeError>([] { OrmaxReader::parse("---\normax: data\n---\n"); }),
            "The front matter key \"ormax\" must hold a map (got String).");
  EXPECT_EQ(thrownMessage<OrmaxValueTypeError>([] { OrmaxReader::parse("---\normax: [1]\n---\n"); }),
            "The front matter key \"ormax\" must hold a map (got List).");
}

TEST(OrmaxReaderParse, AbsentOrNullOrmaxGivesAnEmptyHeader) {
  // A missing or null ormax is let through as an empty header, unlike the text and the list
  // refused above.
  EXPECT_TRUE(OrmaxReader::parse("---\na: 1\n---\n").header().empty());
  EXPECT_TRUE(OrmaxReader::parse("---\normax:\na: 1\n---\n").header().empty());
  EXPECT_TRUE(OrmaxReader::parse("---\normax: ~\n---\n").header().empty());
}

TEST(OrmaxReaderParse, BadYamlIsAFormatErrorWithTheFileLine) {
  // Line numbers in the message count from the top of the file and not from the fence, so the
  // title and the fence are included. This case leaves the line open and checks just the start of
  // the message; the one at the end pins line and column, where column 5 is the second colon of
  // "a: b: c".
  const std::string message = thrownMessage<FormatException>(
      [] { OrmaxReader::parse("Title\n---\nok: 1\nbad: [1, 2\n---\nbody"); });
  EXPECT_NE(message.find("Invalid YAML on line "), std::string::npos) << message;
  EXPECT_THROW(OrmaxReader::parse("---\na: b: c\n---\n"), YamlFormatException);
  // The first YAML line is line 3 of the file here.
  EXPECT_EQ(thrownMessage<FormatException>([] { OrmaxReader::parse("x\n---\na: b: c\n---\n"); }),
            "Invalid YAML on line 3, column 5: mapping values are not allowed in this context");
}

TEST(OrmaxReaderParse, SetContentNormalizesLineEndings) {
  auto r = OrmaxReader::parse("---\na: 1\n---\n");
  r.setContent("x\r\ny\rz");
  EXPECT_EQ(r.content(), "x\ny\nz");
}

// ---------------------------------------------------------------- versions

TEST(OrmaxReaderParse, VersionKeepsItsSourceText) {
  struct Case {
    const char* yaml;
    PlainValue version;
  };
  // A bare number under a key named version stays the text it was written as, so 1.00 and 0x10 are
  // not reduced to 1.0 and 16. Other scalars keep their usual type: true is a boolean and ~ is
  // null. Quoted text keeps its blanks.
  const Case cases[] = {
      {"1.0", "1.0"},   {"2", "2"},           {"1.00", "1.00"}, {"0.1", "0.1"},
      {"0x10", "0x10"}, {"1e0", "1e0"},       {"\"1.0\"", "1.0"}, {"' 2 '", " 2 "},
      {"true", true},   {"~", PlainValue()},  {"abc", "abc"},
  };
  for (const auto& c : cases) {
    // Puts the same scalar in the header, in a map and in a map within that map, since the rule
    // goes by the key's name and holds at all these depths.
    const auto r = OrmaxReader::parse(std::string("---\normax:\n  version: ") + c.yaml +
                                      "\nmeta:\n  version: " + c.yaml + "\n  deeper:\n    version: " + c.yaml +
                                      "\nlist:\n  - " + c.yaml + "\n---\n");
    EXPECT_EQ(*r.header().find("version"), c.version) << c.yaml;
    const PlainMap& meta = field(r, "meta").asMap();
    EXPECT_EQ(*meta.find("version"), c.version) << c.yaml;
    EXPECT_EQ(*meta.find("deeper")->asMap().find("version"), c.version) << c.yaml;
  }
  // List items have no key: their numbers stay numbers.
  const auto r = OrmaxReader::parse("---\nversion:\n  - 1.0\n  - 2\n---\n");
  EXPECT_EQ(field(r, "version"), PlainValue(PlainList{PlainValue(1.0), PlainValue(2)}));
}

TEST(OrmaxBodyVersion, NormalizationTable) {
  struct Case {
    PlainValue value;
    std::optional<std::string> expected;
  };
  // Null and blank values mean 1.0, and so does 0.1. Text is trimmed, a no-break space included,
  // and must then match a known spelling exactly: "2" and "2.0" pass, while "2.00" and "01" are
  // refused although their numeric value would fit.
  const Case cases[] = {
      {PlainValue(), "1.0"},  {"", "1.0"},        {"  ", "1.0"},     {"\t\xC2\xA0", "1.0"},
      {1, "1.0"},             {1.0, "1.0"},       {0.1, "1.0"},      {"1", "1.0"},
      {"1.0", "1.0"},         {"0.1", "1.0"},     {" 1.0 ", "1.0"},  {2, "2.0"},
      {2.0, "2.0"},           {"2", "2.0"},       {"2.0", "2.0"},    {"\n2\n", "2.0"},
      {3, std::nullopt},      {"3", std::nullopt}, {"1.00", std::nullopt}, {"01", std::nullopt},
      {1.5, std::nullopt},    {true, std::nullopt}, {"2.00", std::nullopt}, {"v1", std::nullopt},
      {PlainValue(PlainList{}), std::nullopt},
  };
  // The two functions are checked side by side: where the try form returns nothing, the other has
  // to throw, with the value's text in its message.
  for (const auto& c : cases) {
    EXPECT_EQ(tryNormalizeOrmaxBodyVersion(c.value), c.expected) << plainToText(c.value);
    if (c.expected) {
      EXPECT_EQ(normalizeOrmaxBodyVersion(c.value), *c.expected);
    } else {
      EXPECT_EQ(thrownMessage<OrmaxParseException>([&] { normalizeOrmaxBodyVersion(c.value); }),
                "unsupported ormax.version: " + plainToText(c.value));
    }
  }
}

TEST(OrmaxBodyVersion, MessagesShowTheValueAsRead) {
  const auto r = OrmaxReader::parse("---\normax:\n  version: 1.00\n---\n");
  EXPECT_EQ(thrownMessage<OrmaxParseException>([&] { requireOrmaxBodyVersion(r, {"1.0"}); }),
            "unsupported ormax.version: 1.00");
  // The value is trimmed for the comparison but shown untrimmed, hence the two spaces before 3 in
  // the expected message.
  const auto spaced = OrmaxReader::parse("---\normax:\n  version: \" 3\"\n---\n");
  EXPECT_EQ(thrownMessage<OrmaxParseException>([&] { requireOrmaxBodyVersion(spaced, {"1.0"}); }),
            "unsupported ormax.version:  3");
  EXPECT_EQ(thrownMessage<OrmaxParseException>(
                [] { normalizeOrmaxBodyVersion(PlainValue(3.0)); }),
            "unsupported ormax.version: 3.0");
}

TEST(OrmaxBodyVersion, RequireChecksTheAllowedSet) {
  // Version 2 normalizes to 2.0, which is known but not in the set {"1.0"}, so the message differs
  // from the one for an unknown version. A document without any version passes as 1.0.
  const auto two = OrmaxReader::parse("---\normax:\n  version: 2\n---\n");
  EXPECT_EQ(thrownMessage<OrmaxParseException>([&] { requireOrmaxBodyVersion(two, {"1.0"}); }),
            "unsupported version for this type");
  EXPECT_NO_THROW(requireOrmaxBodyVersion(two, {"1.0", "2.0"}));
  EXPECT_NO_THROW(requireOrmaxBodyVersion(OrmaxReader::parse("---\na: 1\n---\n"), {"1.0"}));
  EXPECT_NO_THROW(requireOrmaxBodyVersion(OrmaxReader::fromComponents("data", {}), {"1.0"}));
}

TEST(OrmaxHeaderType, TypedReadersCheckTheType) {
  const auto bible = OrmaxReader::parse("---\normax:\n  type: bible\n---\n");
  EXPECT_NO_THROW(requireOrmaxType(bible, "bible"));
  // bible-books and bible-notes begin with the actual type, so a comparison by prefix would show
  // up here.
  for (const char* expected : {"bible-books", "bible-notes", "data", "tracker"}) {
    EXPECT_EQ(thrownMessage<OrmaxTypeException>([&] { requireOrmaxType(bible, expected); }),
              std::string("Expected ORMAX type ") + expected);
  }
  const auto untyped = OrmaxReader::parse("---\na: 1\n---\n");
  // No type reads as empty text and therefore fails as a wrong type. A type that is present but
  // not text, such as 5 below, is a value type error instead.
  EXPECT_EQ(ormaxHeaderType(untyped), "");
  EXPECT_EQ(thrownMessage<OrmaxTypeException>([&] { requireOrmaxType(untyped, "data"); }),
            "Expected ORMAX type data");
  const auto numeric = OrmaxReader::parse("---\normax:\n  type: 5\n---\n");
  EXPECT_EQ(thrownMessage<OrmaxValueTypeError>([&] { requireOrmaxType(numeric, "data"); }),
            "ormax.type must be a string (got int).");
}

TEST(OrmaxErrors, DisplayForms) {
  // Parse and YAML errors share one prefix in their display text, while a wrong document type is
  // shown as an invalid argument.
  EXPECT_EQ(OrmaxParseException("unsupported version for this type").displayText(),
            "FormatException: unsupported version for this type");
  EXPECT_EQ(YamlFormatException("Invalid YAML").displayText(), "FormatException: Invalid YAML");
  EXPECT_EQ(OrmaxTypeException("Expected ORMAX type data").displayText(),
            "Invalid argument(s): Expected ORMAX type data");
}

// ---------------------------------------------------------------- writing

TEST(OrmaxReaderSerialize, WrittenFormByteForByte) {
  // The entries cover one written form each. Text with line feeds becomes a block, "|" when it
  // ends in LF and "|-" when it does not, and a blank line inside it is written as bare
  // indentation. A map or list inside a list starts on the line of its dash. Null and empty items
  // of a list are written out, since pruning removes entries of maps and not items of lists.
  PlainMap fields{
      {"title", "Hello \"world\" C:\\path"},
      {"count", 3},
      {"negative", -42},
      {"ratio", 4.75},
      {"whole", 1.0},
      {"flag", true},
      {"off", false},
      {"empty", ""},
      {"nested", PlainMap{{"a", 1}, {"inner", PlainMap{{"b", "x"}}}}},
      {"list",
       PlainList{1, "x", PlainMap{}, PlainList{}, PlainValue(), PlainList{1, 2}, PlainMap{{"k", 1}, {"l", 2}}}},
      {"multi", "line1\nline2\n"},
      {"strip", "a\n\nb"},
      {"rows", PlainList{PlainMap{{"id", "r1"}, {"note", "x\ny"}, {"tags", PlainList{"a", "b"}}}, PlainMap{}}},
      {"texts", PlainList{"one\ntwo", "yes"}},
  };
  auto r = OrmaxReader::fromComponents("bible", std::move(fields));
  r.setContent("Body\nmore\n");
  EXPECT_EQ(r.serialize(),
            "---\n"
            "ormax:\n"
            "  type: \"bible\"\n"
            "  version: 1.0\n"
            "title: \"Hello \\\"world\\\" C:\\\\path\"\n"
            "count: 3\n"
            "negative: -42\n"
            "ratio: 4.75\n"
            "whole: 1.0\n"
            "flag: true\n"
            "off: false\n"
            "empty: \"\"\n"
            "nested:\n"
            "  a: 1\n"
            "  inner:\n"
            "    b: \"x\"\n"
            "list:\n"
            "  - 1\n"
            "  - \"x\"\n"
            "  - {}\n"
            "  - []\n"
            "  - null\n"
            "  - - 1\n"
            "    - 2\n"
            "  - k: 1\n"
            "    l: 2\n"
            "multi: |\n"
            "  line1\n"
            "  line2\n"
            "strip: |-\n"
            "  a\n"
            "  \n"
            "  b\n"
            "rows:\n"
            "  - id: \"r1\"\n"
            "    note: |-\n"
            "      x\n"
            "      y\n"
            "    tags:\n"
            "      - \"a\"\n"
            "      - \"b\"\n"
            "  - {}\n"
            "texts:\n"
            "  - |-\n"
            "    one\n"
            "    two\n"
            "  - \"yes\"\n"
            "---\n"
            "Body\n"
            "more\n");
}

TEST(OrmaxReaderSerialize, ReadAndSavedAgainIsByteForByteStable) {
  // meta.version starts as the integer 3 and is read back as the text "3", so it gains quotes on
  // the second save just like the header's version. The texts under odd are ones a block cannot
  // carry, such as a CR inside, a leading blank or two final line feeds.
  auto first = OrmaxReader::fromComponents(
      "bible", PlainMap{{"title", "T"},
                        {"meta", PlainMap{{"lang", "fr"}, {"version", 3}}},
                        {"rows", PlainList{PlainMap{{"a", 1.5}, {"b", "x\ny\n"}}, PlainMap{}}},
                        {"odd", PlainList{"a\rb", " lead\nx", "two\n\n", PlainValue(), PlainList{}}}});
  first.setContent("body\r\ntext");
  const std::string written = first.serialize();
  // The version read back is the text "1.0", written quoted from then on.
  auto second = OrmaxReader::parse(written);
  EXPECT_EQ(*second.header().find("version"), PlainValue("1.0"));
  const std::string again = second.serialize();
  EXPECT_NE(again, written);
  EXPECT_NE(again.find("  version: \"1.0\"\n"), std::string::npos);
  auto third = OrmaxReader::parse(again);
  EXPECT_EQ(third.serialize(), again);
  // Compared with the second reader and not the first, because the first read is what turns the
  // versions into text. From then on neither values nor bytes change.
  EXPECT_EQ(third.fields(), second.fields());
  EXPECT_EQ(third.content(), "body\ntext");
}

TEST(OrmaxReaderSerialize, FrontMatterWithoutOrmaxGetsTheVersion) {
  auto r = OrmaxReader::parse("---\na: 1\n---\n");
  // The header is written first even when the source had none. It gets a version but no type, so a
  // document without a type stays without one.
  EXPECT_EQ(r.serialize(), "---\normax:\n  version: 1.0\na: 1\n---\n");
  auto nullVersion = OrmaxReader::parse("---\normax:\n  version: ~\n  type: x\n---\n");
  // A null version is replaced where it stands.
  EXPECT_EQ(nullVersion.serialize(), "---\normax:\n  version: 1.0\n  type: \"x\"\n---\n");
}

TEST(OrmaxReaderSerialize, SavedDocumentHasLfOnly) {
  auto r = OrmaxReader::parse("---\r\na: \"x\"\r\n---\r\nline\r\nline2\r");
  EXPECT_EQ(r.serialize(), "---\normax:\n  version: 1.0\na: \"x\"\n---\nline\nline2\n");
}

TEST(OrmaxReaderSerialize, PrunesHeaderAndFieldsInPlace) {
  // Pruning works from the inside out: d is null, which empties c, and with a and b gone too
  // nested is empty and disappears as a whole. Under rows the maps inside are cleaned as well, but
  // the five items stay five, so { a: ~ } becomes {} and the null item remains.
  auto r = OrmaxReader::parse(
      "---\n"
      "ormax:\n  type: data\n  gone: ~\n  emptyMap: {}\n"
      "nullField: ~\n"
      "emptyList: []\n"
      "emptyMap: {}\n"
      "nested:\n  a: ~\n  b: {}\n  c:\n    d: ~\n"
      "kept:\n  x: 1\n  y: ~\n"
      "rows:\n  - a: ~\n  - {}\n  - [~, []]\n  - ~\n  - b: {c: ~}\n"
      "---\n");
  EXPECT_EQ(r.serialize(),
            "---\n"
            "ormax:\n  type: \"data\"\n  version: 1.0\n"
            "kept:\n  x: 1\n"
            "rows:\n  - {}\n  - {}\n  - - null\n    - []\n  - null\n  - {}\n"
            "---\n");
  // The reader itself was pruned.
  EXPECT_FALSE(r.fields().contains("nullField"));
  EXPECT_FALSE(r.fields().contains("nested"));
  EXPECT_EQ(field(r, "kept"), PlainValue(PlainMap{{"x", 1}}));
  EXPECT_FALSE(r.header().contains("gone"));
}

TEST(OrmaxReaderSerialize, PruningNeverReachesMapsTheCallerStillHolds) {
  // The same value sits under a and in the list, and the test holds it as well. Serializing has to
  // prune copies: the reader's two lose drop, while the one held here keeps both entries.
  const PlainValue shared(PlainMap{{"keep", 1}, {"drop", PlainValue()}});
  PlainMap fields{{"a", shared}, {"list", PlainList{shared}}};
  auto r = OrmaxReader::fromComponents("data", fields);
  r.serialize();
  EXPECT_EQ(shared.asMap().size(), 2u);
  EXPECT_EQ(field(r, "a"), PlainValue(PlainMap{{"keep", 1}}));
  EXPECT_EQ(field(r, "list"), PlainValue(PlainList{PlainMap{{"keep", 1}}}));
}

TEST(OrmaxReaderSerialize, CleanMapForYaml) {
  PlainMap map{{"n", PlainValue()},
               {"m", PlainMap{{"n", PlainValue()}}},
               {"l", PlainList{}},
               {"ll", PlainList{PlainList{}, PlainValue(), PlainMap{{"n", PlainValue()}}}},
               {"v", 0}};
  Ormax::cleanMapForYaml(map);
  // Only null and empty entries go, so the 0 under v stays. ll survives although its items are
  // empty, because a list with items is not an empty list.
  EXPECT_EQ(map, (PlainMap{{"ll", PlainList{PlainList{}, PlainValue(), PlainMap{}}}, {"v", 0}}));
}

TEST(OrmaxReaderSerialize, RealsAreShortestWithAFractionOrExponent) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double value;
    const char* written;
  };
  // The digits are the fewest that read back as the same double. Plain notation holds from
  // 0.000001 up to below 1e21, so 1e20 is spelled out while 1e21 and 1e-7 take an exponent. Whole
  // numbers get ".0", without which 1.0 would read back as an integer.
  const Case cases[] = {
      {1.0, "1.0"},
      {4.75, "4.75"},
      {0.1, "0.1"},
      {-2.5, "-2.5"},
      {-0.0, "-0.0"},
      {1.0 / 3, "0.3333333333333333"},
      {0.000001, "0.000001"},
      {1e-7, "1e-7"},
      {1.5e-7, "1.5e-7"},
      {1e20, "100000000000000000000.0"},
      // Beyond 2^53 the shortest digits are padded with zeros, not the
      // exact binary value spelled out.
      {123456789012345680000.0, "123456789012345680000.0"},
      {-9.87654321e19, "-98765432100000000000.0"},
      {0.00000123, "0.00000123"},
      {1e21, "1e+21"},
      {1.2345e22, "1.2345e+22"},
      {123456789.125, "123456789.125"},
      {5e-324, "5e-324"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {inf, ".inf"},
      {-inf, "-.inf"},
      {nan, ".nan"},
  };
  for (const auto& c : cases) {
    auto r = OrmaxReader::fromComponents("x", PlainMap{{"v", c.value}});
    const std::string text = r.serialize();
    // The line feeds on both sides make this match the whole line, so 1.0 cannot pass by being the
    // start of a longer number.
    const std::string expectedLine = std::string("\nv: ") + c.written + "\n";
    EXPECT_NE(text.find(expectedLine), std::string::npos) << c.written << "\n" << text;
    const PlainValue back = *OrmaxReader::parse(text).fields().find("v");
    ASSERT_TRUE(back.isReal()) << c.written;
    // NaN is unequal to itself and needs its own check. The sign is compared separately below
    // because -0.0 == 0.0 holds.
    if (std::isnan(c.value)) {
      EXPECT_TRUE(std::isnan(back.asReal()));
    } else {
      EXPECT_EQ(back.asReal(), c.value) << c.written;
      EXPECT_EQ(std::signbit(back.asReal()), std::signbit(c.value)) << c.written;
    }
  }
  // The formatter on its own says Infinity; the YAML spelling .inf seen in the table is put in by
  // the document writer.
  EXPECT_EQ(formatShortestReal(inf), "Infinity");
  EXPECT_EQ(formatShortestReal(1e-7), "1e-7");
}

TEST(OrmaxReaderSerialize, IntegersAreDecimal) {
  auto r = OrmaxReader::fromComponents(
      "x", PlainMap{{"max", std::numeric_limits<std::int64_t>::max()}, {"min", std::numeric_limits<std::int64_t>::min()}});
  const std::string text = r.serialize();
  EXPECT_NE(text.find("max: 9223372036854775807\nmin: -9223372036854775808\n"), std::string::npos);
  EXPECT_EQ(OrmaxReader::parse(text).fields(), r.fields());
}

// Texts of every shape survive a save and a read exactly; those the plain
// written form cannot carry use double-quoted escapes.
TEST(OrmaxReaderSerialize, EveryTextRoundTrips) {
  struct Case {
    std::string text;
    std::string written;  // the value as written after "v: ", empty when only the round trip matters
  };
  // Single-line text is double-quoted, with control characters and the Unicode line separators
  // escaped. Text with line feeds becomes a block unless the block would lose something: a first
  // line that starts with a blank or tab, more than one final line feed, nothing but line feeds,
  // or a CR. Those fall back to escapes. "a" LF "---" LF "b" may stay a block because the
  // indentation keeps its middle line from being a fence.
  const Case cases[] = {
      {"", "\"\""},
      {"plain", "\"plain\""},
      {"quote \" and \\ back", "\"quote \\\" and \\\\ back\""},
      {"tab\there", "\"tab\there\""},
      {"  spaced  ", "\"  spaced  \""},
      {"null", "\"null\""},
      {"true", "\"true\""},
      {"1.0", "\"1.0\""},
      {"~", "\"~\""},
      {"# not a comment: really", "\"# not a comment: really\""},
      {"\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80", "\"\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80\""},
      {"cr\rinside", "\"cr\\rinside\""},
      {"crlf\r\n", "\"crlf\\r\\n\""},
      {std::string("nul\0byte", 8), "\"nul\\0byte\""},
      {"bell\x07 esc\x1B del\x7F", "\"bell\\a esc\\e del\\x7F\""},
      {"c1\xC2\x80 nel\xC2\x85", "\"c1\\x80 nel\\N\""},
      {"ls\xE2\x80\xA8ps\xE2\x80\xA9", "\"ls\\Lps\\P\""},
      {"bom\xEF\xBB\xBF", "\"bom\\uFEFF\""},
      {"a\nb", "|-\n  a\n  b"},
      {"a\nb\n", "|\n  a\n  b"},
      {"\nstarts with LF", "|-\n  \n  starts with LF"},
      {"a\n---\nb", "|-\n  a\n  ---\n  b"},
      {"a\n  \n", "|\n  a\n    "},
      {"a\n\tb", "|-\n  a\n  \tb"},
      {"- dash\n: colon\n# hash", "|-\n  - dash\n  : colon\n  # hash"},
      {" lead\nx", "\" lead\\nx\""},
      {"\tlead\nx", "\"\tlead\\nx\""},
      {"\n  x", "\"\\n  x\""},
      {"two\n\n", "\"two\\n\\n\""},
      {"\n", "\"\\n\""},
      {"\n\n", "\"\\n\\n\""},
      {"line\rcr\nlf", "\"line\\rcr\\nlf\""},
      {"tab\tthen\nlf\n", "|\n  tab\tthen\n  lf"},
      {"a \n b \n", "|\n  a \n   b "},
  };
  for (const auto& c : cases) {
    // The text is also placed in a list and in a map within that list, where a block is indented
    // differently and follows a dash or a key.
    auto r = OrmaxReader::fromComponents(
        "x", PlainMap{{"v", c.text}, {"list", PlainList{c.text, PlainMap{{"k", c.text}}}}});
    const std::string text = r.serialize();
    // This closing LF belongs to the written line, which is why the table's blocks end without one
    // even for texts that end in LF.
    const std::string expected = "\nv: " + c.written + "\n";
    EXPECT_NE(text.find(expected), std::string::npos) << "expected " << expected << "in\n" << text;
    const auto back = OrmaxReader::parse(text);
    EXPECT_EQ(*back.fields().find("v"), PlainValue(c.text)) << text;
    EXPECT_EQ(*back.fields().find("list"), (PlainValue(PlainList{c.text, PlainMap{{"k", c.text}}}))) << text;
    // An empty body shows that no text was cut short by a line inside it being taken for the
    // closing fence.
    EXPECT_EQ(back.content(), "");
  }
}

TEST(OrmaxReaderSerialize, MalformedUtf8InATextIsWrittenAsReplacementCharacter) {
  // The literal is split after \xFF because b is a hex digit and would otherwise be read as part
  // of the escape. The one bad byte becomes U+FFFD, so the save succeeds but this text does not
  // come back unchanged.
  auto r = OrmaxReader::fromComponents("x", PlainMap{{"v", std::string("a\xFF" "b")}});
  const auto back = OrmaxReader::parse(r.serialize());
  EXPECT_EQ(*back.fields().find("v"), PlainValue("a\xEF\xBF\xBD" "b"));
}

TEST(OrmaxReaderSerialize, KeysAreBareUnlessTheyWouldReadBackDifferently) {
  const char* bare[] = {"title", "bible.abbr", "snake_case", "with space", "1", "1.5", "true", "null",
                        "d\xC3\xA9j\xC3\xA0", "a-b", "path/x", "(x)"};
  // 1, true and null can stand bare because a key is read back as text, whatever type the same
  // word would have as a value.
  for (const char* key : bare) {
    auto r = OrmaxReader::fromComponents("x", PlainMap{{key, 1}});
    EXPECT_NE(r.serialize().find(std::string("\n") + key + ": 1\n"), std::string::npos) << key;
  }
  const std::string quoted[] = {"", "a: b", "#c", "- d", "-x", "1.50", "0x10", "[x]", "a\nb", " lead",
                                "trail ", "&anchor", "*alias", "!tag", "a\"b", "?", "%", "@", "yes: no"};
  for (const auto& key : quoted) {
    // These keys are held to the round trip and not to an exact spelling. Each is tried at the top
    // level and inside a map, where it follows indentation.
    auto r = OrmaxReader::fromComponents("x", PlainMap{{key, 1}, {"after", PlainMap{{key, "v"}}}});
    const std::string text = r.serialize();
    const auto back = OrmaxReader::parse(text);
    EXPECT_EQ(back.fields(), r.fields()) << text;
  }
}

TEST(OrmaxReaderSerialize, FromComponentsKeepsTheFieldsAsGiven) {
  auto r = OrmaxReader::fromComponents("data", PlainMap{{"b", 1}, {"a", 2}});
  // The version is the real 1.0 here, while a parsed header holds it as text. That is why a new
  // document writes it bare and one that was read writes it quoted.
  EXPECT_EQ(r.header(), (PlainMap{{"type", "data"}, {"version", 1.0}}));
  EXPECT_EQ(r.fields().entries()[0].first, "b");
  EXPECT_EQ(r.content(), "");
  // A field named "ormax" takes the header's place.
  auto odd = OrmaxReader::fromComponents("data", PlainMap{{"z", 1}, {"ormax", PlainMap{{"type", "other"}}}});
  // The field's map is written first although z was given before it. It replaces the built header
  // entirely: the type is other, and no version line is added.
  EXPECT_EQ(odd.serialize(), "---\normax:\n  type: \"other\"\nz: 1\n---\n");
}

TEST(OrmaxReaderSerialize, DeepButAllowedNestingWritesAndReadsBack) {
  PlainValue value("leaf");
  // Every turn wraps the previous value in one more map, so the leaf ends up 400 maps below deep.
  // Both the writer and the parser have to get through that depth.
  for (int i = 0; i < 400; ++i) value = PlainValue(PlainMap{{"k", value}});
  auto r = OrmaxReader::fromComponents("x", PlainMap{{"deep", value}});
  const auto back = OrmaxReader::parse(r.serialize());
  EXPECT_EQ(back.fields(), r.fields());
}

// ---------------------------------------------------------------- files

TEST(OrmaxReaderFile, SaveThenFromFile) {
  TempFolder dir;
  auto r = OrmaxReader::fromComponents("data", PlainMap{{"a", "x"}});
  r.setContent("body\n");
  const auto path = dir / "doc.ormax";
  r.save(path);
  // serialize runs a second time here, after the one inside save, so this also shows that writing
  // a reader twice gives the same text.
  EXPECT_EQ(readBytes(path), r.serialize());
  const auto back = OrmaxReader::fromFile(path);
  EXPECT_EQ(back.fields(), r.fields());
  EXPECT_EQ(back.content(), "body\n");
  // Saving replaces the file and leaves no temporary file behind.
  r.fields().set("a", "y");
  r.save(path);
  EXPECT_EQ(*OrmaxReader::fromFile(path).fields().find("a"), PlainValue("y"));
  // The folder must hold exactly one entry, the document itself.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()),
            1);
}

TEST(OrmaxReaderFile, SaveKeepsPermissionsAndFollowsLinks) {
  TempFolder dir;
  const auto target = dir / "real.ormax";
  writeBytes(target, "old");
  ::chmod(target.c_str(), 0640);
  const auto link = dir / "link.ormax";
  std::filesystem::create_symlink(target, link);
  // Saves through the link. Replacing the link itself would leave a regular file in its place and
  // "old" in the target, which the next two checks rule out.
  OrmaxReader::fromComponents("data", {}).save(link);
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(readBytes(target), "---\normax:\n  type: \"data\"\n  version: 1.0\n---\n");
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  // The mode was set to 0640 before the save, so a replacement file created with default
  // permissions would be noticed here.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(OrmaxReaderFile, SaveCreatesNoFoldersAndReportsFailures) {
  TempFolder dir;
  auto r = OrmaxReader::fromComponents("data", {});
  EXPECT_THROW(r.save(dir / "missing" / "doc.ormax"), std::filesystem::filesystem_error);
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
  // A read-only folder: the old file stays whole.
  const auto path = dir / "doc.ormax";
  writeBytes(path, "old");
  // Write permission is taken from the folder and not from the file, so a save that overwrote the
  // file in place would succeed. The expected failure comes from replacing the file, which needs
  // to create an entry in the folder.
  std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  if (::access(dir.path().c_str(), W_OK) != 0) {  // root can write anyway
    EXPECT_THROW(r.save(path), std::filesystem::filesystem_error);
    EXPECT_EQ(readBytes(path), "old");
  }
}

TEST(OrmaxReaderFile, FromFileFailures) {
  TempFolder dir;
  EXPECT_THROW(OrmaxReader::fromFile(dir / "absent.ormax"), std::filesystem::filesystem_error);
  EXPECT_THROW(OrmaxReader::fromFile(dir.path()), std::filesystem::filesystem_error);
  // Offsets count bytes from the start of the file, beginning at 0, and point at the first byte of
  // the bad sequence. In the first text 4 bytes of fence and 4 of a: " put \xFF at 8; in the
  // others the front matter and its fences take 13 bytes. Those bad bytes are in the body, so the
  // check covers the whole file.
  const char* bad[][2] = {
      {"---\na: \"\xFF\"\n---\n", "Invalid UTF-8 (at offset 8)."},
      {"---\na: 1\n---\n\xC0\xAF", "Invalid UTF-8 (at offset 13)."},      // overlong
      {"---\na: 1\n---\n\xED\xA0\x80", "Invalid UTF-8 (at offset 13)."},  // surrogate
      {"---\na: 1\n---\n\xE2\x82", "Invalid UTF-8 (at offset 13)."},      // truncated
      {"---\na: 1\n---\n\xF4\x90\x80\x80", "Invalid UTF-8 (at offset 13)."},  // above U+10FFFF
  };
  for (const auto& c : bad) {
    const auto path = dir / "bad.ormax";
    writeBytes(path, c[0]);
    EXPECT_EQ(thrownMessage<FormatException>([&] { OrmaxReader::fromFile(path); }), c[1]);
  }
  const auto good = dir / "good.ormax";
  // A byte order mark is valid UTF-8 and passes the check, and parsing then skips it as text
  // before the fence. The four-byte character shows that such sequences are accepted up to the
  // limit tested above.
  writeBytes(good, "\xEF\xBB\xBF---\na: \"\xF0\x9F\x98\x80\"\n---\n");
  EXPECT_EQ(*OrmaxReader::fromFile(good).fields().find("a"), PlainValue("\xF0\x9F\x98\x80"));
}

// ---------------------------------------------------------------- base

class TestDocument : public Ormax {
 public:
  using Ormax::Ormax;
  void updateContent() override {
    // The counter goes into the document, so the saved file tells how many times save has called
    // this. set replaces the earlier value instead of adding a second entry.
    reader_.fields().set("count", ++updates);
    reader_.setContent("updated\r\n");
  }
  int updates = 0;
};

TEST(OrmaxBase, SaveWritesTheUpdatedModel) {
  TempFolder dir;
  // After two saves the file says count: 2, one update per save. The custom header entry survives,
  // the missing version is appended after it, and the old body gives way to the one set by
  // updateContent, with its CR LF turned into LF.
  TestDocument doc(OrmaxReader::parse("---\normax:\n  type: t\n  custom: kept\nother: x\n---\nold body"));
  doc.save(dir / "a.ormax");
  doc.save(dir / "a.ormax");
  EXPECT_EQ(readBytes(dir / "a.ormax"),
            "---\normax:\n  type: \"t\"\n  custom: \"kept\"\n  version: 1.0\nother: \"x\"\ncount: 2\n---\nupdated\n");
}

}  // namespace
}  // namespace lumenar
