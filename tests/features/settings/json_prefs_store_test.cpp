/*
 * Tests a settings store that keeps typed values in one JSON object and writes the file anew at
 * each change. A test puts content on disk, opens the store, calls getters or setters, and then
 * compares the file's exact text and the folder's listing. The listings matter as much as the
 * values: they reveal temporary files left behind and unreadable files set aside under a dated
 * name. The fixture opens with a fixed time, which makes those names predictable.
 */
#include "features/settings/repositories/json_prefs_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>

#include "support/temp_folder.h"

namespace lumenar {
namespace {

namespace fs = std::filesystem;
using std::chrono::sys_days;
using namespace std::chrono_literals;

// 2025-01-31 14:25:01 UTC
const auto kOpenTime = sys_days{std::chrono::year{2025} / 1 / 31} + 14h + 25min + 1s;

class JsonPrefsStoreTest : public ::testing::Test {
 protected:
  std::string settings() const { return folder_.path("conf/settings.json"); }
  // Replaces the whole file before opening, so repeated calls in one test act like several starts
  // with different content. If the content can't be read, the store has already moved the file
  // aside when this returns.
  std::shared_ptr<JsonPrefsStore> openWith(const std::string& content) {
    folder_.write("conf/settings.json", content);
    return JsonPrefsStore::open(settings(), kOpenTime);
  }

