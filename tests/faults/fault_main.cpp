// The fault tests mount file systems of their own: the process takes a mount
// namespace of its own before anything else runs, so that no mount can
// outlive it. Started with kWriteUntilKilled or kMoveDataFolder it is a crash
// test's child.

#include <gtest/gtest.h>

#include <cstring>

#include "faults/crash_writer.h"
#include "faults/move_child.h"
#include "faults/scratch_mount.h"

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], lumenar::faults::kWriteUntilKilled) == 0) {
    return lumenar::faults::writeUntilKilled(argc, argv);
  }
  if (argc > 1 && std::strcmp(argv[1], lumenar::faults::kMoveDataFolder) == 0) {
    return lumenar::faults::moveDataFolderInChild(argc, argv);
  }
  ::testing::InitGoogleTest(&argc, argv);
  lumenar::faults::enterPrivateMountNamespace();
  return RUN_ALL_TESTS();
}
