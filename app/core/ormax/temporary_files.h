#pragma once

// The temporary files of whole-file writes: ".<name>.tmp-<pid>-<n>" beside
// the file <name> they become, made by process <pid> for its n-th write. A
// write killed in its middle leaves one behind; nothing else ever would
// remove it, so the folders of a data root that lives for years would
// collect them.
//
//   temporarySiblingName("settings.json", 4242, 7)       // ".settings.json.tmp-4242-7"
//   temporarySiblingOwner(".settings.json.tmp-4242-7")   // 4242
//   removeLeftoverTemporaryFiles(data.conf());

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumenar {

std::string temporarySiblingName(std::string_view fileName, long pid, unsigned long n);

// The pid of a name of exactly that form (a non-empty <name>, both numbers
// made of ASCII digits only); none for every other name.
std::optional<long> temporarySiblingOwner(std::string_view name);

// Whether a process of that id runs (one of another user's included).
bool isProcessAlive(long pid);

// A write takes moments: a temporary file unchanged for this long belongs to
// no write that still runs, even when its pid is alive again (pids are
// reused).
inline constexpr std::chrono::minutes kAbandonedTemporaryAge{5};

// Removes from the folder itself (not from folders below it) every regular
// file with a temporary sibling's name that no running process owns: its pid
// is not alive, or it was last written kAbandonedTemporaryAge ago or more.
// Links are never followed nor removed, folders never removed, and no other
// name is touched. Returns the names removed; a folder that cannot be read
// gives none. Never throws for the file system's sake.
std::vector<std::string> removeLeftoverTemporaryFiles(const std::filesystem::path& folder);

}  // namespace lumenar
