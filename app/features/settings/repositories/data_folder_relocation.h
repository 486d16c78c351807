#pragma once

// Moving the data root to another folder, or back to the standard folder:
// the checks, the copy and its verification, the pointer file, and the
// removal of the old data. The next start resolves the new data root; the
// running session keeps the one it has.
//
// The copy never loses data:
// - the target must pass the data-folder checks of start-up before anything
//   is copied, and a move refuses a target inside the current folder and a
//   current folder inside the target (compared as written and with links
//   resolved);
// - the source is listed first; the copy takes exactly that list (pointer
//   files and special files left out). A link that leads to a regular file
//   is copied as a regular file of what it leads to: Lumenar reads its
//   documents through links (a settings file kept with one's dotfiles), so
//   leaving them out would leave the settings, profiles or trackers behind.
//   Other links are left out: Lumenar reads nothing through a link to a
//   folder, a broken link or a link to a special file;
// - every copied regular file is checked (size and SHA-256) before anything
//   is deleted, and a failed check leaves the pointer and the old folder as
//   they were;
// - the removal takes only what Lumenar owns (bibles/, conf/, trackers/,
//   cache/), only the files that were copied and checked and the folders they
//   leave empty, then the old folder once nothing is left in it; links (and
//   what they lead to) and anything else stay, and so does the folder that
//   holds them.
//
// A move killed in its middle is put right at the next start: before the
// first file is copied, a marker beside the pointer file names both folders
// and what the copy is about to create; it goes once the move has ended,
// whichever way. A start that finds it (finishInterruptedDataFolderMove)
// removes the partial copy when the pointer still names the old folder, or
// what is left of the old data once the pointer names the new one, and says
// so to the person.
//
// Plain blocking file work on plain data: the cells run it off the loop.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "features/settings/repositories/data_path_pointer.h"

namespace lumenar {

struct DataFolderApplyResult {
  // The switch was made: the pointer file was written or deleted.
  bool ok = true;
  // Why it was not made; English.
  std::optional<std::string> message;
  // The data was moved but part of the old data stayed behind.
  bool oldFolderNotDeleted = false;
  std::optional<std::string> oldFolderPath;

  static DataFolderApplyResult success() { return {}; }
  static DataFolderApplyResult refused(std::string why) { return {false, std::move(why), false, std::nullopt}; }
  bool operator==(const DataFolderApplyResult&) const = default;
};

inline constexpr const char* kDataCopyNotVerified = "The data copy could not be verified.";
inline constexpr const char* kTargetInsideDataFolder = "The new data folder cannot be inside the current data folder.";
inline constexpr const char* kDataFolderInsideTarget = "The current data folder cannot be inside the new data folder.";

// The folder exists and holds conf/settings.json, or a bibles or trackers
// folder with at least one entry (of any kind; links not followed).
bool dataFolderHasUserContent(const std::string& folder);

struct DataFolderEntry {
  // linkedFile: a link that leads to a regular file; link: any other link.
  enum class Kind { folder, file, linkedFile, link, other };

  // Relative to the listed folder, "/"-separated.
  std::string relativePath;
  Kind kind = Kind::file;
  // Regular files and linked files (the size of the file linked to).
  std::uintmax_t size = 0;

  bool operator==(const DataFolderEntry&) const = default;
};

// The folder's entries, parents before children, links not followed, every
// "datapath.txt" (at any depth) left out. Empty for a missing folder; a
// listing error throws std::filesystem::filesystem_error.
std::vector<DataFolderEntry> listDataFolder(const std::string& folder);

// Creates the target and copies the listed folders, regular files and linked
// files (as regular files) into it, replacing files already there; other
// links and other entries are skipped.
void copyDataFolderContents(const std::string& source, const std::string& target,
                            const std::vector<DataFolderEntry>& listing);
// Lists the source first.
void copyDataFolderContents(const std::string& source, const std::string& target);

struct DataFolderVerification {
  bool ok = true;
  // The first file that does not match, and why (English).
  std::string path;
  std::string reason;

