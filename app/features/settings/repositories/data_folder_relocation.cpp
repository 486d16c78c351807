/*
 * Moves the data from one folder to another and switches the program to the new one. The order is
 * what protects the data: refuse nested folders, list the source, write a marker, copy, compare
 * the copy, switch the pointer, and only then delete the old files. The custom and the standard
 * path differ in their target and in what they do to the pointer file; both end in
 * moveDataFolderAndSwitch. One listing, taken before the copy, drives the copying, the check and
 * the deletion. After a killed move, finishInterruptedDataFolderMove uses the marker to undo the
 * copy or finish the deletion.
 */
#include "features/settings/repositories/data_folder_relocation.h"

#include <glib.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string_view>
#include <system_error>

#include <nlohmann/json.hpp>

#include "features/settings/repositories/atomic_file.h"

namespace lumenar {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPointerFileName = "datapath.txt";
constexpr std::string_view kMoveMarkerName = "datapath-move.json";
// What Lumenar keeps in a data folder, and so all that a move removes.
constexpr std::array<std::string_view, 4> kOwnedEntries = {"bibles", "conf", "trackers", "cache"};

// Compares the last path component only: "conf/datapath.txt" matches, but "mydatapath.txt" does
// not, because the character before the name is not a slash.
bool isNamed(const std::string& relative, std::string_view name) {
  return relative == name ||
         (relative.size() > name.size() && relative.ends_with(name) && relative[relative.size() - name.size() - 1] == '/');
}

// Pointer files, and the marker of a move that stands beside one, are never
// copied, at any depth.
bool isPointerFile(const std::string& relative) {
  return isNamed(relative, kPointerFileName) || isNamed(relative, kMoveMarkerName);
}

bool isOwned(const std::string& relative) {
  // Looks at the whole first component: "conf/settings.json" is owned through "conf", while
  // "confidential/a" is not. Without a slash, find gives npos and the whole text is compared.
  const std::string_view first = std::string_view(relative).substr(0, relative.find('/'));
  return std::find(kOwnedEntries.begin(), kOwnedEntries.end(), first) != kOwnedEntries.end();
}

bool hasAnyEntry(const fs::path& folder) {
  std::error_code ec;
  // A link is not followed, so a link to a full folder counts as no entry. A folder that cannot be
  // opened gives the end iterator below and counts as empty.
  if (!fs::is_directory(fs::symlink_status(folder, ec))) return false;
  return fs::directory_iterator(folder, ec) != fs::directory_iterator();
}

std::string absoluteNormal(const std::string& path) {
  // An empty path stands for the working directory. Links are not resolved here; resolvedNormal
  // does that.
  return normalizeDataPath(fs::absolute(path.empty() ? fs::path(".") : fs::path(path)).string());
}

std::string resolvedNormal(const std::string& path) {
  std::error_code ec;
  // weakly_canonical resolves the part of the path that exists and keeps the rest, so a target not
  // yet created can be compared too. On an error the unresolved form is used.
  fs::path resolved = fs::weakly_canonical(fs::absolute(path.empty() ? fs::path(".") : fs::path(path)), ec);
  return ec ? absoluteNormal(path) : normalizeDataPath(resolved.string());
}

bool strictlyInside(const std::string& inner, const std::string& outer) {
  // The root already ends in a slash, so the general test would look one character too far: for
  // "/home" it would find "h" where it expects "/".
  if (outer == "/") return inner.size() > 1 && inner.front() == '/';
  // The slash test separates children from siblings: "/data/a" lies inside "/data", but
  // "/database" does not, having "b" at index 5.
  return inner.size() > outer.size() && inner.compare(0, outer.size(), outer) == 0 && inner[outer.size()] == '/';
}

bool insideEitherWay(const std::string& inner, const std::string& outer) {
  // Both forms are tested, since a link can hide a nesting that shows only after resolving, or the
  // other way round.
  return strictlyInside(absoluteNormal(inner), absoluteNormal(outer)) ||
         strictlyInside(resolvedNormal(inner), resolvedNormal(outer));
}

// A link to a regular file is copied as that file's content, so the copy does not depend on the
// link. Links to folders, dangling links and special files are not copied.
bool copiesAsFile(const DataFolderEntry& entry) {
  return entry.kind == DataFolderEntry::Kind::file || entry.kind == DataFolderEntry::Kind::linkedFile;
}

struct ChecksumDeleter {
  void operator()(GChecksum* checksum) const { g_checksum_free(checksum); }
};

}  // namespace

