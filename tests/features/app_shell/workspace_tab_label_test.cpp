/*
 * Checks the text shown for a workspace tab and for the desktop window in four interface
 * languages. workspaceTabLabel builds a label from the tab's kind and title, and
 * desktopWindowTitle puts the active tab's text before the product name. Both take their words
 * from the AppLocalizations passed in, so each case builds one for its locale.
 */
#include "features/app_shell/models/workspace_tab_label.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace lumenar {
namespace {

using K = WorkspaceTabKind;

TEST(DesktopWindowTitleTest, ProductNameAloneOrAfterTheActiveTab) {
  for (AppLocale locale : {AppLocale::en, AppLocale::fr, AppLocale::pt, AppLocale::ptBr}) {
    const AppLocalizations l10n(locale);
    EXPECT_EQ(desktopWindowTitle(l10n, std::nullopt), "Lumenar");
    EXPECT_EQ(desktopWindowTitle(l10n, "John 3"), "John 3 \u2014 Lumenar");
    // The cast selects the form that takes a tab; a null tab counts as no active tab.
    EXPECT_EQ(desktopWindowTitle(l10n, static_cast<const WorkspaceTab*>(nullptr)), "Lumenar");
  }
  const WorkspaceTab pending{4, K::pending, std::nullopt};
  // The tab has no title, so the window shows the label of its kind.
  EXPECT_EQ(desktopWindowTitle(AppLocalizations(AppLocale::fr), &pending), "Nouvel onglet \u2014 Lumenar");
}

TEST(WorkspaceTabLabelTest, KindAndTitleInEachLanguage) {
  struct Case {
    K kind;
    std::optional<std::string> title;
    // en, fr, pt, pt_BR
    std::array<std::string, 4> labels;
  };
  // A title replaces the kind's word on search and reader tabs but follows it on tracker tabs. In
  // Portuguese the tracker's word before a title differs from the one shown alone.
  const Case cases[] = {
      {K::pending, std::nullopt, {"New tab", "Nouvel onglet", "Nova guia", "Nova guia"}},
      // A pending tab never shows a title, even one set by mistake.
      {K::pending, "John 3", {"New tab", "Nouvel onglet", "Nova guia", "Nova guia"}},
      {K::search, std::nullopt, {"Search", "Recherche", "Pesquisar", "Pesquisar"}},
      {K::search, "", {"Search", "Recherche", "Pesquisar", "Pesquisar"}},
      {K::search, "love", {"love", "love", "love", "love"}},
      {K::reader, std::nullopt, {"Reader", "Lecture", "Leitor", "Leitor"}},
      {K::reader, "John 3", {"John 3", "John 3", "John 3", "John 3"}},
      {K::tracker, std::nullopt, {"Tracker", "Suivi", "Rastreamento", "Rastreamento"}},
      {K::tracker, "NT 2027",
       {"Tracker: NT 2027", "Suivi : NT 2027", "Rastreador: NT 2027", "Rastreador: NT 2027"}},
      // The interface language's own word is shown alone; another
      // language's word is an ordinary title.
      {K::tracker, "Suivi", {"Tracker: Suivi", "Suivi", "Rastreador: Suivi", "Rastreador: Suivi"}},
      {K::tracker, "Tracker", {"Tracker", "Suivi : Tracker", "Rastreador: Tracker", "Rastreador: Tracker"}},
  };
  // Same order as the columns of labels, since one index reads both; a new locale needs a column
  // in each row.
  const std::array<AppLocale, 4> locales{AppLocale::en, AppLocale::fr, AppLocale::pt, AppLocale::ptBr};
  for (const Case& c : cases) {
    for (std::size_t i = 0; i < locales.size(); ++i) {
      const AppLocalizations l10n(locales[i]);
      SCOPED_TRACE(std::string(workspaceTabKindName(c.kind)) + " '" + c.title.value_or("(none)") + "' " +
                   std::string(l10n.localeName()));
      EXPECT_EQ(workspaceTabLabel(WorkspaceTab{1, c.kind, c.title}, l10n), c.labels[i]);
    }
  }
}

}  // namespace
}  // namespace lumenar