  bool operator==(const DataFolderVerification&) const = default;
};

// Every listed regular or linked file has a regular file of the same size
// and SHA-256 as the file (linked to) at the same place in the target.
DataFolderVerification verifyDataFolderCopy(const std::string& source, const std::string& target,
                                            const std::vector<DataFolderEntry>& listing);
bool verifyDataFolderCopy(const std::string& source, const std::string& target);

// Removes the listed regular files under bibles/, conf/, trackers/ and cache/,
// then their folders that are left empty, then the folder itself when it is
// left empty. Links (and what they lead to) and unlisted entries stay. True
// when the folder is missing or none of the four is left; false when
// something of them stayed or could not go.
bool tryDeleteDataFolder(const std::string& folder, const std::vector<DataFolderEntry>& copied);
// Lists the folder first.
bool tryDeleteDataFolder(const std::string& folder);

// Why a move from `current` to `target` would nest one folder in the other;
// none when they are apart (or the same folder).
std::optional<std::string> dataFolderNestingRefusal(const std::string& current, const std::string& target);

// Whether two paths name the same folder, as written or with links resolved.
bool isSameDataFolder(const std::string& a, const std::string& b);

// How a copy is checked before anything is deleted; verifyDataFolderCopy.
using DataFolderCopyCheck = std::function<DataFolderVerification(
    const std::string& source, const std::string& target, const std::vector<DataFolderEntry>& listing)>;

// The part both switches share, once the target has passed its checks: when
// `move` is set, the current folder holds user data and the target is another
// folder, refuses nested folders, writes the move's marker (markerFile),
// copies the listing, checks the copy, and only then calls `switchPointer`
// and removes the old data; otherwise it only calls `switchPointer`. The
// marker goes when this returns or throws.
DataFolderApplyResult moveDataFolderAndSwitch(const std::string& currentFolder, const std::string& target, bool move,
                                              const std::string& markerFile, const std::function<void()>& switchPointer,
                                              const DataFolderCopyCheck& check = {});

// The marker of a move under way: "datapath-move.json" beside the pointer
// file.
std::string dataFolderMoveMarkerFile(const std::string& pointerFile);

// What a move writes into its marker before it copies anything.
struct DataFolderMoveMarker {
  std::string source;
  std::string target;
  // The entries of the copy that nothing stood at in the target before it,
  // relative to the target, parents before children: all that a partial
  // copy may be removed by. Files the copy replaced are not among them.
  std::vector<std::string> created;

  bool operator==(const DataFolderMoveMarker&) const = default;
};

void writeDataFolderMoveMarker(const std::string& file, const DataFolderMoveMarker& marker);
// None when the file is missing or is no marker this program wrote.
std::optional<DataFolderMoveMarker> readDataFolderMoveMarker(const std::string& file);

// What a start found of a move that was killed in its middle, for the person.
struct InterruptedDataFolderMove {
  std::string source;
  std::string target;
  // The pointer already named the new folder: the copy was whole and
  // checked, the removal of the old data was cut short.
  bool switched = false;
  // Something that should have gone is still there, or may be (a drive
  // offline, a read-only folder).
  bool leftoversRemain = false;

  bool operator==(const InterruptedDataFolderMove&) const = default;
};

// Puts right what a killed move left, at start-up, before the data root is
// used. `namedFolder` is the folder the pointer names now (the standard
// folder without a pointer line; none when the line cannot be resolved),
// `dataRoot` the folder this start uses. When the pointer does not name the
// move's target, the entries the copy created in the target go (never those
// that were there before); when it does, the old folder's owned files whose
// copy in the target is identical go, as after a move. Nothing is removed
// from the folder this start uses, except a partial copy that nothing
// points at. The marker goes in any case: the person is told once. None
// when there was no marker (or an unreadable one); errors are reported in
// the result, never thrown.
std::optional<InterruptedDataFolderMove> finishInterruptedDataFolderMove(
    const std::string& markerFile, const std::optional<std::string>& namedFolder, const std::string& dataRoot);

// Points the next start at the chosen folder (stored relative to the program
// folder in portable mode), moving the current data there when `move` is set
// and the current folder holds user data. The target's checks (inside the
// program folder, a file, a missing parent, cannot be created) refuse with
// their reason. File-system errors while copying or writing the pointer
// pass through; the pointer changes only once the copy is verified.
DataFolderApplyResult applyCustomDataPath(const std::string& chosenPath, const std::string& currentFolder,
                                          bool move, const std::string& programFolder,
                                          const EnvironmentLookup& env = processEnvironment());

// The same towards the standard folder (created when missing); the pointer
// file is deleted.
DataFolderApplyResult applyStandardDataPath(const std::string& currentFolder, bool move,
                                            const std::string& programFolder,
                                            const EnvironmentLookup& env = processEnvironment());

// The SHA-256 of a file's bytes as 64 lower-case hexadecimal digits. Throws
// std::filesystem::filesystem_error when it cannot be read.
std::string fileSha256Hex(const std::string& path);

}  // namespace lumenar
