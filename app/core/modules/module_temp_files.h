#pragma once

// The temporary files of a module install in the cache folder:
// "module-download-<t>-XXXXXX.gz" (the downloaded bytes) and
// "module-install-<t>-XXXXXX.ormax" (the unpacked text). The install that
// made one holds an exclusive lock (flock) on it for as long as it runs, so
// the lock says whether a running process owns the file: the system lets it
// go when the process ends, however it ends. A program killed in the middle
// of an install leaves its files unlocked, and the next sweep removes them.
//
//   auto download = createModuleTempFile(cache, "module-download-", t, ".gz", 0600);
//   ... write download->path() ...
//   removeLeftoverModuleTempFiles(cache);   // leaves `download` alone

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lumenar {

// "module-download-*.gz" and "module-install-*.ormax".
bool isModuleTempFileName(std::string_view name);

// An empty temporary file that this process owns until it is removed or the
// value goes (which does not remove the file). The lock is held through a
// descriptor open for reading only, and let go as the file is removed: an
// open descriptor of a removed file would keep its space, and keep the file
// system from being made read-only.
class OwnedModuleTempFile {
 public:
  OwnedModuleTempFile(std::string path, int lockFd) : path_(std::move(path)), lockFd_(lockFd) {}
  OwnedModuleTempFile(const OwnedModuleTempFile&) = delete;
  OwnedModuleTempFile& operator=(const OwnedModuleTempFile&) = delete;
  ~OwnedModuleTempFile();

  const std::string& path() const { return path_; }
  // Removes the file when it is still there, then lets the lock go.
  void remove() const;

 private:
  void release() const;

  std::string path_;
  mutable std::atomic<int> lockFd_;
};

// A new file "<folder>/<head><t>-XXXXXX<tail>" of a unique name and this
// mode, locked before any sweep can take it. Throws
// std::filesystem::filesystem_error.
std::shared_ptr<const OwnedModuleTempFile> createModuleTempFile(const std::string& folder, const std::string& head,
                                                                std::int64_t t, const std::string& tail, mode_t mode);

// Removes from the folder itself every regular file with a module temporary
// name that no process holds locked. Links are never followed nor removed,
// folders never removed, and no other name is touched. Returns the names
// removed; a folder that cannot be read gives none. Never throws for the
// file system's sake.
std::vector<std::string> removeLeftoverModuleTempFiles(const std::filesystem::path& folder);

}  // namespace lumenar
