#pragma once

// A fresh folder of its own under the system's temporary folder, removed with
// everything in it when the helper goes, for any test that needs files.
//
//   TempFolder folder;
//   folder.write("conf/a.ormax", "...");       // makes the folders on the way
//   load(folder.path("conf/a.ormax"));         // a std::string
//   OrmaxReader::fromFile(folder / "a.ormax");  // a std::filesystem::path

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace lumenar {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lumenar-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::system_error(errno, std::generic_category(), "mkdtemp");
    root_ = pattern;
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder() {
    std::error_code ec;
    // Folders that a test made read-only must be writable again to go.
    ::chmod(root_.c_str(), 0755);
    for (auto it = std::filesystem::recursive_directory_iterator(root_, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      if (it->is_directory(ec) && !it->is_symlink(ec)) ::chmod(it->path().c_str(), 0755);
    }
    std::filesystem::remove_all(root_, ec);
  }

  // The folder itself, or a path below it ("a/b.txt").
  std::string path(const std::string& relative = "") const {
    return relative.empty() ? root_ : root_ + "/" + relative;
  }
  std::filesystem::path operator/(std::string_view relative) const {
    return std::filesystem::path(root_) / relative;
  }

  // Writes the bytes to the file, making its folders first; returns its path.
  std::string write(const std::string& relative, std::string_view bytes) const {
    std::string file = path(relative);
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file;
  }

  std::string mkdir(const std::string& relative) const {
    std::filesystem::create_directories(path(relative));
    return path(relative);
  }

  // The file's bytes; empty when it cannot be read.
  std::string read(const std::string& relative) const {
    std::ifstream in(path(relative), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // Whether anything stands there, a dangling link included.
  bool exists(const std::string& relative) const {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path(relative), ec));
  }

  // The names of the folder's direct entries, sorted.
  std::vector<std::string> list(const std::string& relative = "") const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path(relative))) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::string root_;
};

// Whether permission bits stop this process (they do not stop root).
inline bool permissionsAreEnforced() { return ::geteuid() != 0; }

}  // namespace lumenar
