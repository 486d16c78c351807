/*
 * Compares the texts of the startup failure screens with the lines a user reads. The data folder
 * screen takes its lines from the exception: the path as written, the resolved path where it
 * differs, and the reason, followed by a fixed explanation. The general error screen passes its
 * message on as the one line under its own title.
 */
#include "features/app_shell/models/startup_failure_texts.h"

#include <gtest/gtest.h>

namespace lumenar {
namespace {

const char* const kExplanation =
    "You can quit and fix datapath.txt, or use the standard folder for this session only. The custom path in "
    "datapath.txt will not be changed.";

TEST(StartupFailureTextsTest, ChoiceScreenForARelativePointerHasNoResolvedLine) {
  DesktopDataPathUnavailableException failure("rel/data", "rel/data",
                                              "Relative paths are only supported in portable (USB) mode.");
  EXPECT_EQ(dataPathChoiceTexts(failure),
            (StartupFailureTexts{"Lumenar cannot open your data folder",
                                 {"Path: rel/data", "Relative paths are only supported in portable (USB) mode.",
                                  kExplanation}}));
}

TEST(StartupFailureTextsTest, ChoiceScreenShowsWhereTheHomeFormLeads) {
  // The second argument differs from the first here, so a "Resolved to:" line stands between the
  // path and the reason. With equal arguments, as in the test above, it would just repeat the
  // path.
  DesktopDataPathUnavailableException failure("~/gone/data", "/home/u/gone/data",
                                              "The parent folder does not exist (drive or cloud folder may be offline).");
  EXPECT_EQ(dataPathChoiceTexts(failure).lines,
            (std::vector<std::string>{"Path: ~/gone/data", "Resolved to: /home/u/gone/data",
                                      "The parent folder does not exist (drive or cloud folder may be offline).",
                                      kExplanation}));
  EXPECT_EQ(dataPathChoiceUseStandardFolderLabel(), "Use standard folder for this session");
  EXPECT_EQ(dataPathChoiceQuitLabel(), "Quit");
}

TEST(StartupFailureTextsTest, ErrorScreenShowsTheMessage) {
  EXPECT_EQ(dataRootErrorTexts("HOME is not set."),
            (StartupFailureTexts{"Lumenar cannot start", {"HOME is not set."}}));
}

}  // namespace
}  // namespace lumenar
