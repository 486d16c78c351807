#include "features/app_shell/models/workspace_banners.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "support/temp_folder.h"

namespace lumenar {
namespace {

TEST(WorkspaceBanners, SessionOnTheStandardFolder) {
  EXPECT_EQ(dataRootSessionBannerText(AppLocalizations(AppLocale::en), std::nullopt), std::nullopt);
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

TEST(WorkspaceBanners, CatalogLoadIssuesOnePerLine) {
  const AppLocalizations en(AppLocale::en);
  TempFolder folder;
  // Two Bibles of a format version that this build cannot read.
  folder.write("bibles/bible.en.a.ormax", "---\normax:\n  type: bible\n  version: 7\n---\n");
  folder.write("bibles/bible.en.b.ormax", "---\normax:\n  type: bible\n  version: 7\n---\n");
  const BibleCatalog broken = BibleCatalog::loadFromBiblesDirectoryNow(folder.path("bibles"));
  ASSERT_EQ(broken.loadIssues().size(), 2u);
  const auto text = catalogLoadIssuesBannerText(en, AsyncValue<BibleCatalog>::withData(broken));
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, en.catalogLoadIssuesMessage() + "\n" + broken.loadIssues()[0].message + "\n" +
                       broken.loadIssues()[1].message);
  EXPECT_TRUE(text->starts_with("Some files could not be loaded. Other editions stay available."));
  // While reloading the last catalog's issues stay.
  EXPECT_EQ(catalogLoadIssuesBannerText(en, AsyncValue<BibleCatalog>::withData(broken).reloading()), text);

  EXPECT_EQ(catalogLoadIssuesBannerText(en, AsyncValue<BibleCatalog>::loading()), std::nullopt);
  EXPECT_EQ(catalogLoadIssuesBannerText(
                en, AsyncValue<BibleCatalog>::withError(std::make_exception_ptr(std::runtime_error("no folder")))),
            std::nullopt);
  EXPECT_EQ(catalogLoadIssuesBannerText(en, AsyncValue<BibleCatalog>::withData(BibleCatalog{})), std::nullopt);
}

}  // namespace
}  // namespace lumenar
