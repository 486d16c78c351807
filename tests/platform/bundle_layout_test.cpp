/*
 * Builds small folder trees under a temporary root and checks which folder programResourceFolder
 * picks for the resources. One test walks a table of layouts and passes the program folder
 * together with a relative installed path; the other leaves that path to the function's default
 * and takes its folders from the build's install macros. By the table, a content folder beside the
 * program comes first, then one at the installed path, and with neither the answer is the program
 * folder itself.
 */
#include "platform/bundle_layout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace lumenar {
namespace {

namespace fs = std::filesystem;

// programFolder and expected are relative to the fresh root, while installedPath is relative to
// programFolder: from opt/lumenar/lib/lumenar, ../../share/lumenar climbs to opt/lumenar and ends
// at opt/lumenar/share/lumenar.
struct Layout {
  const char* name;
  std::vector<std::string> folders;  // made under a fresh folder
  std::vector<std::string> files;    // made empty there
  std::string programFolder;
  std::string installedPath;
  std::string expected;
};

TEST(BundleLayout, FindsTheResourceFolderOfEachLayout) {
  const std::vector<Layout> layouts = {
      {"the build's bundle", {"build/bundle/lib", "build/bundle/data", "build/bundle/content"}, {}, "build/bundle",
       "../../share/lumenar", "build/bundle"},
      {"the Debian package", {"usr/lib/x86_64-linux-gnu/lumenar/lib", "usr/share/lumenar/data", "usr/share/lumenar/content"},
       {}, "usr/lib/x86_64-linux-gnu/lumenar", "../../../share/lumenar", "usr/share/lumenar"},
      {"a prefix of its own", {"opt/lumenar/lib/lumenar/lib", "opt/lumenar/share/lumenar/content"}, {},
       "opt/lumenar/lib/lumenar", "../../share/lumenar", "opt/lumenar/share/lumenar"},
      // The home's ~/.local/share/lumenar is its data folder: the install
      // keeps the resources beside the program, which the data folder's
      // own bibles/ and conf/ do not hide.
      {"a home's ~/.local", {"home/.local/lib/lumenar/content", "home/.local/share/lumenar/bibles", "home/.local/share/lumenar/conf"},
       {}, "home/.local/lib/lumenar", "../../share/lumenar", "home/.local/lib/lumenar"},
      {"a portable copy on a drive", {"stick/Lumenar/lib", "stick/Lumenar/content", "stick/LumenarData/bibles"},
       {"stick/Lumenar/portable"}, "stick/Lumenar", "../../share/lumenar", "stick/Lumenar"},
      {"a bundle copied into an installed tree", {"usr/lib/lumenar/content", "usr/share/lumenar/content"}, {},
       "usr/lib/lumenar", "../../share/lumenar", "usr/lib/lumenar"},
      {"an installed tree without its resources", {"usr/lib/lumenar/lib", "usr/share/lumenar/data"}, {}, "usr/lib/lumenar",
       "../../share/lumenar", "usr/lib/lumenar"},
      {"a file named content beside the program", {"usr/lib/lumenar", "usr/share/lumenar/content"}, {"usr/lib/lumenar/content"}, "usr/lib/lumenar",
       "../../share/lumenar", "usr/share/lumenar"},
  };
  for (const Layout& layout : layouts) {
    // A new root per row matters because rows reuse paths: usr/lib/lumenar/content is a folder in
    // one and a file in another.
    TempFolder root;
    for (const std::string& folder : layout.folders) fs::create_directories(root / folder);
    for (const std::string& file : layout.files) root.write(file, "");
    // The expected path has no ".." in it, so an answer that kept the climbing steps would compare
    // unequal.
    EXPECT_EQ(programResourceFolder(root.path(layout.programFolder), layout.installedPath),
              root.path(layout.expected))
        << layout.name;
  }
}

TEST(BundleLayout, ReachesTheResourcesOfAnInstallAsTheBuildConfiguredIt) {
  TempFolder prefix;
  fs::create_directories(prefix / LUMENAR_INSTALL_PROGRAM_DIR);
  // content is made on the resource side alone, so a default path that led elsewhere would give
  // the program folder.
  fs::create_directories(prefix / LUMENAR_INSTALL_RESOURCE_DIR / "content");
  EXPECT_EQ(programResourceFolder(prefix.path(LUMENAR_INSTALL_PROGRAM_DIR)), prefix.path(LUMENAR_INSTALL_RESOURCE_DIR));
}

}  // namespace
}  // namespace lumenar
