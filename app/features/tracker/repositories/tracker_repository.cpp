#include "features/tracker/repositories/tracker_repository.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <string_view>

#include "core/base/error.h"
#include "core/base/utf16.h"
#include "core/formatting/formatting_text.h"
#include "core/ormax/ormax_reader.h"
#include "core/paths/lumenar_data_paths.h"
#include "core/tracker/ormax_tracker.h"
#include "core/tracker/read_status.h"

namespace lumenar {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kFilePrefix = "tracker.";
constexpr std::string_view kFileSuffix = ".ormax";
constexpr std::size_t kFileNameGuidLength = 10;

bool isTrackerFileName(std::string_view name) { return name.starts_with(kFilePrefix) && name.ends_with(kFileSuffix); }

// The tracker files of the folder, sorted by name.
std::vector<fs::path> trackerFiles(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    std::error_code ec;
    if (entry.is_regular_file(ec) && isTrackerFileName(entry.path().filename().string())) {
      files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Every status text must read: a tracker whose text cannot be counted would
// fail on every screen that shows it, so it is reported instead of listed.
void requireReadableStatus(const ReadingTracker& tracker) {
  for (const auto& [uid, text] : tracker.readStatus) ReadStatusCodec::parse(text);
}

ReadingTracker loadTrackerFile(const fs::path& path) {
  const OrmaxReader reader = OrmaxReader::fromFile(path);
  ReadingTracker tracker = OrmaxTracker::fromReader(reader, path.string()).tracker();
  requireReadableStatus(tracker);
  return tracker;
}

std::u16string sortKey(const std::string& name) { return toLowerRoot(std::u16string_view(utf8ToUtf16(name))); }

void sortByName(std::vector<ReadingTracker>& trackers) {
  std::vector<std::pair<std::u16string, ReadingTracker>> keyed;
  keyed.reserve(trackers.size());
  for (auto& tracker : trackers) keyed.emplace_back(sortKey(tracker.name), std::move(tracker));
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  trackers.clear();
  for (auto& [key, tracker] : keyed) trackers.push_back(std::move(tracker));
}

// A GUID whose file-name part would leave the folder, or that is too short to
// give one, cannot name a new file.
bool canNameFile(const std::string& guid) {
  if (guid.size() < kFileNameGuidLength) return false;
  const std::string_view part = std::string_view(guid).substr(0, kFileNameGuidLength);
  return part.find('/') == std::string_view::npos && part.find('\0') == std::string_view::npos;
}

bool somethingAt(const std::string& path) { return fs::exists(fs::symlink_status(path)); }

// The file of a new tracker, named after its GUID; the GUID is replaced while
// it cannot name a file or its name is taken.
std::string newTrackerPath(const std::string& folder, std::string& guid) {
  for (;;) {
    if (canNameFile(guid)) {
      std::string path = LumenarDataPaths::join(folder, trackerOrmaxFileName(guid));
      if (!somethingAt(path)) return path;
    }
    guid = generateTrackerGuid();
  }
}

}  // namespace

TrackerLoadResult TrackerRepository::loadAll() const {
  const fs::path folder = trackersDirectory();
  TrackerLoadResult result;
  if (!fs::exists(folder)) return result;
  for (const fs::path& file : trackerFiles(folder)) {
    try {
      result.trackers.push_back(loadTrackerFile(file));
    } catch (...) {
      result.issues.push_back({file.filename().string(), describeError(std::current_exception())});
    }
  }
  sortByName(result.trackers);
  return result;
}

ReadingTracker TrackerRepository::save(const ReadingTracker& tracker) const {
  const std::string folder = trackersDirectory();
  fs::create_directories(folder);
  ReadingTracker saved = tracker;
  if (!saved.filePath || saved.filePath->empty()) saved.filePath = newTrackerPath(folder, saved.guid);
  OrmaxTracker::fromTracker(saved).save(*saved.filePath);
  return saved;
}

void TrackerRepository::deleteTracker(const ReadingTracker& tracker) const {
  if (!tracker.filePath || tracker.filePath->empty() || !somethingAt(*tracker.filePath)) return;
  fs::remove(*tracker.filePath);
}

}  // namespace lumenar
