/*
 * Moves data folders made of real files and checks what is left at both ends. The usual path is to
 * seed a folder, record it with tree(), move it, then compare the trees, the returned result and
 * the pointer file. Some tests call moveDataFolderAndSwitch directly, because it takes the check
 * that runs between the copy and the switch as an argument, which lets a test act in the middle of
 * a move. The last group writes a marker by hand and passes it to finishInterruptedDataFolderMove,
 * so the marker, the named folder and the files on disk must describe the same moment.
 */
#include "features/settings/repositories/data_folder_relocation.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <map>
#include <string>
#include <vector>

#include "features/settings/repositories/data_root_errors.h"
#include "support/temp_folder.h"

namespace lumenar {
namespace {

namespace fs = std::filesystem;
using Kind = DataFolderEntry::Kind;

}  // namespace

// GoogleTest finds this printer by argument-dependent lookup, which does not look into an unnamed
// namespace. That is why the unnamed namespace is closed before it and opened again after it.
// Moved inside, it would no longer be picked up and a failed EXPECT_EQ would lose this readable
// form.
void PrintTo(const DataFolderApplyResult& r, std::ostream* os) {
  *os << "{ok " << r.ok << ", message '" << r.message.value_or("(none)") << "', oldFolderNotDeleted "
      << r.oldFolderNotDeleted << ", oldFolderPath '" << r.oldFolderPath.value_or("(none)") << "'}";
}

namespace {

// An installed program in app/ with its home in home/, so that the standard
// folder is home/.local/share/lumenar and holds the pointer file.
class RelocationTest : public ::testing::Test {
 protected:
  // Only the program folder is made here. The home folder is left out on purpose of the tests that
  // never seed it: for them, writing the pointer also has to create the folders above it.
  RelocationTest() { folder_.mkdir("app"); }

  // Answers HOME and reports every other name as unset, so the environment of the machine running
  // the tests cannot change a result. The lambda holds its own copy of the path and stays valid
  // after this call returns.
  EnvironmentLookup env() const {
    const std::string home = folder_.path("home");
    return [home](const std::string& name) -> std::optional<std::string> {
      if (name == "HOME") return home;
      return std::nullopt;
    };
  }
  std::string program() const { return folder_.path("app"); }
  std::string standard() const { return folder_.path("home/.local/share/lumenar"); }
  std::string pointer() const { return standard() + "/datapath.txt"; }
  // Derived from the pointer's path: it comes out as datapath-move.json in the same folder, the
  // name the last test of this file writes by hand.
  std::string marker() const { return dataFolderMoveMarkerFile(pointer()); }

  // A data folder with settings, a Bible, a tracker and a cache file.
  void seed(const std::string& relativeRoot) {
    // Several tests overwrite this text with another of the same length, such as "pt" or "fx" in
    // place of "fr". Both are 19 bytes, so only a comparison of contents can tell them apart. Keep
    // the lengths equal when changing it.
    folder_.write(relativeRoot + "/conf/settings.json", "{\"ui.locale\": \"fr\"}");
    folder_.write(relativeRoot + "/bibles/bible.en.kjv.ormax", "---\ntype: bible\n---\nIn the beginning");
    folder_.write(relativeRoot + "/trackers/tracker.0123456789.ormax", "---\ntype: data\n---\n");
    folder_.write(relativeRoot + "/cache/search-index/KJV.v8.json", "{}");
  }

  // Every entry under a folder, relative, with the files' contents.
  std::map<std::string, std::string> tree(const std::string& relativeRoot) const {
    std::map<std::string, std::string> out;
    const fs::path root = folder_ / relativeRoot;
    // A missing folder gives an empty map, just as an empty folder does. Where the difference
    // matters, a test has to ask for the folder itself as well.
    if (!fs::exists(root)) return out;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
      const std::string relative = it->path().lexically_relative(root).generic_string();
      // Links must be tested first, because is_directory() follows them: a link to a folder would
      // be recorded as a plain folder, and a broken link would fall through to the read. The
      // iterator does not descend into linked folders by default, so what lies behind a link stays
      // out of the map.
      if (it->is_symlink()) {
        out[relative] = "-> " + fs::read_symlink(it->path()).string();
      } else if (it->is_directory()) {
        out[relative] = "/";
      } else {
        out[relative] = folder_.read(relativeRoot + "/" + relative);
      }
    }
    return out;
  }

