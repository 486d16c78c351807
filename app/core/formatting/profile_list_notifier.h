#pragma once

// The cell shape of a profile list that the program owns: one notifier holds
// the list of a profile file (see profile_list_file.h), loaded on first use
// and written whole on every accepted change.
//
// A profile type's notifier derives from ProfileListNotifier<Codec> and gives
// the rules that differ between lists: where the file lies, what refuses a
// profile, which profiles lose their default flag to a new default, and what
// a duplicate drops. Changes return none on success or an English refusal
// message; a refusal changes nothing. A failed write is thrown, and the list
// stays as it was. A change after a failed first load loads again first.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/formatting/profile_file.h"
#include "core/formatting/profile_id.h"
#include "core/formatting/profile_list_file.h"
#include "core/state/container.h"
#include "core/state/loop_task.h"

namespace lumenar {

template <SeededProfileListCodec C>
class ProfileListNotifier : public AsyncNotifier<std::vector<typename C::Profile>> {
 public:
  using Profile = typename C::Profile;
  using List = std::vector<Profile>;

  // The first load, on a later turn of the loop (see loadProfileListFile). A
  // file that cannot be read does not fail it: the file is kept aside (see
  // loadIssue()) and the list is the seeds, written in its place. Fails only
  // when that write fails.
  Task<List> build() final {
    // Read afresh: the list does not follow a moved data root on its own.
    std::string path = profilesFile();
    // A named closure: GCC 12 destroys a lambda temporary of a co_await
    // expression twice.
    auto load = [path = std::move(path)] { return loadNow(path); };
    LoadOutcome outcome = co_await runOnLoop(this->loop(), std::move(load));
    loadIssue_ = std::move(outcome.issue);
    if (outcome.error) std::rethrow_exception(outcome.error);
    co_return std::move(outcome.profiles);
  }

  // Writes the list to `path` (the file of the live data root when none is
  // given), then makes a copy of it the value. Throws the file system's error
  // before anything is published.
  void persistProfiles(const List& profiles, std::optional<std::string> path = std::nullopt) {
    const std::string target = path ? *path : profilesFile();
    // A file the first load could not read and could not move is never
    // replaced silently: it goes aside now, or the change fails.
    keepPendingUnreadableFileAside(loadIssue_, target, std::chrono::system_clock::now());
    saveProfileListFile<C>(target, profiles);
    this->setData(profiles);
  }

  // Replaces the profile with the same id in place, or appends it; a new
  // default takes the flag as yieldDefault says. Returns refusal()'s message
  // against the other profiles, unchanged, when it refuses.
  Task<std::optional<std::string>> upsert(Profile profile) {
    auto turn = co_await this->beginOperation();
    List list = co_await listToChange();
    co_return upsertNow(std::move(list), std::move(profile));
  }

  // Stores duplicateOf() the profile, with a new id and the name followed
  // directly by nameSuffix. "Profile not found", or any refusal of upsert
  // ("Profile name must be unique" when the name is taken).
  Task<std::optional<std::string>> duplicate(std::string id, std::string nameSuffix) {
    auto turn = co_await this->beginOperation();
    List list = co_await listToChange();
    auto source = std::find_if(list.begin(), list.end(), [&](const Profile& p) { return p.id == id; });
    if (source == list.end()) co_return std::string("Profile not found");
    Profile copy = duplicateOf(*source, generateProfileId(), source->name + nameSuffix);
    co_return upsertNow(std::move(list), std::move(copy));
  }

  // The file that the first load found unreadable and where it was kept
  // aside; none after a clean load. Known once the cell holds its first value.
  const std::optional<ProfileFileIssue>& loadIssue() const { return loadIssue_; }

 protected:
  // The list's file under the live data root.
  virtual std::string profilesFile() = 0;
  // None when the profile may be stored beside the others, else the message.
  virtual std::optional<std::string> refusal(const Profile& profile, const List& others) const = 0;
  // Called after list[at] was stored: takes its default flag, if it has one,
  // from the profiles that may not share it.
  virtual void yieldDefault(List& list, std::size_t at) const = 0;
  // The stored copy of `source`, under the given id and name.
  virtual Profile duplicateOf(const Profile& source, std::string id, std::string name) const = 0;

  // The list an operation changes: the loaded one. After a first load that
  // failed (its seeds could not be written: a full or read-only disk) the
  // file is loaded again now, so that changes work as soon as the disk does;
  // fails with the error of that load.
  Task<List> listToChange() {
    std::optional<List> loaded;
    try {
      loaded = co_await this->awaitState();
    } catch (...) {
    }
    if (loaded) co_return std::move(*loaded);
    LoadOutcome outcome = loadNow(profilesFile());
    loadIssue_ = std::move(outcome.issue);
    if (outcome.error) std::rethrow_exception(outcome.error);
    this->setData(outcome.profiles);
    co_return std::move(outcome.profiles);
  }

  // The list without any profile of that id, in order.
  static List withoutId(const List& list, const std::string& id) {
    List out;
    for (const auto& p : list)
      if (p.id != id) out.push_back(p);
    return out;
  }

 private:
  // What the first load found, handed back from the loop turn that read the file.
  struct LoadOutcome {
    List profiles;
    std::optional<ProfileFileIssue> issue;
    std::exception_ptr error;
  };

  static LoadOutcome loadNow(const std::string& path) {
    LoadOutcome outcome;
    try {
      outcome.profiles = loadProfileListFile<C>(path, std::chrono::system_clock::now(), outcome.issue);
    } catch (...) {
      outcome.error = std::current_exception();
    }
    return outcome;
  }

  std::optional<std::string> upsertNow(List list, Profile profile) {
    if (auto message = refusal(profile, withoutId(list, profile.id))) return message;
    auto same = std::find_if(list.begin(), list.end(), [&](const Profile& p) { return p.id == profile.id; });
    const auto at = static_cast<std::size_t>(same - list.begin());
    if (same == list.end()) {
      list.push_back(std::move(profile));
    } else {
      *same = std::move(profile);
    }
    yieldDefault(list, at);
    persistProfiles(list);
    return std::nullopt;
  }

  std::optional<ProfileFileIssue> loadIssue_;
};

}  // namespace lumenar
