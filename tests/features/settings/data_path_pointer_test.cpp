/*
 * Follows the line that names a custom data folder from the pointer file to an absolute path and
 * back to its stored form, and checks how such a folder is opened. Resolving and formatting are
 * tested with made-up paths like /opt/lumenar, because they work on the text and the given
 * environment. Tests that turn on links, file kinds or folder creation use a temporary folder
 * instead. Portable and installed mode run through everything: they decide whether relative lines
 * are allowed, where the standard folder is and where the pointer file stands.
 */
#include "features/settings/repositories/data_path_pointer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "core/ormax/ormax_errors.h"
#include "features/settings/repositories/data_root_errors.h"
#include "support/temp_folder.h"

namespace lumenar {
namespace {

namespace fs = std::filesystem;

// A variable that is set but empty comes back as an empty string, one that is absent as nullopt.
// The tests for a missing home rely on this difference.
EnvironmentLookup environment(std::map<std::string, std::string> vars) {
  return [vars = std::move(vars)](const std::string& name) -> std::optional<std::string> {
    auto it = vars.find(name);
    if (it == vars.end()) return std::nullopt;
    return it->second;
  };
}

TEST(ReadDataPathPointerLineTest, TakesTheFirstLineThatIsNotBlankTrimmed) {
  struct Case {
    std::string content;
    std::optional<std::string> line;
  };
  // In the first case two blank lines are skipped, the third is trimmed to "/data/x/" with its
  // last slash kept, and "later" is ignored. A lone carriage return also ends a line, so
  // "\r\r/b\r/c" gives "/b". Content with nothing but blanks counts as no line at all.
  const Case cases[] = {
      {"\n  \n\t /data/x/  \nlater\n", "/data/x/"},
      {"\r\n \r\n/a b\r\n/c", "/a b"},
      {"\r\r/b\r/c", "/b"},
      {"\xEF\xBB\xBF/bom\n", "/bom"},
      {"\xC2\xA0\xE3\x80\x80/wide\xE2\x80\x83\n", "/wide"},
      {"/caf\xC3\xA9", "/caf\xC3\xA9"},
      {"", std::nullopt},
      {" \n\t\r\n \r", std::nullopt},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    EXPECT_EQ(readDataPathPointerLine(folder.write("datapath.txt", c.content)), c.line) << c.content;
  }
}

TEST(ReadDataPathPointerLineTest, MissingOrNonRegularFilesHoldNoPointer) {
  TempFolder folder;
  EXPECT_EQ(readDataPathPointerLine(folder.path("datapath.txt")), std::nullopt);
  // A folder with the pointer's name is treated like a missing file and raises no error.
  folder.mkdir("datapath.txt");
  EXPECT_EQ(readDataPathPointerLine(folder.path("datapath.txt")), std::nullopt);
}

TEST(ReadDataPathPointerLineTest, TextThatIsNotUtf8OrHoldsNulIsAnError) {
  TempFolder folder;
  // The byte C3 announces a two-byte character, but "(" cannot be its second byte, so the text is
  // not valid UTF-8.
  const std::string file = folder.write("datapath.txt", "/data/\xC3(\n");
  try {
    readDataPathPointerLine(file);
    FAIL() << "expected FormatException";
  } catch (const FormatException& error) {
    EXPECT_EQ(error.message(), "The data folder pointer file is not UTF-8 text: " + file);
  }
  // The length is given because a string built from the bare literal would end at the NUL. The
  // nine bytes are "/data", the NUL, "/x" and the line feed.
  folder.write("datapath.txt", std::string("/data\0/x\n", 9));
  try {
    readDataPathPointerLine(file);
    FAIL() << "expected FormatException";
  } catch (const FormatException& error) {
    EXPECT_EQ(error.message(), "The data folder pointer file holds a NUL character: " + file);
  }
}

TEST(WriteDataPathPointerTest, WritesTheTrimmedPathAndOneLineFeed) {
  TempFolder folder;
  // The folder "standard" does not exist yet, so writing the pointer has to create it.
  const std::string file = folder.path("standard/datapath.txt");
  writeDataPathPointer(file, "  /media/usb/Data \n");
  EXPECT_EQ(folder.read("standard/datapath.txt"), "/media/usb/Data\n");
  EXPECT_EQ(readDataPathPointerLine(file), "/media/usb/Data");
  deleteDataPathPointer(file);
  EXPECT_FALSE(folder.exists("standard/datapath.txt"));
  EXPECT_NO_THROW(deleteDataPathPointer(file));
}

TEST(ResolveDataPathLineTest, ExpandsHomeAndResolvesRelativeLinesByMode) {
  struct Case {
    const char* line;
    bool portable;
    std::map<std::string, std::string> env;
    std::string expected;
  };
  const std::map<std::string, std::string> home{{"HOME", "/home/u"}};
  // A lone "~" returns the home value exactly as set, even with its last slash. After "~/" the
  // rest is joined with a single slash, so "~//etc" stays below home and does not become /etc, and
  // ".." is kept. Relative and absolute lines are normalised instead: "/a//b/./c/../" becomes
  // "/a/b". "~user" is an ordinary folder name.
  const Case cases[] = {
      {"~", false, home, "/home/u"},
      {"~", false, {{"HOME", "/home/u/"}}, "/home/u/"},
      {"~/Docs/../Data", false, home, "/home/u/Docs/../Data"},
      {"~/x", false, {{"HOME", "/home/u/"}}, "/home/u/x"},
      {"~//etc", false, home, "/home/u/etc"},
      {"~/", false, home, "/home/u"},
      {"~/x", true, {{"USERPROFILE", "/win/u"}}, "/win/u/x"},
      {"  ~/x  ", false, home, "/home/u/x"},
      {"Data", true, home, "/opt/lumenar/Data"},
      {"./Data/", true, home, "/opt/lumenar/Data"},
      {"../Data", true, home, "/opt/Data"},
      {"~user/x", true, home, "/opt/lumenar/~user/x"},
      {"/a//b/./c/../", false, home, "/a/b"},
      {"/", true, home, "/"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(resolveDataPathLine(c.line, c.portable, "/opt/lumenar", environment(c.env)), c.expected) << c.line;
  }
}

TEST(ResolveDataPathLineTest, RefusesWhatCannotBeResolved) {
  struct Case {
    const char* line;
    bool portable;
    std::map<std::string, std::string> env;
    const char* message;
  };
  const char* kNoHome = "Home directory is not set.";
  const char* kRelative = "Relative paths are only supported in portable (USB) mode.";
  // USERPROFILE stands in only when HOME is absent. In the first case HOME is set but empty, and
  // the lookup ends there. The last two lines are relative, which installed mode refuses.
  const Case cases[] = {
      {"~", true, {{"HOME", ""}, {"USERPROFILE", "/win/u"}}, kNoHome},
      {"~/x", true, {}, kNoHome},
      {"~/x", false, {{"USERPROFILE", ""}}, kNoHome},
      {"Data", false, {{"HOME", "/home/u"}}, kRelative},
      {"~user/x", false, {{"HOME", "/home/u"}}, kRelative},
  };
  for (const Case& c : cases) {
    try {
      resolveDataPathLine(c.line, c.portable, "/opt/lumenar", environment(c.env));
      ADD_FAILURE() << c.line << " was resolved";
    } catch (const DesktopDataRootException& error) {
      EXPECT_EQ(error.message(), c.message) << c.line;
    }
  }
  // A blank line is a mistake of the caller and raises a different exception type from a path that
  // cannot be resolved. Reading a pointer file reports blank content as nullopt, so such a line
  // does not come from there.
  try {
    resolveDataPathLine(" \t", true, "/opt/lumenar", environment({}));
    ADD_FAILURE() << "a blank line was resolved";
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(), "Invalid argument (line): must not be blank");
  }
}

TEST(DataPathFormsTest, RelativeLinesAndStoredForms) {
  EXPECT_TRUE(isRelativeDataPathLine("Data"));
  EXPECT_TRUE(isRelativeDataPathLine("~user/x"));
  EXPECT_FALSE(isRelativeDataPathLine("~"));
  EXPECT_FALSE(isRelativeDataPathLine(" ~/x"));
  EXPECT_FALSE(isRelativeDataPathLine("/data"));

  EXPECT_EQ(formatDataPathForStorage("/opt/lumenar/../Data/", false, "/opt/lumenar"), "/opt/Data");
  // Portable mode stores the way from the program folder, whose own last slash makes no
  // difference. The program folder itself becomes ".".
  EXPECT_EQ(formatDataPathForStorage("/opt/Data", true, "/opt/lumenar/"), "../Data");
  EXPECT_EQ(formatDataPathForStorage("/opt/lumenar", true, "/opt/lumenar"), ".");
  EXPECT_EQ(formatDataPathForStorage("/media/usb/x", true, "/media/usb/lumenar"), "../x");
  // A folder named "~" in the program folder is not stored as the home folder.
  for (const char* folder : {"/opt/lumenar/~", "/opt/lumenar/~/x", "/opt/lumenar/a/../~//x"}) {
    const std::string stored = formatDataPathForStorage(folder, true, "/opt/lumenar");
    EXPECT_TRUE(stored.starts_with("./~")) << folder << " is stored as " << stored;
    EXPECT_EQ(resolveDataPathLine(stored, true, "/opt/lumenar", environment({{"HOME", "/home/u"}})),
              normalizeDataPath(folder));
  }

  EXPECT_TRUE(storedPortablePathIsAbsolute("  /media/x "));
  EXPECT_FALSE(storedPortablePathIsAbsolute("../Data"));
}

TEST(DataPathLocationsTest, StandardFolderAndPointerFileByMode) {
  auto env = environment({{"HOME", "/home/u"}});
  EXPECT_EQ(installedDataDirectory(env), "/home/u/.local/share/lumenar");
  EXPECT_EQ(standardDataDirectory(false, "/opt/lumenar", env), "/home/u/.local/share/lumenar");
  EXPECT_EQ(standardDataDirectory(true, "/media/usb/lumenar/", env), "/media/usb/LumenarData");
  // Portable mode finds its standard folder from the program folder alone and needs no HOME.
  EXPECT_EQ(standardDataDirectory(true, "/media/usb/lumenar", environment({})), "/media/usb/LumenarData");
  EXPECT_EQ(dataPathPointerFile(true, "/media/usb/lumenar", "/media/usb/LumenarData"),
            "/media/usb/lumenar/datapath.txt");
  EXPECT_EQ(dataPathPointerFile(false, "/opt/lumenar", "/home/u/.local/share/lumenar"),
            "/home/u/.local/share/lumenar/datapath.txt");
  // USERPROFILE does not help here, unlike when "~" is expanded: the installed standard folder
  // depends on HOME alone, and an empty value counts as not set.
  for (auto unset : {environment({}), environment({{"HOME", ""}, {"USERPROFILE", "/win/u"}})}) {
    try {
      installedDataDirectory(unset);
      ADD_FAILURE() << "no HOME was accepted";
    } catch (const DesktopDataRootException& error) {
      EXPECT_EQ(error.message(), "HOME is not set.");
    }
  }
}

TEST(DataPathLocationsTest, PortableModeNeedsAMarkerThatIsNotAFolder) {
  TempFolder folder;
  const std::string program = folder.mkdir("lumenar");
  EXPECT_FALSE(isPortableMode(program));
  folder.mkdir("lumenar/portable");
  EXPECT_FALSE(isPortableMode(program));
  fs::remove(folder.path("lumenar/portable"));
  // The link exists but leads nowhere, so the check has to follow links and not just find the
  // name.
  fs::create_symlink("missing", folder.path("lumenar/portable"));
  EXPECT_FALSE(isPortableMode(program));
  fs::remove(folder.path("lumenar/portable"));
  folder.write("marker", "");
  // A relative link is resolved from the folder it stands in, here lumenar, so "../marker" reaches
  // the file written just above.
  fs::create_symlink("../marker", folder.path("lumenar/portable"));
  EXPECT_TRUE(isPortableMode(program));
  fs::remove(folder.path("lumenar/portable"));
  folder.write("lumenar/portable", "content is not read");
  EXPECT_TRUE(isPortableMode(program));
}

TEST(ProgramFolderTest, IsTheFolderOfTheRunningExecutable) {
  // On Linux /proc/self/exe is a link to the running executable, here the test program, so the
  // expected folder needs no fixed path.
  EXPECT_EQ(resolveProgramFolder(), fs::canonical("/proc/self/exe").parent_path().string());
}

TEST(InsideProgramFolderTest, OnlyStrictlyInsideCounts) {
  TempFolder folder;
  const std::string program = folder.mkdir("dist/lumenar");
  folder.mkdir("dist/lumenar/data");
  // Shares its beginning with the program folder's name but is a sibling, so a plain text prefix
  // must not count as inside.
  folder.mkdir("dist/lumenar-data");
  fs::create_symlink(folder.path("dist/lumenar/data"), folder.path("link-in"));
  EXPECT_FALSE(isPathInsideProgramFolder(program, program));
  EXPECT_FALSE(isPathInsideProgramFolder(program + "/", program));
  EXPECT_FALSE(isPathInsideProgramFolder(folder.path("dist/lumenar-data"), program));
  EXPECT_FALSE(isPathInsideProgramFolder(folder.path("dist"), program));
  EXPECT_TRUE(isPathInsideProgramFolder(folder.path("dist/lumenar/data"), program));
  EXPECT_TRUE(isPathInsideProgramFolder(folder.path("dist/lumenar/not/yet"), program));
  // The folder dist/x does not exist, so the file system could not walk through it. The ".." has
  // to be worked out on the path itself.
  EXPECT_TRUE(isPathInsideProgramFolder(folder.path("dist/x/../lumenar/data"), program));
  EXPECT_TRUE(isPathInsideProgramFolder(folder.path("link-in"), program)) << "a link cannot lead inside";
  EXPECT_TRUE(isPathInsideProgramFolder(folder.path("link-in/new"), program));
}

TEST(OpenDataPathDirectoryTest, ChecksInOrderAndCreatesOnlyAMissingLastFolder) {
  TempFolder folder;
  const std::string program = folder.mkdir("dist/lumenar");
  folder.mkdir("existing");
  folder.write("plain-file", "x");
  // The name is taken by a link without a target: it is neither a file nor a folder that can be
  // opened, and no folder can be created in its place.
  fs::create_symlink("nowhere", folder.path("dangling"));

  using R = DataPathOpenResult;
  EXPECT_EQ(openDataPathDirectory(folder.path("existing"), program), R::opened(folder.path("existing")));
  // The program folder itself is accepted, because only folders strictly inside it are refused.
  EXPECT_EQ(openDataPathDirectory(program, program), R::opened(program));
  EXPECT_EQ(openDataPathDirectory(folder.path("dist/lumenar/data"), program),
            R::refused("The data folder cannot be inside the Lumenar program folder."));
  // The refusal comes before anything is created. The parent exists here, so a later check would
  // have left a new folder behind.
  EXPECT_FALSE(folder.exists("dist/lumenar/data"));
  EXPECT_EQ(openDataPathDirectory(folder.path("plain-file"), program),
            R::refused("The path points to a file, not a folder."));
  EXPECT_EQ(openDataPathDirectory(folder.path("offline/drive/Data"), program),
            R::refused("The parent folder does not exist (drive or cloud folder may be offline)."));
  EXPECT_FALSE(folder.exists("offline"));
  EXPECT_EQ(openDataPathDirectory(folder.path("dangling"), program),
            R::refused("Lumenar could not create or open that folder."));
  EXPECT_EQ(openDataPathDirectory(folder.path("new"), program), R::opened(folder.path("new")));
  EXPECT_TRUE(fs::is_directory(folder.path("new")));
}

}  // namespace
}  // namespace lumenar
