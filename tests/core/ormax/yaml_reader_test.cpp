/*
 * Pins down how YAML text turns into plain values, and which texts are refused. The value tests go
 * through two small helpers that chain readYaml with yamlToPlain; the error tests call readYaml
 * alone, because bad tags, duplicate keys, unknown aliases and excess depth are reported while
 * reading, before any conversion. Later tests feed in documents built to explode in size or depth
 * and expect a YamlFormatException with a given message. The last test runs damaged documents
 * through OrmaxReader, so the front matter split and serialising take part too.
 */
#include "core/ormax/yaml_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/ormax/ormax_reader.h"
#include "core/ormax/ormax_test_support.h"

namespace lumenar {
namespace {

using testing::thrownMessage;

// readYaml gives a null pointer for text without a document, and yamlToPlain accepts that pointer
// and returns a null value, so this helper also works on empty text.
PlainValue plain(std::string_view yaml) { return yamlToPlain(readYaml(yaml)); }

// Placing the text behind a key lets an empty string be tested as an empty value instead of an
// empty document. The value is returned as a copy because the map it sits in is a temporary that
// ends with this expression. The added newline matters for block scalars, which may keep it.
PlainValue scalar(const std::string& yaml) { return *plain("v: " + yaml + "\n").asMap().find("v"); }

// A plain scalar gets a type when its whole text fits one of the accepted spellings, and stays a
// string otherwise. Letter case counts: null, Null and NULL are null, while nULL is text. Quotes
// or a !!str tag keep the text a string whatever it looks like.
TEST(YamlReader, CoreSchemaForPlainScalars) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* yaml;
    PlainValue value;
  };
  // A leading zero does not mean octal: 012 is 12, while 0o17 is 1 * 8 + 7 = 15. An integer one
  // past the int64 range, 9223372036854775808, becomes a real instead of failing or wrapping.
  // Reals too large turn into infinity with their sign, and reals too small turn into 0.0.
  const Case cases[] = {
      {"", PlainValue()},
      {"~", PlainValue()},
      {"null", PlainValue()},
      {"Null", PlainValue()},
      {"NULL", PlainValue()},
      {"nULL", "nULL"},
      {"true", true},
      {"True", true},
      {"TRUE", true},
      {"false", false},
      {"False", false},
      {"FALSE", false},
      {"yes", "yes"},
      {"No", "No"},
      {"on", "on"},
      {"off", "off"},
      {"y", "y"},
      {"0", 0},
      {"-12", -12},
      {"+7", 7},
      {"012", 12},
      {"0o17", 15},
      {"0x1F", 31},
      {"0xff", 255},
      {"0o", "0o"},
      {"0x", "0x"},
      {"0b101", "0b101"},
      {"1_000", "1_000"},
      {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
      {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
      {"9223372036854775808", 9223372036854775808.0},
      {"1.5", 1.5},
      {".5", 0.5},
      {"1.", 1.0},
      {"-1e3", -1000.0},
      {"1e-7", 1e-7},
      {"+2.5E+2", 250.0},
      {"1e400", inf},
      {".inf", inf},
      {"+.Inf", inf},
      {"-.INF", -inf},
      {"1.2.3", "1.2.3"},
      {"1e", "1e"},
      {".", "."},
      {"-1-", "-1-"},
      {"1e-400", 0.0},
      {"-1e400", -std::numeric_limits<double>::infinity()},
      {"0.00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000001", 0.0},
      {"12:30", "12:30"},
      {"2024-01-01", "2024-01-01"},
      {"hello world", "hello world"},
      {"\"1\"", "1"},
      {"'true'", "true"},
      {"\"\"", ""},
      {"''", ""},
      {"!!str 5", "5"},
      {"! 5", "5"},
      {"\"\\u00e9\\t\\x41\"", "\xC3\xA9\tA"},
      {"'it''s'", "it's"},
  };
  for (const auto& c : cases) EXPECT_EQ(scalar(c.yaml), c.value) << c.yaml;
  // NaN is not equal to itself as a double, so these spellings are tested with isnan and kept out
  // of the table, which compares by equality.
  for (const char* nan : {".nan", ".NaN", ".NAN"}) {
    const PlainValue v = scalar(nan);
    // ASSERT leaves the test here if the type is wrong, so asReal is not called on a value that
    // holds no real.
    ASSERT_TRUE(v.isReal()) << nan;
    EXPECT_TRUE(std::isnan(v.asReal()));
  }
}

// A core tag outranks the quotes: "12" in quotes is a string on its own but an integer under
// !!int. An unknown tag has no such power, so !x "12" stays a string while !x 12 is still typed by
// its content.
TEST(YamlReader, ExplicitCoreTagsDecideTheType) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* yaml;
    PlainValue value;
  };
  const Case cases[] = {
      {"!!int \"12\"", PlainValue(12)},
      {"!!int '-7'", PlainValue(-7)},
      {"!!int 0x1F", PlainValue(31)},
      {"!!int \"0o17\"", PlainValue(15)},
      {"!!float \"1.5\"", PlainValue(1.5)},
      {"!!float 1", PlainValue(1.0)},
      {"!!float '-.inf'", PlainValue(-inf)},
      {"!!bool \"true\"", PlainValue(true)},
      {"!!bool 'FALSE'", PlainValue(false)},
      {"!!null \"\"", PlainValue()},
      {"!!null ~", PlainValue()},
      {"!!str 12", PlainValue("12")},
      {"!!str true", PlainValue("true")},
      // Tags outside the core schema leave the value to its content.
      {"!x 12", PlainValue(12)},
      {"!!y true", PlainValue(true)},
      {"!x \"12\"", PlainValue("12")},
  };
  for (const auto& c : cases) {
    const PlainValue v = scalar(c.yaml);
    EXPECT_EQ(v, c.value) << c.yaml;
    // Compared on its own so that !!float 1 has to give a real, and not just some number that
    // equals 1.
    EXPECT_EQ(v.isReal(), c.value.isReal()) << c.yaml;
  }
  const PlainValue nan = scalar("!!float .NaN");
  ASSERT_TRUE(nan.isReal());
  EXPECT_TRUE(std::isnan(nan.asReal()));
  // A collection tag that matches its node changes nothing, and unknown tags on mappings and
  // sequences are passed over at both levels.
  EXPECT_EQ(plain("m: !!map {a: 1}\ns: !!seq [1]\n"), PlainValue(PlainMap{{"m", PlainMap{{"a", 1}}}, {"s", PlainList{1}}}));
  EXPECT_EQ(plain("!x {a: !y [1]}"), PlainValue(PlainMap{{"a", PlainList{1}}}));
}