  TempFolder folder_;
};

TEST_F(RelocationTest, InstalledModeMovesTheStandardFolderAndKeepsOnlyThePointer) {
  const std::string source = "home/.local/share/lumenar";
  seed(source);
  // Only mnt is made, not mnt/x: a move creates the last folder of its target but refuses when the
  // parent is missing.
  folder_.mkdir("mnt");
  const auto before = tree(source);
  const DataFolderApplyResult result =
      applyCustomDataPath(folder_.path("mnt/x/"), standard(), true, program(), env());
  EXPECT_EQ(result, DataFolderApplyResult::success());
  EXPECT_EQ(tree("mnt/x"), before);
  // The old folder survives here because the pointer lives in it. The target was given as "mnt/x/"
  // and is stored without its last slash, followed by one line feed.
  EXPECT_EQ(tree(source), (std::map<std::string, std::string>{{"datapath.txt", folder_.path("mnt/x") + "\n"}}));
  EXPECT_EQ(readDataPathPointerLine(pointer()), folder_.path("mnt/x"));
}

TEST_F(RelocationTest, PortableModeStoresTheFolderRelativeToTheProgram) {
  // An entry of this name in the program folder is what switches portable mode on. The standard
  // folder then is LumenarData next to the program folder, and the pointer sits inside the program
  // folder.
  folder_.write("usb/Lumenar/portable", "");
  const std::string program = folder_.path("usb/Lumenar");
  seed("usb/LumenarData");
  const DataFolderApplyResult result =
      applyCustomDataPath(folder_.path("usb/Other"), folder_.path("usb/LumenarData"), true, program, env());
  EXPECT_EQ(result, DataFolderApplyResult::success());
  // Seen from usb/Lumenar, the folder usb/Other is "../Other". Stored this way, the line still
  // leads to the data when the drive is mounted under another path.
  EXPECT_EQ(folder_.read("usb/Lumenar/datapath.txt"), "../Other\n");
  EXPECT_EQ(resolveDataPathLine("../Other", true, program, env()), folder_.path("usb/Other"));
  EXPECT_EQ(folder_.read("usb/Other/conf/settings.json"), "{\"ui.locale\": \"fr\"}");
  // Back to the standard folder: the pointer goes and the data comes home.
  const DataFolderApplyResult back = applyStandardDataPath(folder_.path("usb/Other"), true, program, env());
  EXPECT_EQ(back, DataFolderApplyResult::success());
  EXPECT_FALSE(folder_.exists("usb/Lumenar/datapath.txt"));
  EXPECT_EQ(folder_.read("usb/LumenarData/bibles/bible.en.kjv.ormax"), "---\ntype: bible\n---\nIn the beginning");
  EXPECT_FALSE(folder_.exists("usb/Other")) << "the emptied folder is left behind";
}

// Its relative form "~/x" would have read as the home folder and moved the
// data there.
TEST_F(RelocationTest, AFolderNamedTildeInThePortableProgramFolderIsRefusedAsInsideIt) {
  folder_.write("usb/Lumenar/portable", "");
  const std::string program = folder_.path("usb/Lumenar");
  seed("usb/LumenarData");
  // With the home folder in place, home/x would have an existing parent. A line wrongly read as
  // the home folder could therefore really move the data, and the last expectation would catch it.
  folder_.mkdir("home");
  const auto before = tree("usb/LumenarData");
  const DataFolderApplyResult result =
      applyCustomDataPath(folder_.path("usb/Lumenar/~/x"), folder_.path("usb/LumenarData"), true, program, env());
  EXPECT_EQ(result, DataFolderApplyResult::refused("The data folder cannot be inside the Lumenar program folder."));
  EXPECT_EQ(tree("usb/LumenarData"), before);
  EXPECT_FALSE(folder_.exists("usb/Lumenar/datapath.txt"));
  EXPECT_FALSE(folder_.exists("home/x"));
}

TEST_F(RelocationTest, WithoutUserDataOnlyThePointerIsWritten) {
  // Two empty folders with Lumenar's names and a file of someone else's do not count as user data,
  // so nothing is copied and nothing is removed. The three entries counted below are bibles,
  // trackers and notes.txt.
  folder_.mkdir("data/bibles");
  folder_.mkdir("data/trackers");
  folder_.write("data/notes.txt", "mine");
  EXPECT_FALSE(dataFolderHasUserContent(folder_.path("data")));
  const DataFolderApplyResult result = applyCustomDataPath(folder_.path("new"), folder_.path("data"), true, program(), env());
  EXPECT_EQ(result, DataFolderApplyResult::success());
  EXPECT_TRUE(tree("new").empty());
  EXPECT_EQ(tree("data").size(), 3u);
  EXPECT_EQ(readDataPathPointerLine(pointer()), folder_.path("new"));
}

TEST_F(RelocationTest, UserContent) {
  EXPECT_FALSE(dataFolderHasUserContent(folder_.path("none")));
  // What counts is conf/settings.json itself, or a file under trackers or bibles, even an empty
  // one and even in a subfolder. Another file in conf does not count, as folder d shows.
  folder_.write("a/conf/settings.json", "{}");
  EXPECT_TRUE(dataFolderHasUserContent(folder_.path("a")));
  folder_.write("b/trackers/x", "");
  EXPECT_TRUE(dataFolderHasUserContent(folder_.path("b")));
  folder_.write("c/bibles/sub/x", "");
  EXPECT_TRUE(dataFolderHasUserContent(folder_.path("c")));
  folder_.write("d/conf/other.json", "{}");
  EXPECT_FALSE(dataFolderHasUserContent(folder_.path("d")));
}

TEST_F(RelocationTest, PointerFilesAtAnyDepthStayBehind) {
  seed("data");
  folder_.write("data/datapath.txt", "/elsewhere\n");
  folder_.write("data/bibles/datapath.txt", "/elsewhere\n");
  folder_.write("data/conf/old/datapath.txt", "/elsewhere\n");
  // Its name ends in the pointer's name but is not equal to it. It must be copied, which shows
  // that whole names are compared and not endings.
  folder_.write("data/conf/old/mydatapath.txt", "kept");
  const auto listing = listDataFolder(folder_.path("data"));
  // The leading slash limits this check to pointer files in subfolders. The one at the top is
  // listed, if at all, as plain "datapath.txt", and the copy below covers it.
  for (const DataFolderEntry& entry : listing) EXPECT_FALSE(entry.relativePath.ends_with("/datapath.txt"));
  copyDataFolderContents(folder_.path("data"), folder_.path("copy"));
  EXPECT_FALSE(folder_.exists("copy/datapath.txt"));
  EXPECT_FALSE(folder_.exists("copy/bibles/datapath.txt"));
  EXPECT_FALSE(folder_.exists("copy/conf/old/datapath.txt"));
  EXPECT_EQ(folder_.read("copy/conf/old/mydatapath.txt"), "kept");
}

TEST_F(RelocationTest, RefusalsChangeNothing) {
  seed("data");
  folder_.write("afile", "x");
  // A pointer that already exists makes an unwanted switch visible: each refusal has to leave this
  // line as it is.
  folder_.write("home/.local/share/lumenar/datapath.txt", "/before\n");
  struct Case {
    std::string target;
    std::string current;
    std::string message;
  };
  // The first two targets lie in the data folder, one missing and one existing. The third is the
  // temporary folder itself, which contains data. For "gone/away/x" two levels are missing, and
  // only the last one may be created. The parent of app/data exists, so there it is the program
  // folder that decides.
  const Case cases[] = {
      {folder_.path("data/inner"), folder_.path("data"), kTargetInsideDataFolder},
      {folder_.path("data/conf"), folder_.path("data"), kTargetInsideDataFolder},
      {folder_.path(""), folder_.path("data"), kDataFolderInsideTarget},
      {folder_.path("afile"), folder_.path("data"), "The path points to a file, not a folder."},
      {folder_.path("gone/away/x"), folder_.path("data"),
       "The parent folder does not exist (drive or cloud folder may be offline)."},
      {folder_.path("app/data"), folder_.path("data"), "The data folder cannot be inside the Lumenar program folder."},
  };
  const auto before = tree("data");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    const DataFolderApplyResult result = applyCustomDataPath(c.target, c.current, true, program(), env());
    EXPECT_EQ(result, DataFolderApplyResult::refused(c.message));
    // Compared after every case, so that a change is reported under the target that caused it and
    // not at the end of the loop.
    EXPECT_EQ(tree("data"), before);
    EXPECT_EQ(readDataPathPointerLine(pointer()), "/before");
  }
  // Refusals have to come before the target is created, otherwise an empty folder would remain.
  EXPECT_FALSE(folder_.exists("data/inner"));
  EXPECT_FALSE(folder_.exists("app/data"));
}

