#pragma once

// The child side of the killed-move tests: the test executable started again
// with kMoveDataFolder moves a data folder as the settings page does, after
// saying so on its standard output, and is killed by the test somewhere on
// the way.
//
//   test_faults --move-data-folder <home> <program folder> <current> <target> <file size limit>
//
// With a file size limit other than 0 the child stops itself (SIGSTOP) the
// moment a write would pass it, so that the test kills it in the middle of
// copying the one file larger than the limit.

namespace lumenar::faults {

inline constexpr const char* kMoveDataFolder = "--move-data-folder";

// 0 once the move ended (whichever way), 2 for wrong arguments.
int moveDataFolderInChild(int argc, char** argv);

}  // namespace lumenar::faults