// Lines and columns count from 1 and point at the tag, not at the value: in "k: !!int abc" the tag
// starts at column 4. The key is named when the value sits under one; a sequence item has none, so
// that part of the message is left out.
TEST(YamlReader, ATaggedValueThatDoesNotFitItsTagIsAParseError) {
  struct Case {
    const char* yaml;
    const char* message;
  };
  // Two kinds of misfit give two wordings. Scalar text that cannot be read as the type is quoted,
  // so !!int 1.5 is refused and not cut down to 1. A tag for another kind of node names the tag
  // and the node instead.
  const Case cases[] = {
      {"k: !!int abc\n", "Invalid YAML on line 1, column 4: \"abc\" under key \"k\" is not a valid !!int"},
      {"k: !!int 1.5\n", "Invalid YAML on line 1, column 4: \"1.5\" under key \"k\" is not a valid !!int"},
      {"k: !!bool maybe\n", "Invalid YAML on line 1, column 4: \"maybe\" under key \"k\" is not a valid !!bool"},
      {"k: !!float \"\"\n", "Invalid YAML on line 1, column 4: \"\" under key \"k\" is not a valid !!float"},
      {"k: !!null 0\n", "Invalid YAML on line 1, column 4: \"0\" under key \"k\" is not a valid !!null"},
      {"- !!int x\n", "Invalid YAML on line 1, column 3: \"x\" is not a valid !!int"},
      {"k: !!map [1]\n", "Invalid YAML on line 1, column 4: !!map on a sequence under key \"k\""},
      {"k: !!seq {a: 1}\n", "Invalid YAML on line 1, column 4: !!seq on a mapping under key \"k\""},
      {"k: !!map x\n", "Invalid YAML on line 1, column 4: !!map on a scalar under key \"k\""},
      {"k: !!int {a: 1}\n", "Invalid YAML on line 1, column 4: !!int on a mapping under key \"k\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(thrownMessage<YamlFormatException>([&] { readYaml(c.yaml); }), c.message) << c.yaml;
  }
}

// The scalar helper adds one more newline after each text, which shows how the endings differ: |
// keeps a single final newline, |- drops them, and |+ keeps the extra one, giving "a\n\n". With |2
// the indent is fixed at two columns, so the third space before "lead" belongs to the text.
TEST(YamlReader, BlockScalars) {
  EXPECT_EQ(scalar("|\n  a\n  b\n"), PlainValue("a\nb\n"));
  EXPECT_EQ(scalar("|-\n  a\n  b\n"), PlainValue("a\nb"));
  EXPECT_EQ(scalar("|+\n  a\n"), PlainValue("a\n\n"));
  EXPECT_EQ(scalar(">\n  a\n  b\n"), PlainValue("a b\n"));
  EXPECT_EQ(scalar("|2\n   lead\n"), PlainValue(" lead\n"));
}

// A key is typed first and then written back as text, so 0x10 becomes "16", 2.50 becomes "2.5" and
// ~ becomes "null". Keys spelled differently can therefore collide, as 1 and "1" do in the
// malformed cases below.
TEST(YamlReader, KeysBecomeTheTextFormOfTheirValue) {
  const PlainValue v = plain("1: a\ntrue: b\n~: c\n1.5: d\n0x10: e\n\"q\": f\n2.50: g\n");
  std::vector<std::string> keys;
  for (const auto& [k, value] : v.asMap()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"1", "true", "null", "1.5", "16", "q", "2.5"}));
}

