#pragma once

// Real file-system faults, which bind root as they bind anyone: a small tmpfs
// of the test's own that a test fills up, runs out of inodes or turns
// read-only, and then puts right again.
//
// The executable moves into a mount namespace of its own before any test
// runs (enterPrivateMountNamespace, from main), so every mount dies with the
// process, even one that crashes; a ScratchMount also unmounts when the test
// leaves it by any path, a failed assertion included.
//
//   LUMENAR_REQUIRE_MOUNTS();
//   ScratchMount disk;
//   ... write under disk.path("data") ...
//   disk.fill();           // the next write that needs a block fails
//   disk.freeSpace();

#include <cstddef>
#include <map>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace lumenar::faults {

// Gives the process a private mount namespace in which mounts propagate
// nowhere. Without root (or without namespaces) it says why once on stderr;
// the tests that mount then skip. Call it before any thread starts.
void enterPrivateMountNamespace();

// Whether enterPrivateMountNamespace succeeded.
bool mountsAvailable();

#define LUMENAR_REQUIRE_MOUNTS()                                                     \
  do {                                                                               \
    if (!::lumenar::faults::mountsAvailable()) GTEST_SKIP() << "mounting needs root"; \
  } while (false)

// The ways a file system refuses a write.
enum class Fault {
  // Every block is taken: files can be created but not written.
  fullDisk,
  // Every inode is taken: not even an empty file can be created.
  noInodes,
  // Mounted read-only again.
  readOnly,
};

const char* faultName(Fault fault);
inline void PrintTo(Fault fault, std::ostream* out) { *out << faultName(fault); }

class ScratchMount {
 public:
  // A tmpfs of `bytes` (whole pages) and at most `inodes` files and folders,
  // on a fresh temporary folder.
  explicit ScratchMount(std::size_t bytes = std::size_t{8} << 20, std::size_t inodes = 4096);
  ~ScratchMount();
  ScratchMount(const ScratchMount&) = delete;
  ScratchMount& operator=(const ScratchMount&) = delete;

  // The mount point, or a path below it.
  std::string path(const std::string& relative = "") const;

  // Takes every free block but `leaveFree` bytes (rounded down to pages)
  // with a filler kept in its own folder, ".filler".
  void fill(std::size_t leaveFree = 0);
  // Takes every free inode with empty filler files.
  void useUpInodes();
  // Removes the fillers.
  void freeSpace();
  void makeReadOnly();
  void makeWritable();

  // Brings on the fault, and lifts it.
  void apply(Fault fault);
  void lift(Fault fault);

 private:
  std::string point_;
  std::string parent_;
  bool mounted_ = false;
};

// Every file and folder below `root`, by relative path: a file's bytes, a
// folder as "<folder>", a link as "-> <target>". Two snapshots are equal when
// nothing was added, removed or changed.
using FolderSnapshot = std::map<std::string, std::string>;
FolderSnapshot snapshotOf(const std::string& root);

// The entries of one snapshot that the other lacks or holds otherwise, for a
// readable failure message.
std::string describeDifference(const FolderSnapshot& expected, const FolderSnapshot& actual);

}  // namespace lumenar::faults
