// What a person reads when a document cannot be written because the disk is
// full or read-only: the sentence built from the writers' real errors on a
// small file system of the test's own, naming the document and the cause,
// never the library's text or the path, which go to the log.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/base/manual_event_loop.h"
#include "core/paths/lumenar_data_path_provider.h"
#include "faults/data_root_layout.h"
#include "faults/scratch_mount.h"
#include "features/copy_profiles/providers/copy_profiles_provider.h"
#include "features/settings/cell_test_support.h"
#include "features/settings/repositories/json_prefs_store.h"
#include "features/tracker/providers/tracker_providers.h"
#include "l10n/save_failure_message.h"

namespace lumenar::faults {
namespace {

using ::testing::HasSubstr;

const TrackerDate kDay{std::chrono::year(2025), std::chrono::month(3), std::chrono::day(9)};

// The tracker and the setting are stored while the disk still works, and the test then brings on
// the fault it was given. Both cells and the settings store are open by that time.
class SaveFailureWords : public ::testing::TestWithParam<Fault> {
 protected:
  void SetUp() override {
    // The skip returns from SetUp, and GoogleTest then leaves out the test body, so nothing
    // touches the null disk_ and container_.
    LUMENAR_REQUIRE_MOUNTS();
    disk_ = std::make_unique<ScratchMount>();
    data_ = makeDataRootLayout(disk_->path("data"));
    container_ = std::make_unique<Container>(loop_, std::vector<Override>{overrideWith(lumenarDataPathProvider, data_)});
    container_->read(trackersProvider);
    container_->read(copyProfilesProvider);
    // Lets both cells finish loading while writes still work. A missing profile file is seeded at
    // its first load, and that write must not be the one that meets the fault.
    loop_.drain();
    auto made = testing::settle(loop_, trackers().upsert(newTrackerDraft(kDay).copyWith({.name = "Year"})));
    // A fatal failure here also keeps the body from running, so year() can rely on one tracker
    // being there. The streamed text, and with it the move, is evaluated only when the check
    // fails.
    ASSERT_FALSE(made.hasError()) << testing::errorOf(std::move(made));
    settings_ = JsonPrefsStore::open(data_.settingsFile());
    settings_->setString("ui.locale", "fr");
  }

  TrackersNotifier& trackers() { return container_->notifier(trackersProvider); }
  ReadingTracker year() { return container_->read(trackersProvider).value().at(0); }

  // The sentence for `error` in English, after checking that the log keeps
  // what the person is not shown.
  std::string shownFor(const SavedItem& item, const std::exception_ptr& error, SaveAction action) {
    ::testing::internal::CaptureStderr();
    // The call returns the sentence and writes the log line to stderr, so one capture around it
    // yields both. The data root is an absolute path, so a sentence without a slash cannot contain
    // it.
    std::string shown = reportSaveFailure(AppLocalizations(AppLocale::en), item, error, action);
    const std::string logged = ::testing::internal::GetCapturedStderr();
    EXPECT_THAT(logged, HasSubstr("filesystem error: "));
    EXPECT_THAT(logged, HasSubstr(data_.root));
    EXPECT_THAT(shown, ::testing::Not(HasSubstr("/")));
    return shown;
  }

  // Declared first and so destroyed last: the settings store, the container and the loop are gone
  // before the file system under them is unmounted.
  std::unique_ptr<ScratchMount> disk_;
  LumenarDataPath data_;
  ManualEventLoop loop_;
  std::unique_ptr<Container> container_;
  std::shared_ptr<JsonPrefsStore> settings_;
};

// The deletion comes last because, where it works, it gives back the tracker file's space and
// inode, and a write after it might no longer fail.
TEST_P(SaveFailureWords, NameTheDocumentAndTheCause) {
  const Fault fault = GetParam();
  // Running out of blocks and running out of inodes both reach the program as ENOSPC, so fullDisk
  // and noInodes share one sentence.
  const std::string cause = fault == Fault::readOnly ? "The disk or the folder is read-only."
                                                     : "The disk is full: free some space, then try again.";
  const ReadingTracker tracker = year();
  disk_->apply(fault);

  auto tapped = testing::settle(loop_, trackers().updateReadStatus(1, tracker.guid, true, kDay, 3));
  ASSERT_TRUE(tapped.hasError());
  EXPECT_EQ(shownFor(SavedItem::tracker(tracker.name), tapped.error(), SaveAction::save),
            "Could not save the tracker “Year”. " + cause);

  std::exception_ptr settingsError;
  // The store throws from the call itself, while the cells hand back a result holding the error.
  // Catching it into an exception_ptr gives shownFor the same kind of argument; if nothing is
  // thrown the pointer stays null and the assertion below stops the test.
  try {
    settings_->setString("ui.locale", "pt_BR");
  } catch (...) {
    settingsError = std::current_exception();
  }
  ASSERT_TRUE(settingsError);
  EXPECT_EQ(shownFor(SavedItem::settings(), settingsError, SaveAction::save), "Could not save the settings. " + cause);

  auto upserted = testing::settle(loop_, container_->notifier(copyProfilesProvider)
                                             .upsert(builtinDefaultCopyProfile().copyWith(
                                                 {.id = "mine", .name = "Mine", .isDefault = false,
                                                  .shortcut1 = CopyShortcutChord{}})));
  ASSERT_TRUE(upserted.hasError());
  EXPECT_EQ(shownFor(SavedItem::copyProfiles(), upserted.error(), SaveAction::save),
            "Could not save the copy profiles. " + cause);

  // A deletion needs no space: only a read-only disk refuses it.
  auto deleted = testing::settle(loop_, trackers().deleteTracker(tracker.guid));
  if (fault == Fault::readOnly) {
    ASSERT_TRUE(deleted.hasError());
    EXPECT_EQ(shownFor(SavedItem::tracker(tracker.name), deleted.error(), SaveAction::remove),
              "Could not delete the tracker “Year”. The disk or the folder is read-only.");
    // In the person's language.
    EXPECT_EQ(saveFailureMessage(AppLocalizations(AppLocale::fr), SavedItem::tracker(tracker.name), deleted.error(),
                                 SaveAction::remove),
              "Impossible de supprimer le suivi « Year ». Le disque ou le dossier est en lecture seule.");
  } else {
    EXPECT_FALSE(deleted.hasError()) << testing::errorOf(std::move(deleted));
  }
}

// The fault's name becomes the end of the test name, as in NameTheDocumentAndTheCause/fullDisk.
INSTANTIATE_TEST_SUITE_P(, SaveFailureWords, ::testing::Values(Fault::fullDisk, Fault::noInodes, Fault::readOnly),
                         [](const auto& info) { return std::string(faultName(info.param)); });

}  // namespace
}  // namespace lumenar::faults