// The key z is written before a, so a map that sorted its keys would fail on the first entry.
TEST(YamlReader, MappingsKeepFileOrderAndFlowStyles) {
  const PlainValue v = plain("z: 1\na: {y: [1, two, {k: v}], b: []}\nm: {}\n");
  ASSERT_TRUE(v.isMap());
  EXPECT_EQ(v.asMap().entries()[0].first, "z");
  EXPECT_EQ(*v.asMap().find("a"),
            PlainValue(PlainMap{{"y", PlainList{1, "two", PlainMap{{"k", "v"}}}}, {"b", PlainList{}}}));
  EXPECT_EQ(*v.asMap().find("m"), PlainValue(PlainMap{}));
}

// The reader marks a text without a document by a null pointer, which callers must check before
// using the node; a text of comments and blank lines counts as such.
TEST(YamlReader, EmptyTextHoldsNoDocument) {
  EXPECT_EQ(readYaml(""), nullptr);
  EXPECT_EQ(readYaml("# comment\n\n"), nullptr);
  EXPECT_TRUE(plain("").isNull());
}

TEST(YamlReader, MalformedYamlIsAFormatError) {
  // Besides broken syntax the list holds texts that parse but are refused by rule: keys that are
  // collections, a second document, an alias to an anchor that is still open, and keys equal in
  // text form such as 1 and "1".
  const char* bad[] = {
      "a: [",
      "a: 'x",
      "a: \"x",
      "a: b: c",
      "a:\n\tb: 1",
      "a: \"\\q\"",
      "a: \x01",
      "{",
      "}",
      "&x &y a",
      "a: *",
      "a: !<> x",
      "? [a]\n: b",
      "[a]: b",
      "a: 1\na: 2",
      "1: x\n\"1\": y",
      "a: 1\n---\nb: 2",
      "a: *missing",
      "a: &x [*x]",
      "%YAML 9.9\n---\na: 1",
      "a: |\n  x\n y",
      "- a\nb: c",
      "a: \xFF",
      "a: \"\xEF\xBF\xBE\"",
  };
  for (const char* yaml : bad) {
    try {
      readYaml(yaml);
      // Records the failure and carries on, so one run reports each text that was wrongly
      // accepted. An exception of another type is not caught here and fails the test.
      ADD_FAILURE() << "accepted: " << yaml;
    } catch (const YamlFormatException& e) {
      // Searching backwards from position 0 can match at position 0 alone, which makes this a test
      // for the prefix.
      EXPECT_EQ(std::string(e.what()).rfind("Invalid YAML", 0), 0u) << e.what();
      EXPECT_EQ(e.displayText().rfind("FormatException: Invalid YAML", 0), 0u);
    }
  }
  EXPECT_EQ(thrownMessage<YamlFormatException>([] { readYaml("a: 1\na: 2\n"); }),
            "Invalid YAML on line 2, column 1: duplicate mapping key \"a\"");
  EXPECT_EQ(thrownMessage<YamlFormatException>([] { readYaml("a: *nowhere\n"); }),
            "Invalid YAML on line 1, column 4: unknown alias *nowhere");
}