  TempFolder folder_;
};

TEST_F(JsonPrefsStoreTest, WritesTwoSpaceJsonInInsertionOrderWithKindsVisible) {
  auto store = JsonPrefsStore::open(settings());
  // Checked before the first setter, as that is what creates the folder.
  EXPECT_FALSE(folder_.exists("conf")) << "opening creates nothing";

  EXPECT_TRUE(store->setString("ui.locale", "fr"));
  store->setDouble("window.width", 1200);
  // 0xFF1F7A56 is 4280253014, above the signed 32-bit limit of 2147483647, so it would turn
  // negative if it were stored in 32 bits.
  store->setInt("theme.customSeed", 0xFF1F7A56);
  store->setBool("search.defaultIgnoreCase", true);
  store->setDouble("window.x", -0.5);
  store->setDouble("theme.customSeedHue", 1.7e12);
  store->setInt("appUpdate.lastCheckSuccessMs", -3);
  store->setString("bibles.usageDismissed", "[\"en.kjv\"]\n\u00e9");
  store->setString("ui.locale", "en");  // keeps its place

  // A real number keeps a decimal point even when whole, 1200.0, and large ones are written
  // without an exponent. That is how the kind survives in the text. The accented letter stays as
  // UTF-8, while quotes and the line break are escaped.
  EXPECT_EQ(folder_.read("conf/settings.json"),
            "{\n"
            "  \"ui.locale\": \"en\",\n"
            "  \"window.width\": 1200.0,\n"
            "  \"theme.customSeed\": 4280253014,\n"
            "  \"search.defaultIgnoreCase\": true,\n"
            "  \"window.x\": -0.5,\n"
            "  \"theme.customSeedHue\": 1700000000000.0,\n"
            "  \"appUpdate.lastCheckSuccessMs\": -3,\n"
            "  \"bibles.usageDismissed\": \"[\\\"en.kjv\\\"]\\n\u00e9\"\n"
            "}");
}

TEST_F(JsonPrefsStoreTest, ReloadKeepsEveryValueAndItsKind) {
  {
    auto store = JsonPrefsStore::open(settings());
    store->setDouble("window.width", 100);
    store->setInt("window.count", 100);
    store->setDouble("window.y", 0.1);
    store->setBool("window.maximized", false);
    store->setString("ui.locale", "pt_BR");
  }
  auto reopened = JsonPrefsStore::open(settings());
  EXPECT_EQ(reopened->getDouble("window.width"), 100.0);
  EXPECT_EQ(reopened->getString("window.width"), std::nullopt);
  EXPECT_EQ(reopened->getInt("window.count"), 100);
  EXPECT_EQ(reopened->getDouble("window.y"), 0.1);
  EXPECT_EQ(reopened->getBool("window.maximized"), false);
  EXPECT_EQ(reopened->getString("ui.locale"), "pt_BR");
  // This is what proves the kinds: getDouble also accepts integers, so a 100.0 that came back as
  // 100 would pass above but be encoded differently here.
  EXPECT_EQ(reopened->encode(), folder_.read("conf/settings.json"));
}

TEST_F(JsonPrefsStoreTest, LoadedKeysKeepTheirOrderAndNewKeysFollowInOrderOfWriting) {
  // The steps give b, a, c, then b, a, c, z; a changes in its place, y goes last, and removing b
  // leaves a, c, z, y. Sorted keys would put y before z.
  auto store = openWith(R"({"b": 1, "a": 2, "c": 3})");
  store->setInt("z", 9);
  store->setInt("a", 20);
  store->setInt("y", 8);
  store->remove("b");
  EXPECT_EQ(folder_.read("conf/settings.json"), "{\n  \"a\": 20,\n  \"c\": 3,\n  \"z\": 9,\n  \"y\": 8\n}");
}

TEST_F(JsonPrefsStoreTest, UnknownKeysAndForeignValuesAreWrittenBackAsTheyWere) {
  auto store = openWith(R"({"future.list": [1, 2.5, "x", {"deep": null}], "future.none": null,
                            "future.empty": {}, "ui.locale": "fr"})");
  // Any setter rewrites the whole file, so values that no getter can return have to be carried
  // along or they would be lost at this call. Empty objects stay on one line as {}.
  store->setBool("reader.showVerseNumbers", false);
  EXPECT_EQ(folder_.read("conf/settings.json"),
            "{\n"
            "  \"future.list\": [\n"
            "    1,\n"
            "    2.5,\n"
            "    \"x\",\n"
            "    {\n"
            "      \"deep\": null\n"
            "    }\n"
            "  ],\n"
            "  \"future.none\": null,\n"
            "  \"future.empty\": {},\n"
            "  \"ui.locale\": \"fr\",\n"
            "  \"reader.showVerseNumbers\": false\n"
            "}");
}

TEST_F(JsonPrefsStoreTest, TypedGettersGiveNoneForAnotherKind) {
  auto store = openWith(R"({"s": "true", "b": true, "i": 7, "r": 2.5, "n": null, "l": [1], "o": {"a": 1}})");
  // A stored null gives nullopt just like a missing key. The text "true" isn't turned into a
  // boolean either, as the next loop shows.
  for (const char* key : {"b", "i", "r", "n", "l", "o", "missing"}) {
    EXPECT_EQ(store->getString(key), std::nullopt) << key;
  }
  for (const char* key : {"s", "i", "r", "n", "l", "o", "missing"}) {
    EXPECT_EQ(store->getBool(key), std::nullopt) << key;
  }
  // i and r are left out here because the two number kinds convert into each other.
  for (const char* key : {"s", "b", "n", "l", "o", "missing"}) {
    EXPECT_EQ(store->getInt(key), std::nullopt) << key;
    EXPECT_EQ(store->getDouble(key), std::nullopt) << key;
  }
  EXPECT_EQ(store->getString("s"), "true");
  EXPECT_EQ(store->getBool("b"), true);
}

TEST_F(JsonPrefsStoreTest, NumbersConvertBetweenIntegerAndReal) {
  auto store = openWith(R"({"width": 1200, "ms": 1.7e12, "half": 2.5, "minusHalf": -2.5, "below": 2.49,
                            "huge": 1e300, "unsigned": 18446744073709551615, "negative": -12})");
  EXPECT_EQ(store->getDouble("width"), 1200.0);
  EXPECT_EQ(store->getInt("ms"), 1700000000000);
  // Halves round away from zero, 2.5 to 3 and -2.5 to -3, while 2.49 goes down to 2. Cutting off
  // the fraction would give 2 and -2.
  EXPECT_EQ(store->getInt("half"), 3);
  EXPECT_EQ(store->getInt("minusHalf"), -3);
  EXPECT_EQ(store->getInt("below"), 2);
  // A number beyond the signed 64-bit range gives nullopt and is not clamped. 18446744073709551615
  // is 2^64 - 1, above the limit of 2^63 - 1, but it can still be read as a double, rounded to the
  // nearest one.
  EXPECT_EQ(store->getInt("huge"), std::nullopt);
  EXPECT_EQ(store->getInt("unsigned"), std::nullopt);
  EXPECT_EQ(store->getDouble("unsigned"), 18446744073709551615.0);
  EXPECT_EQ(store->getInt("negative"), -12);
  EXPECT_EQ(store->getDouble("negative"), -12.0);
}

TEST_F(JsonPrefsStoreTest, RemoveOfAnAbsentKeyStillWritesTheFile) {
  auto store = JsonPrefsStore::open(settings());
  EXPECT_TRUE(store->remove("never.set"));
  EXPECT_EQ(folder_.read("conf/settings.json"), "{}");
}

