/*
 * Compares banner texts with what a user reads after trouble with the data folder or with loading
 * the catalog. The functions return no value when there is nothing to say, so a caller can tell
 * that from an empty text. dataRootBannerText() joins the session text and the move text, which
 * are also tested on their own. The catalog text comes from an asynchronous value, whose state
 * decides whether there is a catalog to look at.
 */
#include "features/app_shell/models/workspace_banners.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace lumenar {
namespace {

TEST(WorkspaceBanners, SessionOnTheStandardFolder) {
  EXPECT_EQ(dataRootSessionBannerText(AppLocalizations(AppLocale::en), std::nullopt), std::nullopt);
  // The standard folder is the first field and the folder that would not open the second, the
  // reverse of their order in the text. Swapped paths would still compile, as both are strings.
  const DataRootSessionInfo session{"/home/u/.local/share/lumenar", "/media/usb/Data"};
  EXPECT_EQ(dataRootSessionBannerText(AppLocalizations(AppLocale::en), session),
            "Could not open /media/usb/Data. This session is using the standard folder: /home/u/.local/share/lumenar");
  EXPECT_EQ(dataRootSessionBannerText(AppLocalizations(AppLocale::fr), session),
            "Impossible d'ouvrir /media/usb/Data. Cette session utilise le dossier standard : "
            "/home/u/.local/share/lumenar");
  EXPECT_EQ(dataRootSessionBannerText(AppLocalizations(AppLocale::ptBr), session),
            "Não foi possível abrir /media/usb/Data. Esta sessão está usando a pasta padrão: "
            "/home/u/.local/share/lumenar");
}

TEST(WorkspaceBanners, AMoveKilledInAnEarlierRun) {
  const AppLocalizations en(AppLocale::en);
  // switched tells whether the new folder had taken over. leftoversRemain then means different
  // things: before the switch it is the partial copy in the new place, after it the old data.
  struct Case {
    bool switched;
    bool leftoversRemain;
    std::optional<std::string> text;
  };
  const std::vector<Case> cases{
      {false, false,
       "The move of the data folder to /media/usb/Data was cut short. Its partial copy there was removed; your data "
       "is still in /home/u/Data."},
      {false, true,
       "The move of the data folder to /media/usb/Data was cut short. Your data is still in /home/u/Data; the "
       "partial copy in /media/usb/Data could not be removed, you can delete it."},
      // The move had gone through: only old data that stayed is worth a word.
      {true, false, std::nullopt},
      {true, true, "The new folder is active, but the old folder could not be deleted: /home/u/Data"},
  };
  for (const Case& c : cases) {
    // The two flags are printed side by side, such as truefalse, and name the failing case.
    SCOPED_TRACE(::testing::Message() << c.switched << c.leftoversRemain);
    const InterruptedDataFolderMove move{"/home/u/Data", "/media/usb/Data", c.switched, c.leftoversRemain};
    EXPECT_EQ(interruptedDataFolderMoveText(en, move), c.text);
    // Without a session the joined text is the move text alone, with no line break, and there is
    // no value when the move has none.
    EXPECT_EQ(dataRootBannerText(en, std::nullopt, move), c.text);
  }
  EXPECT_EQ(interruptedDataFolderMoveText(AppLocalizations(AppLocale::fr),
                                          InterruptedDataFolderMove{"/home/u/Data", "/media/usb/Data", false, false}),
            "Le déplacement du dossier de données vers /media/usb/Data a été interrompu. Sa copie partielle y a été "
            "supprimée ; vos données sont toujours dans /home/u/Data.");
  EXPECT_EQ(dataRootBannerText(en, std::nullopt, std::nullopt), std::nullopt);
  // A session on the standard folder and a move: one line each.
  const DataRootSessionInfo session{"/home/u/.local/share/lumenar", "/media/usb/Data"};
  // The session comes first and the move second, with a line break between them and none at the
  // end.
  EXPECT_EQ(dataRootBannerText(en, session, InterruptedDataFolderMove{"/home/u/Data", "/media/usb/Data", true, true}),
            "Could not open /media/usb/Data. This session is using the standard folder: /home/u/.local/share/lumenar\n"
            "The new folder is active, but the old folder could not be deleted: /home/u/Data");
}

TEST(WorkspaceBanners, CatalogLoadIssuesOnePerLine) {
  const AppLocalizations en(AppLocale::en);
  TempFolder folder;
  // Two Bibles of a format version that this build cannot read.
  folder.write("bibles/bible.en.a.ormax", "---\normax:\n  type: bible\n  version: 7\n---\n");
  folder.write("bibles/bible.en.b.ormax", "---\normax:\n  type: bible\n  version: 7\n---\n");
  // Files it cannot read do not stop the load: the catalog still comes back and carries one issue
  // for each of these two.
  const BibleCatalog broken = BibleCatalog::loadFromBiblesDirectoryNow(folder.path("bibles"));
  // A wrong count has to stop the test here, because the issues are read by index below.
  ASSERT_EQ(broken.loadIssues().size(), 2u);
  const auto text = catalogLoadIssuesBannerText(en, AsyncValue<BibleCatalog>::withData(broken));
  ASSERT_TRUE(text);
  // The expected text is built from the issues' own messages, so their wording can change without
  // breaking this test. The heading is pinned separately by the next check.
  EXPECT_EQ(*text, en.catalogLoadIssuesMessage() + "\n" + broken.loadIssues()[0].message + "\n" +
                       broken.loadIssues()[1].message);
  EXPECT_TRUE(text->starts_with("Some files could not be loaded. Other editions stay available."));
  // While reloading the last catalog's issues stay.
  EXPECT_EQ(catalogLoadIssuesBannerText(en, AsyncValue<BibleCatalog>::withData(broken).reloading()), text);

  // A first load, an error and a catalog without issues all give no banner. The error brings no
  // catalog to list issues from, and its own message does not appear in this text.
  EXPECT_EQ(catalogLoadIssuesBannerText(en, AsyncValue<BibleCatalog>::loading()), std::nullopt);
  EXPECT_EQ(catalogLoadIssuesBannerText(
                en, AsyncValue<BibleCatalog>::withError(std::make_exception_ptr(std::runtime_error("no folder")))),
            std::nullopt);
  EXPECT_EQ(catalogLoadIssuesBannerText(en, AsyncValue<BibleCatalog>::withData(BibleCatalog{})), std::nullopt);
}

}  // namespace
}  // namespace lumenar