TEST(YamlReader, AliasesResolveToIndependentCopies) {
  PlainValue v = plain("base: &b {x: 1, l: [1, 2]}\nuse: *b\nlist: [*b, *b]\ns: &s hi\nt: *s\n");
  // A reference into v, so the change made below is made to v itself and would show in the other
  // values if they shared storage.
  PlainMap& m = v.asMap();
  EXPECT_EQ(*m.find("use"), *m.find("base"));
  EXPECT_EQ(*m.find("t"), PlainValue("hi"));
  // Changing one copy leaves the others alone.
  m.find("use")->asMap().set("x", 2);
  EXPECT_EQ(*m.find("base")->asMap().find("x"), PlainValue(1));
  EXPECT_EQ(*m.find("list")->asList()[1].asMap().find("x"), PlainValue(1));
}

// A double cannot tell 1.0 from 1, so under the key version the value stays text. The alias has no
// text of its own; the spelling has to come from the anchored scalar, which is itself still read
// as a real under a.
TEST(YamlReader, AliasUnderVersionKeepsTheAnchoredText) {
  const PlainValue v = plain("a: &v 1.0\nm:\n  version: *v\n");
  EXPECT_EQ(*v.asMap().find("a"), PlainValue(1.0));
  EXPECT_EQ(*v.asMap().find("m")->asMap().find("version"), PlainValue("1.0"));
}

// l0 holds 10 scalars and each later line lists the previous one ten times, so l9 would expand to
// 10^10 scalars from less than a kilobyte of text. The reader has to count nodes as it expands and
// stop early.
TEST(YamlReader, BillionLaughsIsRefusedQuickly) {
  std::string yaml = "l0: &l0 [a, a, a, a, a, a, a, a, a, a]\n";
  for (int i = 1; i < 10; ++i) {
    yaml += "l" + std::to_string(i) + ": &l" + std::to_string(i) + " [";
    for (int j = 0; j < 10; ++j) yaml += std::string(j ? ", " : "") + "*l" + std::to_string(i - 1);
    yaml += "]\n";
  }
  const std::string message = thrownMessage<YamlFormatException>([&] { readYaml(yaml); });
  EXPECT_NE(message.find("aliases expand to too many nodes"), std::string::npos) << message;
  // A modest use of aliases is fine.
  EXPECT_NO_THROW(readYaml("a: &a [1, 2, 3]\nb: [*a, *a, *a]\n"));
}