TEST_F(JsonPrefsStoreTest, AnUndecodableFileIsKeptAsideAndTheStoreStartsEmpty) {
  // The closing brace is missing. The store doesn't rescue the entries that could still be read;
  // it starts empty and keeps the bytes unchanged under the other name.
  const std::string broken = "{\n  \"ui.locale\": \"fr\",\n  \"theme.preset\": \"ink\"\n";  // cut short
  auto store = openWith(broken);
  EXPECT_EQ(store->getString("ui.locale"), std::nullopt);
  // The old name is free right after opening: the file was moved, not copied, and a new one
  // appears only with the first write.
  EXPECT_EQ(folder_.list("conf"), std::vector<std::string>{"settings.json.broken-20250131T142501Z"});
  EXPECT_EQ(folder_.read("conf/settings.json.broken-20250131T142501Z"), broken);

  store->setString("ui.locale", "en");
  EXPECT_EQ(folder_.read("conf/settings.json"), "{\n  \"ui.locale\": \"en\"\n}");
  EXPECT_EQ(folder_.read("conf/settings.json.broken-20250131T142501Z"), broken);
}

// The start reads the settings ahead before the store is opened: a peek
// reads the values and leaves the file as it is, a broken one included.
TEST_F(JsonPrefsStoreTest, APeekReadsTheValuesAndLeavesEvenABrokenFileInPlace) {
  // Used only to put the file in place; the returned store is dropped.
  openWith(R"({"ui.locale": "fr"})");
  EXPECT_EQ(JsonPrefsStore::peek(settings())->getString("ui.locale"), "fr");

  const std::string broken = "{\n  \"ui.locale\": \"fr\",\n";  // cut short
  folder_.write("conf/settings.json", broken);
  // The same content given to open() would be moved aside. A peek gives an empty store instead, so
  // the later open still finds the broken file and can keep it.
  EXPECT_EQ(JsonPrefsStore::peek(settings())->getString("ui.locale"), std::nullopt);
  EXPECT_EQ(folder_.list("conf"), std::vector<std::string>{"settings.json"});
  EXPECT_EQ(folder_.read("conf/settings.json"), broken);

  EXPECT_EQ(JsonPrefsStore::peek(folder_.path("conf/absent.json"))->getString("ui.locale"), std::nullopt);
  EXPECT_EQ(folder_.list("conf"), std::vector<std::string>{"settings.json"});
}

TEST_F(JsonPrefsStoreTest, AnOlderKeptFileIsNeverReplaced) {
  // All three opens use the same fixed time and so want the same name. The later ones get -2 and
  // -3, because a plain rename would replace the first kept file. The third is valid JSON, but its
  // top level isn't an object.
  openWith("first broken");
  openWith("second broken");
  openWith("[\"third\", \"not an object\"]");
  EXPECT_EQ(folder_.list("conf"), (std::vector<std::string>{"settings.json.broken-20250131T142501Z",
                                                            "settings.json.broken-20250131T142501Z-2",
                                                            "settings.json.broken-20250131T142501Z-3"}));
  EXPECT_EQ(folder_.read("conf/settings.json.broken-20250131T142501Z"), "first broken");
  EXPECT_EQ(folder_.read("conf/settings.json.broken-20250131T142501Z-2"), "second broken");
}

TEST_F(JsonPrefsStoreTest, ForeignJsonAndUnreadableTextAreKeptAside) {
  // The first four are valid JSON without an object at the top. Then come a byte that isn't UTF-8,
  // a number far beyond the range of a double, and 100000 nested arrays, which must not exhaust
  // the stack.
  for (const std::string& content : {std::string("[1, 2]"), std::string("42"), std::string("\"text\""),
                                    std::string("null"), std::string("{\"a\": \"\xff\"}"),
                                    std::string("{\"window.width\": 2222E2000000000}"),
                                    std::string(100000, '[') + std::string(100000, ']')}) {
    // A folder of its own for each content, since the fixed time would otherwise add -2, -3 and so
    // on to the names.
    TempFolder folder;
    folder.write("settings.json", content);
    auto store = JsonPrefsStore::open(folder.path("settings.json"), kOpenTime);
    EXPECT_EQ(folder.list(), std::vector<std::string>{"settings.json.broken-20250131T142501Z"})
        << content.substr(0, 20);
    store->setBool("k", true);
    EXPECT_EQ(folder.read("settings.json"), "{\n  \"k\": true\n}");
  }
}