TEST_F(RelocationTest, NestingIsJudgedThroughLinksToo) {
  seed("data");
  fs::create_directory_symlink(folder_.path("data"), folder_.path("alias"));
  // The target alias/sub does not exist yet. Its existing part has to be resolved through the
  // link, which turns it into data/sub and so into a folder inside the current one.
  EXPECT_EQ(dataFolderNestingRefusal(folder_.path("data"), folder_.path("alias/sub")), kTargetInsideDataFolder);
  EXPECT_EQ(dataFolderNestingRefusal(folder_.path("alias/conf/.."), folder_.path("")), kDataFolderInsideTarget);
  // The path of database begins with the whole path of data, yet it is a sibling. Comparing plain
  // text without regard to the separator would refuse it.
  EXPECT_EQ(dataFolderNestingRefusal(folder_.path("data"), folder_.path("database")), std::nullopt);
  EXPECT_TRUE(isSameDataFolder(folder_.path("data"), folder_.path("alias")));
  EXPECT_TRUE(isSameDataFolder(folder_.path("data/"), folder_.path("data/conf/..")));
  // Moving onto the same folder through a link copies and deletes nothing.
  const auto before = tree("data");
  EXPECT_EQ(applyCustomDataPath(folder_.path("alias"), folder_.path("data"), true, program(), env()),
            DataFolderApplyResult::success());
  EXPECT_EQ(tree("data"), before);
}

