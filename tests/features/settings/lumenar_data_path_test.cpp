/*
 * A root folder given as text is turned into the data folder's fixed layout of subfolders and
 * files, and the results are compared as plain strings. The expected paths are written out in
 * full, so a renamed folder or file shows up here.
 */
#include "core/paths/lumenar_data_path.h"

#include <gtest/gtest.h>

namespace lumenar {
namespace {

TEST(LumenarDataPathTest, NamedPathsJoinTheRootWithTheirParts) {
  const LumenarDataPath path = LumenarDataPath::fromRoot("/home/u/.local/share/lumenar");
  EXPECT_EQ(path.root, "/home/u/.local/share/lumenar");
  EXPECT_EQ(path.bibles(), "/home/u/.local/share/lumenar/bibles");
  EXPECT_EQ(path.conf(), "/home/u/.local/share/lumenar/conf");
  EXPECT_EQ(path.cache(), "/home/u/.local/share/lumenar/cache");
  EXPECT_EQ(path.searchIndexDir(), "/home/u/.local/share/lumenar/cache/search-index");
  EXPECT_EQ(path.trackers(), "/home/u/.local/share/lumenar/trackers");
  EXPECT_EQ(path.settingsFile(), "/home/u/.local/share/lumenar/conf/settings.json");
  EXPECT_EQ(path.copyProfilesFile(), "/home/u/.local/share/lumenar/conf/db.copyprofile.ormax");
  EXPECT_EQ(path.typographicProfilesFile(), "/home/u/.local/share/lumenar/conf/db.typographicprofile.ormax");
  EXPECT_EQ(path.referenceProfilesFile(), "/home/u/.local/share/lumenar/conf/db.referenceprofile.ormax");
  // Two values built from the same root compare equal, so equality depends on the content and not
  // on the object.
  EXPECT_EQ(path, LumenarDataPath::fromRoot("/home/u/.local/share/lumenar"));
}

}  // namespace
}  // namespace lumenar
