#include "features/app_shell/models/workspace_tab_label.h"

#include <gtest/gtest.h>

namespace lumenar {
namespace {

TEST(DesktopWindowTitleTest, ProductNameAloneOrAfterTheActiveTab) {
  for (AppLocale locale : {AppLocale::en, AppLocale::fr, AppLocale::pt, AppLocale::ptBr}) {
    const AppLocalizations l10n(locale);
    EXPECT_EQ(desktopWindowTitle(l10n, std::nullopt), "Lumenar");
    EXPECT_EQ(desktopWindowTitle(l10n, "John 3"), "John 3 \u2014 Lumenar");
  }
}

}  // namespace
}  // namespace lumenar