// Lumenar reads its documents through links, so a link to a file travels
// as a copy of that file; a link to a folder, a broken one and one to a
// pipe give Lumenar nothing to read and stay out. No link is removed, nor
// what it leads to.
TEST_F(RelocationTest, LinkedFilesAreCopiedAsFilesAndNoLinkIsDeleted) {
  seed("data");
  folder_.write("outside/precious.ormax", "do not touch");
  fs::create_symlink(folder_.path("outside/precious.ormax"), folder_.path("data/bibles/linked.ormax"));
  fs::create_directory_symlink(folder_.path("outside"), folder_.path("data/cache/linked-folder"));
  fs::create_symlink(folder_.path("outside/gone.ormax"), folder_.path("data/bibles/broken.ormax"));
  // Opening a pipe for reading waits until something opens it for writing. A listing or copy that
  // took this link for a file could hang here instead of failing.
  ASSERT_EQ(::mkfifo(folder_.path("outside/pipe").c_str(), 0600), 0);
  fs::create_symlink(folder_.path("outside/pipe"), folder_.path("data/bibles/pipe.ormax"));
  const auto listing = listDataFolder(folder_.path("data"));
  std::map<std::string, DataFolderEntry> entries;
  for (const auto& entry : listing) entries[entry.relativePath] = entry;
  // The size is that of the file behind the link: "do not touch" is 12 bytes. Looking up a path
  // that was not listed adds a default entry to the map, so a missing one shows up as a mismatch
  // and not as a crash.
  EXPECT_EQ(entries["bibles/linked.ormax"], (DataFolderEntry{"bibles/linked.ormax", Kind::linkedFile, 12}));
  EXPECT_EQ(entries["cache/linked-folder"].kind, Kind::link);
  EXPECT_EQ(entries["bibles/broken.ormax"].kind, Kind::link);
  EXPECT_EQ(entries["bibles/pipe.ormax"].kind, Kind::link);
  EXPECT_EQ(entries["bibles"].kind, Kind::folder);
  // A link to a folder is listed as one entry, and the walk does not go through it.
  EXPECT_EQ(entries.count("cache/linked-folder/precious.ormax"), 0u);

  const DataFolderApplyResult result = applyCustomDataPath(folder_.path("new"), folder_.path("data"), true, program(), env());
  // The move succeeds, but links remain in Lumenar's own folders, so the result also names the old
  // folder as not deleted. Foreign files beside those folders do not cause this: a later test
  // keeps some and still gets plain success.
  EXPECT_EQ(result, (DataFolderApplyResult{true, std::nullopt, true, folder_.path("data")}));
  EXPECT_EQ(folder_.read("new/bibles/linked.ormax"), "do not touch");
  EXPECT_FALSE(fs::is_symlink(folder_.path("new/bibles/linked.ormax")));
  for (const char* left : {"new/cache/linked-folder", "new/bibles/broken.ormax", "new/bibles/pipe.ormax"}) {
    EXPECT_FALSE(folder_.exists(left)) << left;
  }
  // The folders conf and trackers are gone because nothing was left in them. The folders bibles
  // and cache stay because each still holds a link.
  EXPECT_EQ(tree("data"), (std::map<std::string, std::string>{
                              {"bibles", "/"},
                              {"bibles/broken.ormax", "-> " + folder_.path("outside/gone.ormax")},
                              {"bibles/linked.ormax", "-> " + folder_.path("outside/precious.ormax")},
                              {"bibles/pipe.ormax", "-> " + folder_.path("outside/pipe")},
                              {"cache", "/"},
                              {"cache/linked-folder", "-> " + folder_.path("outside")}}));
  EXPECT_EQ(folder_.read("outside/precious.ormax"), "do not touch");
  EXPECT_EQ(folder_.read("new/bibles/bible.en.kjv.ormax"), "---\ntype: bible\n---\nIn the beginning");
}

// The copy of a linked settings file is checked against the file it leads
// to, like any other file: a copy that does not hold it refuses the move.
TEST_F(RelocationTest, ALinkedFileIsVerifiedAgainstWhatItLeadsTo) {
  folder_.write("dotfiles/lumenar.json", "{\"ui.locale\": \"fr\"}");
  fs::create_directories(folder_.path("data/conf"));
  fs::create_symlink(folder_.path("dotfiles/lumenar.json"), folder_.path("data/conf/settings.json"));
  folder_.write("home/.local/share/lumenar/datapath.txt", "/before\n");
  // Runs after the copy and before the switch. It takes the copied settings away and then lets the
  // real verification judge, with the listing it was handed. If linked files were skipped there,
  // the loss would pass unnoticed.
  const DataFolderCopyCheck losingTheSettings = [this](const std::string& source, const std::string& target,
                                                       const std::vector<DataFolderEntry>& listing) {
    fs::remove(folder_.path("new/conf/settings.json"));
    return verifyDataFolderCopy(source, target, listing);
  };
  EXPECT_EQ(moveDataFolderAndSwitch(folder_.path("data"), folder_.path("new"), true, marker(), [] {}, losingTheSettings),
            DataFolderApplyResult::refused("The data copy could not be verified."));
  EXPECT_EQ(readDataPathPointerLine(pointer()), "/before");

  // The refused move deleted nothing, so the same source, link included, can be copied again here.
  // The check is then called on its own to see which path and reason it gives.
  const auto listing = listDataFolder(folder_.path("data"));
  copyDataFolderContents(folder_.path("data"), folder_.path("copy"), listing);
  EXPECT_EQ(verifyDataFolderCopy(folder_.path("data"), folder_.path("copy"), listing), DataFolderVerification{});
  // The changed copy has the same length as the original, so the reason must be the contents and
  // not the size.
  folder_.write("copy/conf/settings.json", "{\"ui.locale\": \"pt\"}");
  EXPECT_EQ(verifyDataFolderCopy(folder_.path("data"), folder_.path("copy"), listing),
            (DataFolderVerification{false, "conf/settings.json", "contents differ"}));
}

