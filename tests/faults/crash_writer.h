#pragma once

// The child side of the crash tests: the test executable started again with
// kWriteUntilKilled writes one document after another through a writer of
// the program and reports each finished one, until it is killed.
//
//   test_faults --write-until-killed <writer> <data root> <first generation>

namespace lumenar::faults {

inline constexpr const char* kWriteUntilKilled = "--write-until-killed";

// Never returns while writes succeed; 1 or 2 when it cannot go on.
int writeUntilKilled(int argc, char** argv);

}  // namespace lumenar::faults
