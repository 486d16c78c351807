/*
 * Tests how start-up settles on its data folder, makes the layout in it, clears leftovers of
 * killed writes and copies factory content, using real files in a temporary folder. A Scene
 * arranges disk and environment first, then runs the resolution, and the test compares the
 * returned root or the exception with what now stands on disk. The portable marker has to be set
 * before a pointer is written, since it changes where the pointer file and the standard folder
 * lie. FactoryScene adds a content folder inside the program folder and helpers that look into the
 * installed data folder.
 */
#include "features/settings/repositories/desktop_data_root.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <vector>

#include "core/modules/module_temp_files.h"
#include "core/ormax/temporary_files.h"
#include "support/finished_process.h"
#include "support/temp_folder.h"

namespace lumenar {
namespace {

namespace fs = std::filesystem;

// A program folder dist/lumenar and a home folder in a fresh temporary folder,
// with the environment that the resolution sees.
class Scene {
 public:
  Scene() : program(tmp.mkdir("dist/lumenar")), home(tmp.mkdir("home")) { vars["HOME"] = home; }

  // The lookup holds its own copy of vars, so a later change to vars needs a new call. An absent
  // name gives nullopt, while a name set to "" gives an empty string; the tests use both forms of
  // a missing HOME.
  EnvironmentLookup env() const {
    return [vars = vars](const std::string& name) -> std::optional<std::string> {
      auto it = vars.find(name);
      if (it == vars.end()) return std::nullopt;
      return it->second;
    };
  }
  // An empty marker file is enough for portable mode. The flag goes with it, because standard()
  // and pointerFile() choose their paths by the flag and not by looking at the disk. Call this
  // before point(), or the pointer lands in the installed folder.
  void makePortable() {
    tmp.write("dist/lumenar/portable", "");
    portable = true;
  }
  // Uses the member home and not vars["HOME"], so the expected path stays valid after a test
  // erases or empties the variable.
  std::string standard() const { return portable ? tmp.path("dist/LumenarData") : home + "/.local/share/lumenar"; }
  // In portable mode the pointer lies in the program folder, outside LumenarData. In installed
  // mode it lies in the standard folder itself, even when it names another folder.
  std::string pointerFile() const { return (portable ? program : standard()) + "/datapath.txt"; }
  // In installed mode this creates the standard folder as a side effect, so a test that has called
  // it can't take that folder's existence as a result of the resolution. The content is written
  // byte for byte, with no line end added.
  void point(const std::string& content) const {
    fs::create_directories(fs::path(pointerFile()).parent_path());
    std::ofstream(pointerFile(), std::ios::binary) << content;
  }
  std::string pointerContent() const {
    std::ifstream in(pointerFile(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  LumenarDataPathResolution resolve(bool forceStandard = false) const {
    return resolveLumenarDataPath(forceStandard, program, env());
  }
  // Turns the exception into a value, so that a test can check its three parts. Another kind of
  // exception isn't caught here and fails the test.
  std::optional<DesktopDataPathUnavailableException> unavailable() const {
    try {
      resolve();
    } catch (const DesktopDataPathUnavailableException& error) {
      return error;
    }
    return std::nullopt;
  }
  // The text for success differs from the real messages, so a resolution that unexpectedly works
  // shows up in the failed comparison.
  std::string rootFailure() const {
    try {
      resolve();
    } catch (const DesktopDataRootException& error) {
      return error.message();
    }
    return "(no failure)";
  }

  // Declared before program and home, whose initialisers call tmp.mkdir: members are built in the
  // order of declaration, not in that of the initialiser list.
  TempFolder tmp;
  std::string program;
  std::string home;
  std::map<std::string, std::string> vars;
  bool portable = false;
};

// symlink_status doesn't follow links, so a link to a folder doesn't count as a folder.
bool isFolder(const std::string& path) { return fs::is_directory(fs::symlink_status(path)); }

// Every path below the folder, sorted.
std::vector<std::string> everythingIn(const TempFolder& folder) {
  std::vector<std::string> paths;
  for (const auto& entry : fs::recursive_directory_iterator(folder.path())) paths.push_back(entry.path().string());
  // Directory iteration has no fixed order; without the sort, two snapshots of the same tree could
  // differ.
  std::sort(paths.begin(), paths.end());
  return paths;
}

TEST(DataRootTest, InstalledModeUsesTheFolderUnderHomeAndMakesTheLayout) {
  Scene s;
  LumenarDataPathResolution result = s.resolve();
  EXPECT_EQ(result.path.root, s.home + "/.local/share/lumenar");
  EXPECT_FALSE(result.usedSessionFallback);
  EXPECT_EQ(result.unavailablePointerLine, std::nullopt);
  for (const std::string& folder :
       {result.path.bibles(), result.path.conf(), result.path.trackers(), result.path.searchIndexDir()}) {
    EXPECT_TRUE(isFolder(folder)) << folder;
  }
  // This also compares the flags and the pointer line, not just the root.
  EXPECT_EQ(s.resolve(), result) << "a second start finds everything in place";
}

TEST(DataRootTest, InstalledModeWithoutHomeCannotStart) {
  Scene s;
  // The pointer is written while the paths are still known, yet it doesn't help: without HOME the
  // installed mode can't tell where the pointer file is. USERPROFILE is no substitute here, unlike
  // for a portable "~/" pointer.
  s.point("/somewhere");
  s.vars["USERPROFILE"] = s.home;
  s.vars.erase("HOME");
  EXPECT_EQ(s.rootFailure(), "HOME is not set.");
  s.vars["HOME"] = "";
  EXPECT_EQ(s.rootFailure(), "HOME is not set.");
}

TEST(DataRootTest, PortableModeUsesLumenarDataBesideTheProgramFolder) {
  Scene s;
  s.makePortable();
  // With no variables at all, the portable standard folder can still be found from the program
  // folder alone.
  s.vars.clear();
  EXPECT_EQ(s.resolve().path.root, s.tmp.path("dist/LumenarData"));
  EXPECT_TRUE(isFolder(s.tmp.path("dist/LumenarData/cache/search-index")));
}

TEST(DataRootTest, AStandardFolderThatCannotBeMadeEndsStartUp) {
  Scene installed;
  // A regular file named .local makes it impossible to create share/lumenar below it. The
  // installed message names the full folder that failed, while the portable one below tells the
  // user what to create.
  installed.tmp.write("home/.local", "a file in the way");
  EXPECT_EQ(installed.rootFailure(),
            "Lumenar could not create the data folder: " + installed.home + "/.local/share/lumenar");

  Scene portable;
  portable.makePortable();
  portable.tmp.write("dist/LumenarData", "a file in the way");
  EXPECT_EQ(portable.rootFailure(),
            "Portable mode requires a LumenarData folder next to the Lumenar program folder. Create LumenarData "
            "beside Lumenar (or beside Lumenar.app on macOS) and try again.");
}

TEST(DataRootTest, AnInstalledPointerNamesAnAbsoluteFolder) {
  Scene s;
  // Only the last folder of a pointer's path may be missing, so data has to exist before data/x
  // can be created.
  s.tmp.mkdir("data");
  // The first line that isn't blank counts, with the spaces around it and the trailing slash
  // removed: here "  .../data/x/  " becomes ".../data/x". The line after it plays no part.
  s.point("\n   \n  " + s.tmp.path("data/x/") + "  \n/ignored\n");
  LumenarDataPathResolution result = s.resolve();
  EXPECT_EQ(result.path.root, s.tmp.path("data/x"));
  EXPECT_TRUE(isFolder(s.tmp.path("data/x/bibles"))) << "a missing folder whose parent exists is created";
  EXPECT_FALSE(result.usedSessionFallback);
  // Checks for bibles and not for the standard folder, which point() has already created for the
  // pointer file.
  EXPECT_FALSE(isFolder(s.standard() + "/bibles")) << "the standard folder gets no layout";
}

TEST(DataRootTest, APointerUnderHomeIsNotNormalised) {
  Scene s;
  // Docs has to exist, since the system walks through it to resolve "Docs/..". The root keeps the
  // text "Docs/../Data", but the layout appears in home/Data.
  s.tmp.mkdir("home/Docs");
  s.point("~/Docs/../Data\n");
  EXPECT_EQ(s.resolve().path.root, s.home + "/Docs/../Data");
  EXPECT_TRUE(isFolder(s.home + "/Data/conf"));
}

TEST(DataRootTest, PortablePointersResolveAgainstTheProgramFolderOrUserProfile) {
  Scene s;
  s.makePortable();
  // Taken from dist/lumenar, "../Data" gives dist/Data. Unlike the "~/" form, this path is
  // normalised.
  s.point("../Data");
  EXPECT_EQ(s.resolve().path.root, s.tmp.path("dist/Data"));

  // With HOME gone, "~/" falls back to USERPROFILE in portable mode.
  s.vars.erase("HOME");
  s.vars["USERPROFILE"] = s.tmp.mkdir("profile");
  s.point("~/Lumenar");
  EXPECT_EQ(s.resolve().path.root, s.tmp.path("profile") + "/Lumenar");

  // The program folder itself is allowed as the root, whereas a folder below it, such as sub/data
  // in the next test, is refused.
  s.point(".");
  EXPECT_EQ(s.resolve().path.root, s.program) << "the program folder itself is accepted";
}

TEST(DataRootTest, UnusablePointersGiveTheLineTheResolvedPathAndTheReason) {
  struct Case {
    bool portable;
    std::function<void(Scene&)> arrange;
    std::string line;
    std::string resolvedPath;  // under the scene's folder; the line itself when empty
    std::string reason;
  };
  // "~user/x" gives this reason too: only "~/" stands for the home folder, so other text after the
  // tilde makes it an ordinary relative path.
  const std::string kRelative = "Relative paths are only supported in portable (USB) mode.";
  // The portable lines start from dist/lumenar, so "../../file" is file at the top of the
  // temporary folder. Where the failure comes before a path can be worked out, the resolved path
  // is the line itself. The dangling link passes the checks on file and parent, as its own parent
  // exists, and fails only when the folder is to be made.
  const Case cases[] = {
      {false, nullptr, "Data", "", kRelative},
      {false, nullptr, "~user/x", "", kRelative},
      {true, [](Scene& s) { s.vars["HOME"] = ""; }, "~/x", "", "Home directory is not set."},
      {true, nullptr, "sub/data", "dist/lumenar/sub/data",
       "The data folder cannot be inside the Lumenar program folder."},
      {true, [](Scene& s) { s.tmp.write("file", "x"); }, "../../file", "file",
       "The path points to a file, not a folder."},
      {true, nullptr, "../../offline/Data", "offline/Data",
       "The parent folder does not exist (drive or cloud folder may be offline)."},
      {true, [](Scene& s) { fs::create_symlink("nowhere", s.tmp.path("dangling")); }, "../../dangling", "dangling",
       "Lumenar could not create or open that folder."},
  };
  for (const Case& c : cases) {
    // A new scene for each case keeps one case's marker, links and pointer from changing the next.
    // The marker comes before point(), which needs it to find the pointer file.
    Scene s;
    if (c.portable) s.makePortable();
    if (c.arrange) c.arrange(s);
    s.point(c.line + "\n");
    auto error = s.unavailable();
    // ASSERT ends the test here, because the lines below read the optional.
    ASSERT_TRUE(error.has_value()) << c.line;
    EXPECT_EQ(error->pointerLine(), c.line);
    EXPECT_EQ(error->resolvedPath(), c.resolvedPath.empty() ? c.line : s.tmp.path(c.resolvedPath)) << c.line;
    EXPECT_EQ(error->reason(), c.reason) << c.line;
    EXPECT_EQ(s.pointerContent(), c.line + "\n") << "the pointer file stays as it was";
  }
}

TEST(DataRootTest, ALinkCannotLeadTheDataIntoTheProgramFolder) {
  Scene s;
  s.tmp.mkdir("dist/lumenar/data");
  // The pointer's text lies outside the program folder, but the link leads to dist/lumenar/data.
  // The check has to follow links, since comparing the path texts would let this through. The
  // scene is in installed mode, so the rule isn't limited to portable mode.
  fs::create_symlink(s.program + "/data", s.tmp.path("outside"));
  s.point(s.tmp.path("outside"));
  auto error = s.unavailable();
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->reason(), "The data folder cannot be inside the Lumenar program folder.");
}

TEST(DataRootTest, ForceStandardTakesTheStandardFolderForThisSession) {
  Scene s;
  // Without the force flag this relative line would throw in installed mode. With it, the line is
  // reported without its line end and the file keeps it, so the next normal start tries the
  // pointer again.
  s.point("relative/not/allowed\n");
  LumenarDataPathResolution result = s.resolve(/*forceStandard=*/true);
  EXPECT_EQ(result.path.root, s.standard());
  EXPECT_TRUE(result.usedSessionFallback);
  EXPECT_EQ(result.unavailablePointerLine, "relative/not/allowed");
  EXPECT_EQ(s.pointerContent(), "relative/not/allowed\n");
}

TEST(DataRootTest, ForceStandardWithoutAPointerIsNoFallback) {
  Scene s;
  LumenarDataPathResolution result = s.resolve(/*forceStandard=*/true);
  EXPECT_EQ(result.path.root, s.standard());
  // The flag tells that a pointer was passed over, not merely that the standard folder was forced.
  EXPECT_FALSE(result.usedSessionFallback);
  EXPECT_EQ(result.unavailablePointerLine, std::nullopt);
}

// Writes killed in an earlier run left temporary files in every folder that
// Lumenar writes in, the pointer's folder included; the start removes them
// and nothing else.
TEST(DataRootTest, TheStartRemovesTheTemporaryFilesOfKilledWrites) {
  Scene s;
  s.tmp.mkdir("data");
  s.point(s.tmp.path("data") + "\n");
  // Temporary names carry the id of the process that writes them. An id whose process has ended
  // marks a leftover, while the test's own id, used further down, stands for a write still under
  // way.
  const pid_t child = finishedProcessId();
  const auto leftover = [&](const std::string& name) { return temporarySiblingName(name, child, 0); };
  const std::vector<std::string> left = {
      s.tmp.write("data/" + leftover("notes.txt"), "x"),
      s.tmp.write("data/bibles/" + leftover("bible.en.kjv.ormax"), "x"),
      s.tmp.write("data/conf/" + leftover("settings.json"), "x"),
      s.tmp.write("data/trackers/" + leftover("tracker.0123456789.ormax"), "x"),
      s.tmp.write("data/cache/" + leftover("app-icon-spring.png"), "x"),
      s.tmp.write("data/cache/search-index/" + leftover("KJV.v8.json"), "x"),
      s.tmp.write("home/.local/share/lumenar/" + leftover("datapath.txt"), "x"),
      // Installs of a program ended in their middle.
      s.tmp.write("data/cache/module-download-1734000000000000-a1B2c3.gz", "x"),
      s.tmp.write("data/cache/module-install-1734000000000000-a1B2c3.ormax", "x"),
  };
  // Has the prefix and suffix of a download leftover listed above, so the clean-up can't go by
  // those two alone.
  const auto installing = createModuleTempFile(s.tmp.path("data/cache"), "module-download-", 1, ".gz", 0600);
  const std::string running = s.tmp.write("data/conf/" + temporarySiblingName("settings.json", ::getpid(), 0), "x");
  // Holds the same ended process id and the number 0, but isn't built by temporarySiblingName.
  // Matching loosely on ".tmp-" or on the id would delete a user's file.
  const std::string mine = s.tmp.write("data/conf/settings.json.tmp-" + std::to_string(child) + "-0", "{}");

  s.resolve();
  for (const std::string& path : left) EXPECT_FALSE(fs::exists(path)) << path;
  EXPECT_TRUE(fs::exists(running)) << "a write of a running process is left alone";
  EXPECT_TRUE(fs::exists(installing->path())) << "an install that runs keeps its files";
  EXPECT_TRUE(fs::exists(mine)) << "a name of another form is left alone";
}

TEST(DataRootTest, ResolveDesktopDataRootStopsBeforeTheLayout) {
  Scene s;
  // The root folder itself is made at this stage; bibles and the rest of the layout come only with
  // resolveLumenarDataPath.
  EXPECT_EQ(resolveDesktopDataRoot(false, s.program, s.env()), (DesktopDataRootResolution{s.standard(), false, {}}));
  EXPECT_TRUE(isFolder(s.standard()));
  EXPECT_FALSE(isFolder(s.standard() + "/bibles"));
}

TEST(DataRootTest, PointerInfoTellsWhatStartUpFound) {
  Scene s;
  EXPECT_EQ(loadDataFolderPointerInfo(s.program, s.env()),
            (DataFolderPointerInfo{s.standard(), s.program, false, std::nullopt}));
  EXPECT_FALSE(fs::exists(s.standard())) << "nothing is created";

  s.makePortable();
  s.point("\n  ../Data  \n");
  // The pointer line comes back trimmed but otherwise as written, "../Data" and not dist/Data. The
  // first field stays the standard folder even though a pointer is set.
  EXPECT_EQ(loadDataFolderPointerInfo(s.program, s.env()),
            (DataFolderPointerInfo{s.tmp.path("dist/LumenarData"), s.program, true, "../Data"}));
}

// Factory content in dist/lumenar/content, data root in the standard folder.
TEST(DataRootTest, TheGuessBeforeStartUpNamesTheFolderTheStartUpWillUseAndCreatesNothing) {
  struct Case {
    const char* name;
    std::function<void(Scene&)> arrange;
    // Relative to the temporary folder; empty for no guess.
    std::string guessed;
  };
  // An empty file is enough for an edition: the guess goes by the name in bibles, not by the
  // content.
  const auto editionsIn = [](Scene& s, const std::string& root) { s.tmp.write(root + "/bibles/bible.en.x.ormax", ""); };
  const std::vector<Case> cases = {
      {"a first start", [](Scene&) {}, ""},
      {"the standard folder with an edition", [&](Scene& s) { editionsIn(s, "home/.local/share/lumenar"); },
       "home/.local/share/lumenar"},
      {"the standard folder without one", [](Scene& s) { s.tmp.write("home/.local/share/lumenar/bibles/a.txt", ""); },
       ""},
      {"a pointer to a folder with an edition",
       [&](Scene& s) {
         // Both folders hold an edition, so only respect for the pointer gives data/x.
         editionsIn(s, "data/x");
         editionsIn(s, "home/.local/share/lumenar");
         s.point(s.tmp.path("data/x") + "\n");
       },
       "data/x"},
      {"a pointer that cannot be used",
       [&](Scene& s) {
         // The standard folder would qualify, but a start-up with this pointer fails, so a guess
         // of that folder would be wrong.
         editionsIn(s, "home/.local/share/lumenar");
         s.point("relative/data\n");
       },
       ""},
      {"portable mode", [&](Scene& s) {
         s.makePortable();
         editionsIn(s, "dist/LumenarData");
       },
       "dist/LumenarData"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s;
    c.arrange(s);
    const std::vector<std::string> before = everythingIn(s.tmp);
    const std::optional<std::string> guess = existingDesktopDataRootWithEditions(s.program, s.env());
    // Has to come before resolve() below, which creates the layout and would change the listing.
    EXPECT_EQ(everythingIn(s.tmp), before) << "nothing is created";
    if (c.guessed.empty()) {
      EXPECT_EQ(guess, std::nullopt);
      continue;
    }
    EXPECT_EQ(guess, s.tmp.path(c.guessed));
    EXPECT_EQ(guess, s.resolve().path.root) << "the start-up takes the same folder";
  }
}

// The helpers that read and write live files are tied to the installed standard folder. They don't
// follow portable mode or a pointer.
class FactoryScene : public Scene {
 public:
  void shipAll() const {
    for (std::string_view relative : kFactoryContentFiles) ship(std::string(relative));
  }
  // Each file's content names its own relative path, so a copy placed under the wrong name is
  // noticed.
  void ship(const std::string& relative) const { tmp.write("dist/lumenar/content/" + relative, "factory " + relative); }
  std::string live(const std::string& relative) const { return tmp.read("home/.local/share/lumenar/" + relative); }
  bool hasLive(const std::string& relative) const { return tmp.exists("home/.local/share/lumenar/" + relative); }
  void userFile(const std::string& relative, const std::string& content) const {
    tmp.write("home/.local/share/lumenar/" + relative, content);
  }
  std::vector<std::string> liveNames(const std::string& folder) const {
    return tmp.list("home/.local/share/lumenar/" + folder);
  }
};

TEST(FactoryContentTest, AFirstStartCopiesEveryFactoryDocument) {
  FactoryScene s;
  s.shipAll();
  s.resolve();
  for (std::string_view relative : kFactoryContentFiles) {
    EXPECT_EQ(s.live(std::string(relative)), "factory " + std::string(relative));
  }
  // The exact list shows both that the seven files arrived and that the copying left nothing else
  // behind.
  EXPECT_EQ(s.liveNames("bibles"),
            (std::vector<std::string>{"bible-books.en.ormax", "bible-books.fr.ormax", "bible-books.pt.ormax",
                                      "bible-notes.en.web.ormax", "bible.en.kjv.ormax", "bible.en.web.ormax",
                                      "bible.fr.lsg.ormax"}))
      << "no temporary file is left";
  EXPECT_EQ(s.liveNames("conf"), (std::vector<std::string>{"db.copyprofile.ormax", "db.typographicprofile.ormax"}));
}

TEST(FactoryContentTest, OnlyARegularLowerCaseOrmaxFileInBiblesSuppressesTheCopy) {
  FactoryScene s;
  s.shipAll();
  // Three near misses that must not count as the user's own content: an upper-case extension, a
  // folder with a fitting name, and a link, even though it leads to a regular file.
  s.userFile("bibles/mine.ORMAX", "user");
  s.userFile("bibles/folder.ormax/inside", "user");
  s.userFile("elsewhere.ormax", "user");
  fs::create_directories(s.standard() + "/bibles");
  fs::create_symlink("../elsewhere.ormax", s.standard() + "/bibles/linked.ormax");
  s.resolve();
  EXPECT_EQ(s.live("bibles/bible.en.kjv.ormax"), "factory bibles/bible.en.kjv.ormax");

  FactoryScene t;
  t.shipAll();
  // The name needs no "bible." prefix; one regular file ending in ".ormax" stops the whole copy,
  // conf included.
  t.userFile("bibles/mine.ormax", "user");
  t.resolve();
  EXPECT_EQ(t.liveNames("bibles"), std::vector<std::string>{"mine.ormax"});
  EXPECT_EQ(t.liveNames("conf"), std::vector<std::string>{}) << "the profile files are not copied either";
}

TEST(FactoryContentTest, WhatAlreadyStandsInTheDataRootIsNeverReplaced) {
  FactoryScene s;
  s.shipAll();
  // A file in conf doesn't stop the copy, as only bibles is looked at for that. It is then kept
  // file by file.
  s.userFile("conf/db.copyprofile.ormax", "the user's profiles");
  s.userFile("bibles/bible.en.kjv.ormax/", "");
  fs::remove(s.standard() + "/bibles/bible.en.kjv.ormax");
  fs::create_directories(s.standard() + "/bibles/bible.en.kjv.ormax");  // a folder in the way is skipped
  s.resolve();
  EXPECT_EQ(s.live("conf/db.copyprofile.ormax"), "the user's profiles");
  EXPECT_TRUE(isFolder(s.standard() + "/bibles/bible.en.kjv.ormax"));
  EXPECT_EQ(s.live("bibles/bible.en.web.ormax"), "factory bibles/bible.en.web.ormax");
}

TEST(FactoryContentTest, MissingFactoryFilesAreSkippedSilently) {
  FactoryScene s;
  s.ship("bibles/bible-books.fr.ormax");
  s.tmp.mkdir("dist/lumenar/content/conf/db.copyprofile.ormax");  // a folder is no source
  s.resolve();
  EXPECT_EQ(s.liveNames("bibles"), std::vector<std::string>{"bible-books.fr.ormax"});
  EXPECT_EQ(s.liveNames("conf"), std::vector<std::string>{});

  FactoryScene none;
  EXPECT_NO_THROW(none.resolve()) << "no content folder at all";
  EXPECT_EQ(none.liveNames("bibles"), std::vector<std::string>{});
}

TEST(FactoryContentTest, AnEmptiedBiblesFolderIsSeededAgain) {
  FactoryScene s;
  s.shipAll();
  s.resolve();
  // liveNames returns a finished list, so deleting the files doesn't disturb the loop.
  for (const std::string& name : s.liveNames("bibles")) fs::remove(s.standard() + "/bibles/" + name);
  s.userFile("conf/db.copyprofile.ormax", "edited");
  // The copy depends on what bibles holds now, not on whether an earlier start has already copied.
  // The edited profile file survives because existing files are skipped.
  s.resolve();
  EXPECT_EQ(s.liveNames("bibles").size(), 7u);
  EXPECT_EQ(s.live("conf/db.copyprofile.ormax"), "edited");
}

}  // namespace
}  // namespace lumenar
