/*
 * Checks how CatalogModule::fromJson and ModuleCatalogIndex::fromJson turn JSON into catalogue
 * entries, and which message their FormatException carries when they refuse. The refused entries
 * start from one complete valid module and change or drop keys, so the message seen belongs to the
 * changed part. Two helpers turn a throw into its text and a success into an empty text, which
 * lets a table state its expectation as one string. Messages are compared whole, so rewording one
 * in the parser breaks the matching row here.
 */
#include "core/modules/module_catalog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/error.h"

namespace lumenar {
namespace {

using nlohmann::json;

// The digest check wants exactly 64 hex digits: 63, 65, or 63 followed by a `g` are refused
// further down.
const std::string kDigest(64, 'a');

// The fields have to agree with each other: the type `bible` fits the id's `bible:` prefix, and
// the install name ends in `.ormax`. A test that moves the id to another kind must change the type
// as well, or it gets the mismatch message.
json goodModule() {
  return json{{"id", "bible:fr.abc"},       {"type", "bible"},         {"file", "fr/fr.abc.ormax.gz"},
              {"sha256", kDigest},          {"name", "Bible ABC"},     {"version", "1.2"},
              {"minAppVersion", "1.0.0"},   {"installName", "bible.fr.abc.ormax"}, {"bytes", 1234}};
}

// The module comes in by value, so the caller's object stays as it was and calls can be nested to
// change two keys. A key that is not there yet is added.
json with(json module, const std::string& key, json value) {
  module[key] = std::move(value);
  return module;
}

// Erasing a key that is not there does nothing, so a mistyped key would leave the module valid and
// the failure text empty.
json without(json module, const std::string& key) {
  module.erase(key);
  return module;
}

// An empty result means the module was accepted. Only FormatException is caught; another exception
// type escapes and fails the test.
std::string failureOf(const json& module) {
  try {
    CatalogModule::fromJson(module);
  } catch (const FormatException& error) {
    return error.message();
  }
  return "";
}

TEST(CatalogModule, ReadsEveryFieldTrimmed) {
  json source = goodModule();
  source["id"] = "  bible:fr.abc ";
  source["name"] = " Bible ABC ";
  source["sha256"] = std::string(64, 'F');
  // The second entry's leading blank neither gets it refused nor is cut off, unlike the blanks
  // around the id and the name. Code that compares requiredIds with ids will see that blank.
  source["requires"] = json::array({"bible-books:fr", " bible-notes:x"});
  source["notes"] = "embedded";
  source["links"] = "bible:other";
  // A key the parser does not know must not make it refuse the entry.
  source["extra"] = "ignored";
  const CatalogModule module = CatalogModule::fromJson(source);
  EXPECT_EQ(module.id, "bible:fr.abc");
  EXPECT_EQ(module.kind, ModuleKind::bible);
  EXPECT_EQ(module.name, "Bible ABC");
  EXPECT_EQ(module.version, "1.2");
  EXPECT_EQ(module.minAppVersion, "1.0.0");
  EXPECT_EQ(module.file, "fr/fr.abc.ormax.gz");
  EXPECT_EQ(module.installName, "bible.fr.abc.ormax");
  EXPECT_EQ(module.bytes, 1234);
  EXPECT_EQ(module.sha256, std::string(64, 'f')) << "an upper-case digest is stored in lower case";
  EXPECT_EQ(module.requiredIds, (std::vector<std::string>{"bible-books:fr", " bible-notes:x"}))
      << "requirements are stored as written";
  EXPECT_EQ(module.links, "bible:other");
  EXPECT_TRUE(module.embeddedNotes);
}

TEST(CatalogModule, OptionalFieldsDefault) {
  json source = goodModule();
  source["requires"] = "bible-books:fr";  // a single text is not a list: no requirements
  // Null counts as not given for notes and links, whereas a value of the wrong type, such as links
  // = 5, is refused in the table below.
  source["notes"] = nullptr;
  source["links"] = nullptr;
  const CatalogModule module = CatalogModule::fromJson(source);
  EXPECT_TRUE(module.requiredIds.empty());
  EXPECT_FALSE(module.embeddedNotes);
  EXPECT_FALSE(module.links);
}

// The row with id `x` and type `nope` has two faults and must report the id, which pins the order
// of those checks. Rows with one fault pin only the message.
TEST(CatalogModule, ChecksRunInOrderWithTheirMessages) {
  struct Case {
    const char* label;
    json module;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"no id", without(goodModule(), "id"), "Missing or empty id"},
      {"blank id", with(goodModule(), "id", "  "), "Missing or empty id"},
      {"id not text", with(goodModule(), "id", 3), "Missing or empty id"},
      {"prefix alone", with(goodModule(), "id", "bible:"), "Invalid module id: bible:"},
      {"capitalised prefix", with(goodModule(), "id", "Bible:fr"), "Invalid module id: Bible:fr"},
      {"bad id before bad type", with(with(goodModule(), "id", "x"), "type", "nope"), "Invalid module id: x"},
      {"no type", without(goodModule(), "type"), "Missing or empty type"},
      {"unknown type", with(goodModule(), "type", "Bible"), "Unknown module type: Bible"},
      {"id against type", with(with(goodModule(), "id", "bible-books:fr"), "installName", "bible-books.fr.ormax"),
       "Module id/type mismatch for bible-books:fr"},
      {"no file", without(goodModule(), "file"), "Missing or empty file"},
      {"file climbs", with(goodModule(), "file", "../x.gz"), "Unsafe module file path: ../x.gz"},
      {"file with scheme", with(goodModule(), "file", "https://evil/x.gz"), "Unsafe module file path: https://evil/x.gz"},
      {"no digest", without(goodModule(), "sha256"), "Missing or empty sha256"},
      {"63 digits", with(goodModule(), "sha256", std::string(63, 'a')), "Invalid sha256 for bible:fr.abc"},
      {"65 digits", with(goodModule(), "sha256", std::string(65, 'a')), "Invalid sha256 for bible:fr.abc"},
      {"not hex", with(goodModule(), "sha256", std::string(63, 'a') + "g"), "Invalid sha256 for bible:fr.abc"},
      {"requires holds no id", with(goodModule(), "requires", json::array({"bible:ok", "nope"})),
       "Invalid requires entry for bible:fr.abc"},
      {"requires holds a number", with(goodModule(), "requires", json::array({1})),
       "Invalid requires entry for bible:fr.abc"},
      {"notes capitalised", with(goodModule(), "notes", "Embedded"), "Invalid notes field for bible:fr.abc"},
      {"links not text", with(goodModule(), "links", 5), "Invalid links for bible:fr.abc"},
      {"links to book names", with(goodModule(), "links", "bible-books:fr"),
       "Invalid links bible id for bible:fr.abc"},
      {"no name", without(goodModule(), "name"), "Missing or empty name"},
      {"no version", without(goodModule(), "version"), "Missing or invalid version"},
      {"empty version", with(goodModule(), "version", " "), "Missing or invalid version"},
      {"version as list", with(goodModule(), "version", json::array()), "Missing or invalid version"},
      {"no minimum", without(goodModule(), "minAppVersion"), "Missing or empty minAppVersion"},
      {"no install name", without(goodModule(), "installName"), "Missing or empty installName"},
      {"install name in a folder", with(goodModule(), "installName", "x/bible.ormax"),
       "Unsafe module file path: x/bible.ormax"},
      {"install name climbs", with(goodModule(), "installName", ".."), "Unsafe module file path: .."},
      {"install name with backslash", with(goodModule(), "installName", "a\\b.ormax"),
       "Unsafe module file path: a\\b.ormax"},
      {"install name never listed", with(goodModule(), "installName", "bible.fr.abc.txt"),
       "Invalid installName for bible:fr.abc"},
      {"install name upper-case suffix", with(goodModule(), "installName", "bible.fr.abc.ORMAX"),
       "Invalid installName for bible:fr.abc"},
      {"no size", without(goodModule(), "bytes"), "Missing or invalid bytes"},
      {"size as text", with(goodModule(), "bytes", "12"), "Missing or invalid bytes"},
  };
  // EXPECT rather than ASSERT lets the remaining rows run after a failure, and the label tells
  // which row it was.
  for (const Case& c : cases) EXPECT_EQ(failureOf(c.module), c.message) << c.label;
}

// For book tables the part of the install name between `bible-books.` and `.ormax` must equal the
// id's rest. With the id `bible-books:fr` the stem is `fr`, so `de` is refused, and
// `books-fr.ormax` has no such stem at all.
TEST(CatalogModule, BookTablesMustBeStoredUnderTheirOwnStem) {
  json books = goodModule();
  books["id"] = "bible-books:fr";
  books["type"] = "bible-books";
  books["installName"] = "bible-books.fr.ormax";
  // The unchanged module must pass first, so that the two refusals below can only come from the
  // install name.
  EXPECT_EQ(failureOf(books), "");
  EXPECT_EQ(failureOf(with(books, "installName", "bible-books.de.ormax")), "Invalid installName for bible-books:fr");
  EXPECT_EQ(failureOf(with(books, "installName", "books-fr.ormax")), "Invalid installName for bible-books:fr");
}

TEST(CatalogModule, VersionsAndSizesFromNumbers) {
  struct Case {
    json version;
    std::string text;
  };
  // A number becomes the text JSON would print for it: the integer 2 gives `2`, while the real 1.0
  // keeps its fraction and gives `1.0`. A text is only trimmed.
  const std::vector<Case> versions = {{2, "2"}, {1.5, "1.5"}, {1.0, "1.0"}, {" 3.1 ", "3.1"}};
  for (const Case& c : versions) {
    EXPECT_EQ(CatalogModule::fromJson(with(goodModule(), "version", c.version)).version, c.text) << c.version.dump();
  }
  // A real size is cut, not rounded: 1.9 gives 1. Negative and zero sizes are taken as given, so a
  // parsed entry does not imply a positive size.
  EXPECT_EQ(CatalogModule::fromJson(with(goodModule(), "bytes", 1.9)).bytes, 1);
  EXPECT_EQ(CatalogModule::fromJson(with(goodModule(), "bytes", -5)).bytes, -5);
  EXPECT_EQ(CatalogModule::fromJson(with(goodModule(), "bytes", 0)).bytes, 0);
}

// The message of a bad module inside the list comes through unchanged, with nothing added about
// its position.
std::string catalogFailureOf(const json& catalog) {
  try {
    ModuleCatalogIndex::fromJson(catalog);
  } catch (const FormatException& error) {
    return error.message();
  }
  return "";
}

TEST(ModuleCatalogIndex, AcceptsOnlySchemaTwoAndAListOfObjects) {
  struct Case {
    json catalog;
    std::string message;
  };
  // The schema must be the integer 2. The JSON library compares 2.0 and 2 as equal, so the parser
  // has to look at the number's type as well. An absent schema is reported as `null`, and the text
  // `"2"` is reported without its quotes. In the last row a valid module precedes a bad one: a
  // single bad entry refuses the whole catalogue.
  const std::vector<Case> cases = {
      {json{{"modules", json::array()}}, "Unsupported module catalog schema: null"},
      {json{{"schema", 2.0}, {"modules", json::array()}}, "Unsupported module catalog schema: 2.0"},
      {json{{"schema", "2"}, {"modules", json::array()}}, "Unsupported module catalog schema: 2"},
      {json{{"schema", 3}, {"modules", json::array()}}, "Unsupported module catalog schema: 3"},
      {json{{"schema", 2}}, "modules must be a list"},
      {json{{"schema", 2}, {"modules", json::object()}}, "modules must be a list"},
      {json{{"schema", 2}, {"modules", json::array({goodModule(), "x"})}}, "Each module must be an object"},
      {json{{"schema", 2}, {"modules", json::array({goodModule(), without(goodModule(), "name")})}},
       "Missing or empty name"},
  };
  for (const Case& c : cases) EXPECT_EQ(catalogFailureOf(c.catalog), c.message) << c.catalog.dump();
  EXPECT_TRUE(ModuleCatalogIndex::fromJson(json{{"schema", 2}, {"modules", json::array()}}).modules.empty());
}

// Parsing does not merge equal ids; both entries stay in the list. find and byId must settle on
// the same one, the later, or two callers would see different data for one id.
TEST(ModuleCatalogIndex, KeepsDuplicatesAndFindsTheLaterOne) {
  json second = with(goodModule(), "name", "Second");
  const auto index = ModuleCatalogIndex::fromJson(json{{"schema", 2}, {"modules", json::array({goodModule(), second})}});
  ASSERT_EQ(index.modules.size(), 2u);
  EXPECT_EQ(index.find("bible:fr.abc")->name, "Second");
  EXPECT_EQ(index.byId().at("bible:fr.abc").name, "Second");
  EXPECT_EQ(index.find("bible:none"), nullptr);
}

}  // namespace
}  // namespace lumenar