TEST_F(RelocationTest, OnlyWhatLumenarOwnsIsRemoved) {
  seed("data");
  folder_.write("data/my notes.txt", "mine");
  folder_.write("data/photos/a.jpg", "jpg");
  const DataFolderApplyResult result = applyCustomDataPath(folder_.path("new"), folder_.path("data"), true, program(), env());
  EXPECT_EQ(result, DataFolderApplyResult::success());
  // Everything was copied, but only Lumenar's own entries were removed. Foreign files therefore
  // exist twice afterwards, once in each folder.
  EXPECT_EQ(tree("data"), (std::map<std::string, std::string>{
                              {"my notes.txt", "mine"}, {"photos", "/"}, {"photos/a.jpg", "jpg"}}));
  EXPECT_EQ(folder_.read("new/my notes.txt"), "mine");
}

TEST_F(RelocationTest, VerificationComparesEveryFile) {
  seed("data");
  const auto listing = listDataFolder(folder_.path("data"));
  copyDataFolderContents(folder_.path("data"), folder_.path("copy"), listing);
  EXPECT_EQ(verifyDataFolderCopy(folder_.path("data"), folder_.path("copy"), listing), DataFolderVerification{});

  // One letter differs in case. The size is unchanged, so only reading both files reveals it.
  folder_.write("copy/bibles/bible.en.kjv.ormax", "---\ntype: bible\n---\nIn the Beginning");  // same size
  EXPECT_EQ(verifyDataFolderCopy(folder_.path("data"), folder_.path("copy"), listing),
            (DataFolderVerification{false, "bibles/bible.en.kjv.ormax", "contents differ"}));
  folder_.write("copy/bibles/bible.en.kjv.ormax", "short");
  EXPECT_EQ(verifyDataFolderCopy(folder_.path("data"), folder_.path("copy"), listing).reason, "sizes differ");
  fs::remove(folder_.path("copy/trackers/tracker.0123456789.ormax"));
  // The Bible is put back first. Verification reports a single path, and a Bible that still
  // differed could be the one named instead of the missing tracker.
  folder_.write("copy/bibles/bible.en.kjv.ormax", "---\ntype: bible\n---\nIn the beginning");
  EXPECT_EQ(verifyDataFolderCopy(folder_.path("data"), folder_.path("copy"), listing),
            (DataFolderVerification{false, "trackers/tracker.0123456789.ormax", "missing from the copy"}));
  // Without a listing the function works from the source folder itself, and the result converts to
  // a bool that is false when the copy does not match.
  EXPECT_FALSE(verifyDataFolderCopy(folder_.path("data"), folder_.path("copy")));

  // This is the well-known SHA-256 digest of "abc". It ties the hash to an outside value and not
  // merely to itself.
  EXPECT_EQ(fileSha256Hex(folder_.write("abc", "abc")),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST_F(RelocationTest, AFailedVerificationDeletesNothingAndKeepsThePointer) {
  seed("data");
  folder_.write("home/.local/share/lumenar/datapath.txt", "/before\n");
  const auto before = tree("data");
  // A disk that corrupts what it is given: one byte differs once copied.
  const DataFolderCopyCheck corrupting = [this](const std::string& source, const std::string& target,
                                                const std::vector<DataFolderEntry>& listing) {
    // Replaces "fr" by "fx" in the finished copy, which keeps the size at 19 bytes, then hands
    // over to the real verification.
    folder_.write("new/conf/settings.json", "{\"ui.locale\": \"fx\"}");
    return verifyDataFolderCopy(source, target, listing);
  };
  bool switched = false;
  // The order under test is copy, check, switch, remove. When the check fails, neither of the last
  // two steps may happen, hence the flag set by the switch callback and the comparison of the old
  // tree.
  const DataFolderApplyResult result = moveDataFolderAndSwitch(folder_.path("data"), folder_.path("new"), true, marker(),
                                                               [&] { switched = true; }, corrupting);
  EXPECT_EQ(result, DataFolderApplyResult::refused("The data copy could not be verified."));
  EXPECT_FALSE(switched);
  EXPECT_EQ(tree("data"), before);
  EXPECT_EQ(readDataPathPointerLine(pointer()), "/before");
}

TEST_F(RelocationTest, ACopyErrorPassesThroughAndChangesNothing) {
  seed("data");
  folder_.write("home/.local/share/lumenar/datapath.txt", "/before\n");
  // A folder stands where a file must go.
  folder_.mkdir("new/conf/settings.json/inner");
  const auto before = tree("data");
  EXPECT_THROW(applyCustomDataPath(folder_.path("new"), folder_.path("data"), true, program(), env()),
               fs::filesystem_error);
  EXPECT_EQ(tree("data"), before);
  EXPECT_EQ(readDataPathPointerLine(pointer()), "/before");
}

TEST_F(RelocationTest, StandardFolderBackAndForth) {
  // Returning to the standard folder from the standard folder: the pointer
  // goes, nothing is deleted.
  seed("home/.local/share/lumenar");
  folder_.write("home/.local/share/lumenar/datapath.txt", "/gone\n");
  // The current folder already is the target, so only the pointer is removed. Copying and then
  // clearing the old folder would wipe the data here.
  EXPECT_EQ(applyStandardDataPath(standard(), true, program(), env()), DataFolderApplyResult::success());
  EXPECT_FALSE(folder_.exists("home/.local/share/lumenar/datapath.txt"));
  EXPECT_TRUE(folder_.exists("home/.local/share/lumenar/conf/settings.json"));

  // From a custom folder: the standard folder takes the data, the custom
  // folder keeps nothing of Lumenar's.
  seed("custom");
  // Gives the custom folder settings that differ from those already in the standard folder. The
  // expectation below then shows that the moved file replaces the one that was there.
  folder_.write("custom/conf/settings.json", "{\"custom\": true}");
  EXPECT_EQ(applyStandardDataPath(folder_.path("custom"), true, program(), env()), DataFolderApplyResult::success());
  EXPECT_EQ(folder_.read("home/.local/share/lumenar/conf/settings.json"), "{\"custom\": true}");
  EXPECT_FALSE(folder_.exists("custom")) << "the emptied custom folder is left behind";
  // Without HOME in installed mode the standard folder cannot be named.
  const EnvironmentLookup noHome = [](const std::string&) { return std::optional<std::string>(); };
  EXPECT_THROW(applyStandardDataPath(folder_.path("custom"), true, program(), noHome), DesktopDataRootException);
}

TEST_F(RelocationTest, DeletingAMissingFolderSucceeds) {
  EXPECT_TRUE(tryDeleteDataFolder(folder_.path("missing")));
  seed("data");
  EXPECT_TRUE(tryDeleteDataFolder(folder_.path("data")));
  // This holds whether the folder itself was removed or only emptied, since tree() does not tell
  // the two apart.
  EXPECT_TRUE(tree("data").empty());
}

// The folder a move leaves goes once nothing is left in it; anything that
// is not Lumenar's keeps it, and so does a link standing for it.
TEST_F(RelocationTest, TheOldFolderGoesOnlyWhenNothingElseIsInIt) {
  seed("kept");
  folder_.write("kept/my notes.txt", "mine");
  folder_.write("home/.local/share/lumenar/datapath.txt", folder_.path("kept") + "\n");
  EXPECT_EQ(applyStandardDataPath(folder_.path("kept"), true, program(), env()), DataFolderApplyResult::success());
  EXPECT_EQ(tree("kept"), (std::map<std::string, std::string>{{"my notes.txt", "mine"}}));

  seed("real");
  fs::create_directory_symlink(folder_.path("real"), folder_.path("alias"));
  EXPECT_EQ(applyCustomDataPath(folder_.path("elsewhere"), folder_.path("alias"), true, program(), env()),
            DataFolderApplyResult::success());
  EXPECT_TRUE(fs::is_symlink(folder_.path("alias")));
  // An empty tree could also mean a missing folder, so the folder behind the link is checked
  // first. The move empties it but removes neither the folder nor the link.
  EXPECT_TRUE(fs::is_directory(folder_.path("real")));
  EXPECT_TRUE(tree("real").empty());
}

// The marker names both folders and what the copy creates while the copy
// runs, and is gone once the move has ended, whichever way.
TEST_F(RelocationTest, TheMarkerStandsOnlyWhileTheMoveRuns) {
  seed("data");
  // The target already has the folders bibles and conf and a settings file. Of the nine entries
  // seeded in data, these three must be missing from the list of created ones, which leaves six.
  folder_.write("new/bibles/mine.ormax", "already there");
  folder_.write("new/conf/settings.json", "{}");
  std::optional<DataFolderMoveMarker> during;
  // The check is called while the marker still stands, so it can read the marker in the middle of
  // the move and then verify as usual.
  const DataFolderCopyCheck peek = [&](const std::string& source, const std::string& target,
                                       const std::vector<DataFolderEntry>& listing) {
    during = readDataFolderMoveMarker(marker());
    return verifyDataFolderCopy(source, target, listing);
  };
  EXPECT_EQ(moveDataFolderAndSwitch(folder_.path("data"), folder_.path("new"), true, marker(), [] {}, peek),
            DataFolderApplyResult::success());
  ASSERT_TRUE(during.has_value());
  EXPECT_EQ(during->source, folder_.path("data"));
  EXPECT_EQ(during->target, folder_.path("new"));
  std::vector<std::string> created = during->created;
  // Sorted so that the test does not depend on the order in which the copy creates its entries.
  std::sort(created.begin(), created.end());
  // Neither the folders that were there nor the settings file it replaced.
  EXPECT_EQ(created, (std::vector<std::string>{"bibles/bible.en.kjv.ormax", "cache", "cache/search-index",
                                                "cache/search-index/KJV.v8.json", "trackers",
                                                "trackers/tracker.0123456789.ormax"}));
  EXPECT_FALSE(fs::exists(marker()));

  // The successful move above emptied the folder. It is filled again for the two other endings: a
  // refusal by the check and an exception from the copy.
  seed("data");
  const DataFolderCopyCheck refusing = [](const std::string&, const std::string&, const std::vector<DataFolderEntry>&) {
    return DataFolderVerification{false, "conf/settings.json", "contents differ"};
  };
  EXPECT_FALSE(moveDataFolderAndSwitch(folder_.path("data"), folder_.path("other"), true, marker(), [] {}, refusing).ok);
  EXPECT_FALSE(fs::exists(marker()));
  folder_.mkdir("blocked/conf/settings.json/inner");
  EXPECT_THROW(moveDataFolderAndSwitch(folder_.path("data"), folder_.path("blocked"), true, marker(), [] {}),
               fs::filesystem_error);
  EXPECT_FALSE(fs::exists(marker()));
  // Neither a marker nor a pointer file travels with the data.
  folder_.write("data/datapath-move.json", "{}");
  for (const DataFolderEntry& entry : listDataFolder(folder_.path("data"))) {
    EXPECT_NE(entry.relativePath, "datapath-move.json");
  }
}

// What a start finds of a move killed in its middle, without killing one:
// the marker as the move wrote it and the folders as the kill left them.
class InterruptedMoveTest : public RelocationTest {
 protected:
  // The snapshot is taken before a test changes anything, so it stands for the old folder as it
  // was when the move began.
  InterruptedMoveTest() {
    seed("data");
    before_ = tree("data");
  }
  // The copy got as far as the settings and the Bible.
  void copyPartly() {
    folder_.write("new/photos/cat.jpg", "the person's own");
    folder_.write("new/bibles/mine.ormax", "already there");
    // The list holds what the copy was going to create, not what it reached: the tracker and cache
    // never arrive, so removal has to cope with entries that do not exist. The folder bibles is
    // not listed because it was there before, with a file of its own.
    writeDataFolderMoveMarker(marker(), {folder_.path("data"), folder_.path("new"),
                                         {"conf", "conf/settings.json", "bibles/bible.en.kjv.ormax", "trackers",
                                          "trackers/tracker.0123456789.ormax", "cache"}});
    folder_.write("new/conf/settings.json", folder_.read("data/conf/settings.json"));
    // The Bible breaks off in its header, as a file does when the copy is killed while writing it.
    folder_.write("new/bibles/bible.en.kjv.ormax", "---\ntype: bi");
    folder_.mkdir("new/trackers");
  }
  // The first argument is the folder the pointer names, the second the one this session runs on.
  // They differ when the named folder cannot be used. The pointer tells whether the switch took
  // place: the third field of the result is true when it names the target, and the fourth is true
  // when something was left in place.
  std::optional<InterruptedDataFolderMove> nextStart(const std::optional<std::string>& named,
                                                     const std::string& root) {
    return finishInterruptedDataFolderMove(marker(), named, root);
  }
  std::map<std::string, std::string> before_;
};

TEST_F(InterruptedMoveTest, APartialCopyIsRemovedAndWhatWasThereStays) {
  copyPartly();
  EXPECT_EQ(nextStart(folder_.path("data"), folder_.path("data")),
            (InterruptedDataFolderMove{folder_.path("data"), folder_.path("new"), false, false}));
  // The folder bibles stays because it was not on the list, while conf and trackers were created
  // by the copy and go with their files.
  EXPECT_EQ(tree("new"), (std::map<std::string, std::string>{{"bibles", "/"},
                                                             {"bibles/mine.ormax", "already there"},
                                                             {"photos", "/"},
                                                             {"photos/cat.jpg", "the person's own"}}));
  EXPECT_EQ(tree("data"), before_);
  EXPECT_FALSE(fs::exists(marker()));
  EXPECT_EQ(nextStart(folder_.path("data"), folder_.path("data")), std::nullopt) << "told once";
}

TEST_F(InterruptedMoveTest, APartialCopyInTheFolderThisSessionFellBackToIsRemovedToo) {
  // The move back to the standard folder was killed, and the custom folder
  // is offline at the next start: the session runs on the standard folder.
  seed("home/.local/share/lumenar");
  // The target is the very folder in use. Removal is still possible because only listed entries
  // go, and here that is the Bible alone; the settings were not listed and must survive.
  writeDataFolderMoveMarker(marker(), {folder_.path("data"), standard(), {"bibles/bible.en.kjv.ormax"}});
  EXPECT_EQ(nextStart(folder_.path("data"), standard()),
            (InterruptedDataFolderMove{folder_.path("data"), standard(), false, false}));
  EXPECT_FALSE(folder_.exists("home/.local/share/lumenar/bibles/bible.en.kjv.ormax"));
  EXPECT_TRUE(folder_.exists("home/.local/share/lumenar/conf/settings.json")) << "not made by the copy";
}

TEST_F(InterruptedMoveTest, AfterTheSwitchTheOldDataGoesWhereItsCopyIsIdentical) {
  copyPartly();
  // The copy was whole and checked, the pointer written, and the removal of
  // the old data cut short after the tracker.
  folder_.write("new/bibles/bible.en.kjv.ormax", folder_.read("data/bibles/bible.en.kjv.ormax"));
  folder_.write("new/trackers/tracker.0123456789.ormax", folder_.read("data/trackers/tracker.0123456789.ormax"));
  folder_.write("new/cache/search-index/KJV.v8.json", "{}");
  fs::remove(folder_.path("data/trackers/tracker.0123456789.ormax"));
  const auto copied = tree("new");
  // The pointer names the target, so the old folder is now the one to clear. The tracker already
  // missing from it does not hold this up.
  EXPECT_EQ(nextStart(folder_.path("new"), folder_.path("new")),
            (InterruptedDataFolderMove{folder_.path("data"), folder_.path("new"), true, false}));
  EXPECT_FALSE(folder_.exists("data"));
  EXPECT_EQ(tree("new"), copied);

  // A file whose copy differs stays, and the person is told.
  seed("data");
  folder_.write("data/conf/settings.json", "{\"ui.locale\": \"pt\"}");
  writeDataFolderMoveMarker(marker(), {folder_.path("data"), folder_.path("new"), {}});
  EXPECT_EQ(nextStart(folder_.path("new"), folder_.path("new")),
            (InterruptedDataFolderMove{folder_.path("data"), folder_.path("new"), true, true}));
  // The Bible, tracker and cache file have identical copies and are gone. The differing settings
  // keep their folder conf, and with it the old folder.
  EXPECT_EQ(tree("data"), (std::map<std::string, std::string>{{"conf", "/"},
                                                              {"conf/settings.json", "{\"ui.locale\": \"pt\"}"}}));
}

TEST_F(InterruptedMoveTest, NothingIsRemovedFromTheFolderInUseNorWhereTheTargetCannotBeSeen) {
  copyPartly();
  // The pointer names the new folder, but this session runs on the old one.
  const auto copied = tree("new");
  // The switch was made, so the old folder would be cleared, but the session is running on it.
  // Both folders stay untouched and the fourth field reports that something remains.
  EXPECT_EQ(nextStart(folder_.path("new"), folder_.path("data")),
            (InterruptedDataFolderMove{folder_.path("data"), folder_.path("new"), true, true}));
  EXPECT_EQ(tree("data"), before_);
  EXPECT_EQ(tree("new"), copied);

  // A target on a drive that is not there now.
  writeDataFolderMoveMarker(marker(), {folder_.path("data"), folder_.path("usb/offline/data"), {"conf"}});
  // The partial copy cannot be reached, so it is reported as left. The marker goes all the same,
  // and a later start does not try again.
  EXPECT_EQ(nextStart(folder_.path("data"), folder_.path("data")),
            (InterruptedDataFolderMove{folder_.path("data"), folder_.path("usb/offline/data"), false, true}));
  EXPECT_FALSE(fs::exists(marker()));

  // A marker that is no marker, or cut short while it was written.
  for (const char* text : {"", "{\"source\": \"/x\"", "[]", "{\"source\": \"\", \"target\": \"/t\", \"created\": []}"}) {
    SCOPED_TRACE(text);
    folder_.write("home/.local/share/lumenar/datapath-move.json", text);
    EXPECT_EQ(nextStart(folder_.path("data"), folder_.path("data")), std::nullopt);
    EXPECT_FALSE(fs::exists(marker()));
  }
  EXPECT_EQ(tree("data"), before_);
}

}  // namespace
}  // namespace lumenar