TEST_F(JsonPrefsStoreTest, AnEmptyFileHoldsNothingToKeep) {
  // Blank text can't be parsed as JSON, but there is nothing in it to save, so it isn't moved
  // aside.
  auto store = openWith(" \n");
  EXPECT_EQ(folder_.list("conf"), std::vector<std::string>{"settings.json"});
  store->setBool("k", false);
  EXPECT_EQ(folder_.list("conf"), std::vector<std::string>{"settings.json"});
}

TEST_F(JsonPrefsStoreTest, WritesLeaveNoTemporaryFileAndCreateMissingFolders) {
  auto store = JsonPrefsStore::open(folder_.path("a/b/conf/settings.json"));
  // Several writes in a row would pile up temporary files if even one were left behind.
  for (int i = 0; i < 5; ++i) store->setInt("count", i);
  EXPECT_EQ(folder_.list("a/b/conf"), std::vector<std::string>{"settings.json"});
}

TEST_F(JsonPrefsStoreTest, AFailedWriteThrowsAndKeepsTheValueInMemory) {
  // A file named conf keeps the folder from being created. Opening still works, and only the write
  // reports the failure.
  folder_.write("conf", "a file where the folder should be");
  auto store = JsonPrefsStore::open(settings());
  EXPECT_THROW(store->setBool("window.maximized", true), fs::filesystem_error);
  // The value is set in memory before the file is written, so the running program goes on with it
  // although the caller gets the exception.
  EXPECT_EQ(store->getBool("window.maximized"), true);
}

TEST_F(JsonPrefsStoreTest, AFailedRenameLeavesNoTemporaryFile) {
  // The folder isn't empty, so a rename can't replace it. The write therefore fails at its last
  // step, when the temporary file already exists and has to be removed before the exception
  // leaves.
  folder_.write("conf/settings.json/occupied", "x");  // a folder in the file's place
  auto store = JsonPrefsStore::open(settings());
  EXPECT_THROW(store->setString("ui.locale", "fr"), fs::filesystem_error);
  EXPECT_EQ(folder_.list("conf"), std::vector<std::string>{"settings.json"});
  EXPECT_EQ(store->getString("ui.locale"), "fr");
}

TEST_F(JsonPrefsStoreTest, AWriteKeepsPermissionsAndALinkedFile) {
  folder_.write("dotfiles/settings.json", "{}");
  folder_.mkdir("conf");
  fs::create_symlink("../dotfiles/settings.json", settings());
  ::chmod(folder_.path("dotfiles/settings.json").c_str(), 0600);

  // The write has to go to the link's target: a rename onto conf/settings.json would put a plain
  // file in place of the link. The new file must also take over mode 0600, which it wouldn't get
  // by default.
  auto store = JsonPrefsStore::open(settings());
  store->setInt("n", 1);
  EXPECT_TRUE(fs::is_symlink(settings()));
  EXPECT_EQ(folder_.read("dotfiles/settings.json"), "{\n  \"n\": 1\n}");
  EXPECT_EQ(fs::status(folder_.path("dotfiles/settings.json")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  // The temporary file would be next to the target and not next to the link, so this folder is the
  // one to look at.
  EXPECT_EQ(folder_.list("dotfiles"), std::vector<std::string>{"settings.json"});
}

TEST_F(JsonPrefsStoreTest, ANumberJsonCannotHoldIsRefusedBeforeAnythingChanges) {
  auto store = openWith("{\"window.x\": 1.0}");
  // JSON has no form for NaN or infinity. The refusal comes before the value in memory changes,
  // unlike a failed write, which keeps the new value.
  for (double bad : {std::nan(""), std::numeric_limits<double>::infinity()}) {
    EXPECT_THROW(store->setDouble("window.x", bad), std::invalid_argument);
  }
  EXPECT_EQ(store->getDouble("window.x"), 1.0);
  // Still in its one-line form, which shows that no write took place, as a write would have
  // indented it.
  EXPECT_EQ(folder_.read("conf/settings.json"), "{\"window.x\": 1.0}");
}

TEST_F(JsonPrefsStoreTest, TextThatIsNotUtf8DoesNotBlockLaterWrites) {
  auto store = JsonPrefsStore::open(settings());
  // The byte ff is never valid in UTF-8 and is written as the replacement character U+FFFD, ef bf
  // bd. As each write encodes all the values, an error here would also block the unrelated setBool
  // that follows.
  store->setString("bad", "a\xff");
  store->setBool("next", true);
  EXPECT_EQ(folder_.read("conf/settings.json"), "{\n  \"bad\": \"a\xef\xbf\xbd\",\n  \"next\": true\n}");
}

}  // namespace
}  // namespace lumenar