bool dataFolderHasUserContent(const std::string& folder) {
  const fs::path root(folder);
  std::error_code ec;
  if (!fs::is_directory(root, ec)) return false;
  // A link at this place counts even if it leads nowhere. A folder holding only a cache, or a conf
  // folder without this file, does not count as user content.
  if (fs::exists(fs::symlink_status(root / "conf" / "settings.json", ec))) return true;
  return hasAnyEntry(root / "bibles") || hasAnyEntry(root / "trackers");
}

std::vector<DataFolderEntry> listDataFolder(const std::string& folder) {
  std::vector<DataFolderEntry> entries;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return entries;
  const fs::path root(folder);
  // Links to folders are not entered, and a parent is listed before its children; the deletions
  // rely on that order when they walk the list backwards. An unreadable folder throws.
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const std::string relative = it->path().lexically_relative(root).generic_string();
    if (isPointerFile(relative)) {
      // If the skipped name belongs to a folder, everything below it is left out as well.
      it.disable_recursion_pending();
      continue;
    }
    const fs::file_status status = it->symlink_status();
    // Sockets, devices and the like keep the kind other: they are listed but neither copied nor
    // deleted.
    DataFolderEntry entry{relative, DataFolderEntry::Kind::other, 0};
    if (fs::is_symlink(status)) {
      entry.kind = DataFolderEntry::Kind::link;
      std::error_code linkError;
      // status follows the link, while symlink_status above did not. A dangling link gives an
      // error instead of a regular file and stays a plain link.
      if (fs::is_regular_file(it->status(linkError))) {
        entry.kind = DataFolderEntry::Kind::linkedFile;
        entry.size = fs::file_size(it->path(), linkError);
      }
    } else if (fs::is_directory(status)) {
      entry.kind = DataFolderEntry::Kind::folder;
    } else if (fs::is_regular_file(status)) {
      entry.kind = DataFolderEntry::Kind::file;
      entry.size = it->file_size();
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

void copyDataFolderContents(const std::string& source, const std::string& target,
                            const std::vector<DataFolderEntry>& listing) {
  std::error_code ec;
  // Without a source there is nothing to copy, and the target is not created either.
  if (!fs::is_directory(source, ec)) return;
  fs::create_directories(target);
  for (const DataFolderEntry& entry : listing) {
    const fs::path destination = fs::path(target) / entry.relativePath;
    if (entry.kind == DataFolderEntry::Kind::folder) {
      fs::create_directories(destination);
    } else if (copiesAsFile(entry)) {
      fs::create_directories(destination.parent_path());
      // A link standing where the file goes is replaced itself, so the copy
      // never writes through it to somewhere else.
      if (fs::is_symlink(fs::symlink_status(destination, ec))) fs::remove(destination);
      // A file already at the destination is overwritten. For a linked file, copy_file reads what
      // the link leads to.
      fs::copy_file(fs::path(source) / entry.relativePath, destination, fs::copy_options::overwrite_existing);
    }
  }
}

void copyDataFolderContents(const std::string& source, const std::string& target) {
  copyDataFolderContents(source, target, listDataFolder(source));
}

std::string fileSha256Hex(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw fs::filesystem_error("cannot open", path, std::error_code(errno, std::generic_category()));
  std::unique_ptr<GChecksum, ChecksumDeleter> checksum(g_checksum_new(G_CHECKSUM_SHA256));
  std::array<char, 64 * 1024> buffer;
  // The last read sets the end flag but may still have delivered bytes, so gcount decides what is
  // hashed. A file of 100000 bytes is hashed as 65536 and then 34464.
  while (in) {
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    const std::streamsize n = in.gcount();
    if (n > 0) g_checksum_update(checksum.get(), reinterpret_cast<const guchar*>(buffer.data()), n);
  }
  // Without this check a read error would pass for the end of the file, and the sum of only a part
  // would be returned.
  if (in.bad()) throw fs::filesystem_error("cannot read", path, std::error_code(EIO, std::generic_category()));
  // The text belongs to the checksum object; it is copied into the returned string before that
  // object is freed.
  return g_checksum_get_string(checksum.get());
}

DataFolderVerification verifyDataFolderCopy(const std::string& source, const std::string& target,
                                            const std::vector<DataFolderEntry>& listing) {
  for (const DataFolderEntry& entry : listing) {
    if (!copiesAsFile(entry)) continue;
    const fs::path from = fs::path(source) / entry.relativePath;
    const fs::path to = fs::path(target) / entry.relativePath;
    std::error_code ec;
    // A link at the destination is not accepted as a copy, even if it leads to equal content,
    // since its content would lie elsewhere.
    if (!fs::is_regular_file(fs::symlink_status(to, ec))) return {false, entry.relativePath, "missing from the copy"};
    const std::uintmax_t sourceSize = fs::file_size(from, ec);
    // Sizes are compared first, which spares hashing two files that cannot be equal. The last ec
    // test covers a failure to read the copy's size.
    if (ec || fs::file_size(to, ec) != sourceSize || ec) return {false, entry.relativePath, "sizes differ"};
    try {
      if (fileSha256Hex(from.string()) != fileSha256Hex(to.string())) {
        return {false, entry.relativePath, "contents differ"};
      }
    } catch (const fs::filesystem_error& error) {
      // A file that cannot be read fails the check instead of throwing, so the caller refuses the
      // move and keeps the old data.
      return {false, entry.relativePath, error.what()};
    }
  }
  return {};
}

bool verifyDataFolderCopy(const std::string& source, const std::string& target) {
  return verifyDataFolderCopy(source, target, listDataFolder(source)).ok;
}

bool tryDeleteDataFolder(const std::string& folder, const std::vector<DataFolderEntry>& copied) {
  std::error_code ec;
  const fs::path root(folder);
  // A folder that is already gone counts as deleted.
  if (!fs::exists(fs::symlink_status(root, ec))) return true;
  for (const DataFolderEntry& entry : copied) {
    // Linked files were copied but their links are not removed here. Such a link keeps its folder
    // from being empty, so the result is false and the caller can report leftovers.
    if (entry.kind != DataFolderEntry::Kind::file || !isOwned(entry.relativePath)) continue;
    const fs::path path = root / entry.relativePath;
    // The type is looked up again: if something other than a regular file now stands at the path,
    // it stays.
    if (fs::is_regular_file(fs::symlink_status(path, ec))) fs::remove(path, ec);
  }
  // Children come after their parents in a listing: deepest folders first.
  for (auto it = copied.rbegin(); it != copied.rend(); ++it) {
    if (it->kind != DataFolderEntry::Kind::folder || !isOwned(it->relativePath)) continue;
    const fs::path path = root / it->relativePath;
    // A file added after the listing was taken keeps its folder, and that folder's parents, in
    // place.
    if (fs::is_directory(fs::symlink_status(path, ec)) && fs::is_empty(path, ec)) fs::remove(path, ec);
  }
  // Left empty, the folder goes too; one that holds anything else (the
  // pointer file, a person's own files, a link) stays.
  if (fs::is_directory(fs::symlink_status(root, ec)) && fs::is_empty(root, ec)) fs::remove(root, ec);
  // Single failures above are ignored; what counts is whether an owned entry still stands. A
  // person's own file beside them keeps the folder but does not make the result false.
  return std::none_of(kOwnedEntries.begin(), kOwnedEntries.end(), [&root](std::string_view name) {
    std::error_code error;
    return fs::exists(fs::symlink_status(root / name, error));
  });
}

bool tryDeleteDataFolder(const std::string& folder) {
  std::vector<DataFolderEntry> listing;
  try {
    listing = listDataFolder(folder);
  } catch (const fs::filesystem_error&) {
    // Nothing is deleted when the folder cannot be listed completely.
    return false;
  }
  return tryDeleteDataFolder(folder, listing);
}

bool isSameDataFolder(const std::string& a, const std::string& b) {
  // Equal in either form is enough: a link and the folder it leads to are the same data folder.
  return absoluteNormal(a) == absoluteNormal(b) || resolvedNormal(a) == resolvedNormal(b);
}

std::optional<std::string> dataFolderNestingRefusal(const std::string& current, const std::string& target) {
  // The same folder is not a nesting: nothing is moved then, and only the pointer may change.
  if (isSameDataFolder(current, target)) return std::nullopt;
  // With "/data" moving to "/data/new", the copy would land inside the folder that is emptied
  // afterwards.
  if (insideEitherWay(target, current)) return std::string(kTargetInsideDataFolder);
  if (insideEitherWay(current, target)) return std::string(kDataFolderInsideTarget);
  return std::nullopt;
}

namespace {

// A move that would nest the folders is refused before the target is even
// created.
std::optional<std::string> nestingRefusalForMove(const std::string& current, const std::string& target, bool move) {
  if (!move || !dataFolderHasUserContent(current)) return std::nullopt;
  return dataFolderNestingRefusal(current, target);
}

}  // namespace

namespace {

// The entries of the listing that the copy will make: nothing stands at
// their place in the target yet.
std::vector<std::string> entriesTheCopyCreates(const std::string& target, const std::vector<DataFolderEntry>& listing) {
  std::vector<std::string> created;
  for (const DataFolderEntry& entry : listing) {
    if (entry.kind != DataFolderEntry::Kind::folder && !copiesAsFile(entry)) continue;
    std::error_code ec;
    // Only new entries are recorded, so that undoing the copy leaves alone what was there before.
    // If the target has a conf folder without settings, "conf/settings.json" is recorded but
    // "conf" is not. Even a dangling link counts as standing there.
    if (!fs::exists(fs::symlink_status(fs::path(target) / entry.relativePath, ec))) {
      created.push_back(entry.relativePath);
    }
  }
  return created;
}

// Removes the marker when the move ends, whichever way: only a killed move
// leaves it for the next start.
class MoveMarkerScope {
 public:
  MoveMarkerScope(std::string file, const DataFolderMoveMarker& marker) : file_(std::move(file)) {
    // If this write throws, the object is never complete and the move stops before anything is
    // copied.
    writeDataFolderMoveMarker(file_, marker);
  }
  ~MoveMarkerScope() {
    std::error_code ec;
    // The error is swallowed because a destructor must not throw, least of all while another
    // exception is on its way.
    fs::remove(file_, ec);
  }
  MoveMarkerScope(const MoveMarkerScope&) = delete;
  MoveMarkerScope& operator=(const MoveMarkerScope&) = delete;

 private:
  std::string file_;
};

}  // namespace

std::string dataFolderMoveMarkerFile(const std::string& pointerFile) {
  // The place follows from the pointer file alone, so the marker can be found without knowing
  // either data folder.
  return (fs::path(pointerFile).parent_path() / kMoveMarkerName).string();
}

void writeDataFolderMoveMarker(const std::string& file, const DataFolderMoveMarker& marker) {
  const nlohmann::json json = {{"source", marker.source}, {"target", marker.target}, {"created", marker.created}};
  writeFileAtomically(file, json.dump(2) + "\n");
}

std::optional<DataFolderMoveMarker> readDataFolderMoveMarker(const std::string& file) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return std::nullopt;
  try {
    std::ifstream in(file, std::ios::binary);
    const nlohmann::json json = nlohmann::json::parse(in);
    // A missing key or a wrong type throws, and the handler below treats it like broken JSON: no
    // marker.
    DataFolderMoveMarker marker{json.at("source").get<std::string>(), json.at("target").get<std::string>(),
                                json.at("created").get<std::vector<std::string>>()};
    // An empty folder name would stand for the working directory, and files there could then be
    // removed.
    if (marker.source.empty() || marker.target.empty()) return std::nullopt;
    return marker;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

DataFolderApplyResult moveDataFolderAndSwitch(const std::string& current, const std::string& target, bool move,
                                              const std::string& markerFile, const std::function<void()>& switchPointer,
                                              const DataFolderCopyCheck& check) {
  // If any of these is false, nothing is copied or deleted and only the pointer is switched.
  const bool moving = move && dataFolderHasUserContent(current) && !isSameDataFolder(current, target);
  std::vector<DataFolderEntry> listing;
  // Declared at function level so that the marker lasts through the copy, the switch and the
  // deletion, not just the block below.
  std::optional<MoveMarkerScope> marker;
  if (moving) {
    // Comes before the marker and the first copied file, so a refusal leaves both folders as they
    // were.
    if (std::optional<std::string> refusal = dataFolderNestingRefusal(current, target)) {
      return DataFolderApplyResult::refused(*refusal);
    }
    // Taken once: a file that appears in the old folder later is not in the list, so it is not
    // deleted without having been copied.
    listing = listDataFolder(current);
    marker.emplace(markerFile, DataFolderMoveMarker{current, target, entriesTheCopyCreates(target, listing)});
    copyDataFolderContents(current, target, listing);
    const DataFolderVerification verified =
        check ? check(current, target, listing) : verifyDataFolderCopy(current, target, listing);
    // Returns before the switch and the deletion, so the program stays on the old folder, which is
    // still complete.
    if (!verified.ok) return DataFolderApplyResult::refused(kDataCopyNotVerified);
  }
  // Must come after the check and before the deletion. Killed between the two, the program starts
  // on the verified copy with the old files still there; in the reverse order the pointer would
  // name an emptied folder.
  switchPointer();
  if (!moving) return DataFolderApplyResult::success();
  if (tryDeleteDataFolder(current, listing)) return DataFolderApplyResult::success();
  // Still a success, as the new folder is in use; the result adds that data remains and names the
  // old folder.
  return DataFolderApplyResult{true, std::nullopt, true, current};
}

DataFolderApplyResult applyCustomDataPath(const std::string& chosenPath, const std::string& currentFolder,
                                          bool move, const std::string& programFolder,
                                          const EnvironmentLookup& env) {
  const bool portable = isPortableMode(programFolder);
  const std::string pointerFile =
      dataPathPointerFile(portable, programFolder, standardDataDirectory(portable, programFolder, env));
  // The target is exactly the folder that the next start resolves.
  const std::string stored = formatDataPathForStorage(chosenPath, portable, programFolder);
  const std::string target = resolveDataPathLine(stored, portable, programFolder, env);
  if (std::optional<std::string> refusal = nestingRefusalForMove(currentFolder, target, move)) {
    return DataFolderApplyResult::refused(*refusal);
  }
  const DataPathOpenResult opened = openDataPathDirectory(target, programFolder);
  if (!opened.folder) return DataFolderApplyResult::refused(opened.reason.value_or("Unknown error."));
  // The copy goes to the folder as it was opened, while the pointer file receives the storage form
  // computed above.
  return moveDataFolderAndSwitch(currentFolder, *opened.folder, move, dataFolderMoveMarkerFile(pointerFile),
                                 [&] { writeDataPathPointer(pointerFile, stored); });
}

DataFolderApplyResult applyStandardDataPath(const std::string& currentFolder, bool move,
                                            const std::string& programFolder, const EnvironmentLookup& env) {
  const bool portable = isPortableMode(programFolder);
  const std::string standard = standardDataDirectory(portable, programFolder, env);
  const std::string pointerFile = dataPathPointerFile(portable, programFolder, standard);
  if (std::optional<std::string> refusal = nestingRefusalForMove(currentFolder, standard, move)) {
    return DataFolderApplyResult::refused(*refusal);
  }
  // A failure here throws, while a folder that cannot be opened afterwards gives a refusal with
  // its reason.
  fs::create_directories(standard);
  const DataPathOpenResult opened = openDataPathDirectory(standard, programFolder);
  if (!opened.folder) return DataFolderApplyResult::refused(opened.reason.value_or("Unknown error."));
  // The standard folder is what applies without a pointer file, so the switch consists of deleting
  // that file.
  return moveDataFolderAndSwitch(currentFolder, *opened.folder, move, dataFolderMoveMarkerFile(pointerFile),
                                 [&] { deleteDataPathPointer(pointerFile); });
}

namespace {

// Removes what the copy created in the target: its files, then its folders
// left empty (deepest first). Whether none of them is left.
bool removePartialCopy(const std::string& target, const std::vector<std::string>& created) {
  const fs::path root(target);
  std::error_code ec;
  for (const std::string& relative : created) {
    const fs::path path = root / relative;
    // The copy may have been cut short, so an entry may be missing or of another type; only
    // regular files are removed here.
    if (fs::is_regular_file(fs::symlink_status(path, ec))) fs::remove(path, ec);
  }
  for (auto it = created.rbegin(); it != created.rend(); ++it) {
    const fs::path path = root / *it;
    // A folder that has since received something else is not empty, so it stays and makes the
    // result false.
    if (fs::is_directory(fs::symlink_status(path, ec)) && fs::is_empty(path, ec)) fs::remove(path, ec);
  }
  return std::none_of(created.begin(), created.end(), [&root](const std::string& relative) {
    std::error_code error;
    return fs::exists(fs::symlink_status(root / relative, error));
  });
}

// A target that cannot be looked at (its drive offline) may still hold the
// copy: it is not known to be gone.
bool reachable(const std::string& folder) {
  std::error_code ec;
  // With "/media/usb/data" gone but "/media/usb" present, the copy is known to be gone. With
  // "/media/usb" missing too, nothing can be said about it.
  return fs::exists(fs::symlink_status(folder, ec)) || fs::is_directory(fs::path(folder).parent_path(), ec);
}

// Finishes the removal of the old data after a switch: only the files whose
// copy in the new folder is identical go, so that nothing the copy did not
// take can be lost.
bool removeOldDataCopiedTo(const std::string& source, const std::string& target) {
  std::vector<DataFolderEntry> listing;
  try {
    listing = listDataFolder(source);
  } catch (const fs::filesystem_error&) {
    return false;
  }
  std::vector<DataFolderEntry> copied;
  for (const DataFolderEntry& entry : listing) {
    // Each file is checked in a list of its own, because verifyDataFolderCopy stops at the first
    // difference and would leave the later files undecided.
    if (entry.kind == DataFolderEntry::Kind::file &&
        !verifyDataFolderCopy(source, target, std::vector<DataFolderEntry>{entry}).ok) {
      continue;
    }
    // Folders and links pass unchecked: tryDeleteDataFolder removes folders only when empty and
    // leaves links alone.
    copied.push_back(entry);
  }
  return tryDeleteDataFolder(source, copied);
}

}  // namespace

std::optional<InterruptedDataFolderMove> finishInterruptedDataFolderMove(
    const std::string& markerFile, const std::optional<std::string>& namedFolder, const std::string& dataRoot) {
  std::error_code ec;
  // The link itself is looked at, so even a dangling link at the marker's place is found, read as
  // no marker and removed.
  if (!fs::exists(fs::symlink_status(markerFile, ec))) return std::nullopt;
  const std::optional<DataFolderMoveMarker> marker = readDataFolderMoveMarker(markerFile);
  if (!marker) {
    // Not one of ours, or cut short itself: before it was whole, nothing
    // had been copied.
    fs::remove(markerFile, ec);
    return std::nullopt;
  }
  InterruptedDataFolderMove found{marker->source, marker->target, false, false};
  // The pointer is switched only after the copy was checked. If the folder in use is the target,
  // the copy is whole and the old data can go; otherwise the copy may be partial and is undone.
  found.switched = namedFolder && isSameDataFolder(*namedFolder, marker->target);
  if (!found.switched) {
    // The order matters: an unreachable target is not searched, as its missing files would look
    // like a finished removal, and it is reported as leftovers.
    found.leftoversRemain = !reachable(marker->target) || !removePartialCopy(marker->target, marker->created);
  } else if (isSameDataFolder(marker->source, dataRoot)) {
    // This session runs on the old folder after all: it keeps its data.
    found.leftoversRemain = true;
  } else {
    // The old files are compared again instead of trusting the earlier check, since either folder
    // may have changed since the move was cut off.
    found.leftoversRemain = !removeOldDataCopiedTo(marker->source, marker->target);
  }
  // Told once: what stayed is the person's to remove, with the folder named.
  fs::remove(markerFile, ec);
  return found;
}

}  // namespace lumenar