TEST(YamlReader, DeepNestingIsRefusedNotOverflowed) {
  const std::string limit = std::to_string(kMaxYamlDepth);
  // The brackets are balanced, so depth is the sole reason to refuse this text. The mappings below
  // are left unclosed, and the depth error must come before the missing braces are noticed.
  std::string flow = "a: " + std::string(200000, '[') + std::string(200000, ']');
  std::string flowMaps;
  for (int i = 0; i < 100000; ++i) flowMaps += "{a: ";
  std::string blockDashes = "a:\n";
  // Each dash stands two columns further right than the one above, which opens a new sequence
  // inside it; the keys below do the same with one column per level.
  for (int i = 0; i < 2000; ++i) blockDashes += std::string(2 + 2 * i, ' ') + "-\n";
  std::string blockMaps;
  for (int i = 0; i < 2000; ++i) blockMaps += std::string(i, ' ') + "k:\n";
  for (const std::string* yaml : {&flow, &flowMaps, &blockDashes, &blockMaps}) {
    const std::string message = thrownMessage<YamlFormatException>([&] { readYaml(*yaml); });
    EXPECT_NE(message.find("nesting deeper than " + limit + " levels"), std::string::npos) << message;
  }
  // Just inside the limit is accepted.
  const int depth = kMaxYamlDepth - 1;
  // Together with the outer mapping these brackets make kMaxYamlDepth nested collections.
  EXPECT_NO_THROW(readYaml("a: " + std::string(depth, '[') + std::string(depth, ']')));
}

TEST(YamlReader, AliasesCannotStackNestingBeyondTheLimit) {
  // Each anchor is 300 levels deep and holds the previous one: every piece is
  // within the limit, the expansion is not.
  std::string yaml = "a0: &a0 " + std::string(300, '[') + std::string(300, ']') + "\n";
  // Expanded, a1 is 300 + 300 levels deep and a49 would be 50 * 300 = 15,000, so depth has to be
  // counted through aliases and not just in the written text.
  for (int i = 1; i < 50; ++i) {
    yaml += "a" + std::to_string(i) + ": &a" + std::to_string(i) + " " + std::string(300, '[') + "*a" +
            std::to_string(i - 1) + std::string(300, ']') + "\n";
  }
  const std::string message = thrownMessage<YamlFormatException>([&] { readYaml(yaml); });
  EXPECT_NE(message.find("nesting deeper than"), std::string::npos) << message;
}

// Every prefix of a rich document, and the document with single characters
// replaced by YAML indicators, either reads or fails with a document error.
TEST(YamlReader, MangledDocumentsNeverCrash) {
  const std::string doc =
      "---\n"
      "ormax:\n  type: \"bible\"\n  version: 2.0\n"
      "title: 'A \"quoted\" title'\n"
      "anchor: &a {x: [1, 2.5, ~, true], y: \"\\u00e9\"}\n"
      "copy: *a\n"
      "rows:\n  - id: r1\n    text: |\n      line one\n      line two\n  - {}\n  - [a, [b, c]]\n"
      "folded: >-\n  one\n  two\n"
      "---\nbody\n";
  const std::string indicators = "[]{}:,&*!|>'\"%@`#-?\t\r\n\\ ";
  // Guards against an empty success: if each attempt were refused, the loops below would pass
  // without having read a single document.
  std::size_t accepted = 0;
  // Serialising follows parsing so that accepted documents are also written out again. The two
  // caught types are the permitted outcomes; another exception escapes and fails the test.
  const auto attempt = [&](const std::string& text) {
    try {
      OrmaxReader::parse(text).serialize();
      ++accepted;
    } catch (const FormatException&) {
    } catch (const OrmaxValueTypeError&) {
    }
  };
  // Runs from the empty text up to and including the whole document. The text is ASCII, so no cut
  // falls inside a character.
  for (std::size_t n = 0; n <= doc.size(); ++n) attempt(doc.substr(0, n));
  for (std::size_t i = 0; i < doc.size(); ++i) {
    for (char c : indicators) {
      std::string mangled = doc;
      mangled[i] = c;
      attempt(mangled);
    }
  }
  EXPECT_GT(accepted, 0u);
}

}  // namespace
}  // namespace lumenar
