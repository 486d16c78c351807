/*
 * Compares the action and key labels of the application shortcuts with expected texts in four
 * languages. The first test walks the real shortcut table beside kRows, a hand-written copy of the
 * expected labels, and asks for both labels of a row in each locale. The later tests pass
 * hand-built specs to appShortcutKeysLabel to show how it chooses between fixed text, a chord and
 * nothing, and check the error for an id without a row. The tests share only constant data, so
 * their order does not matter.
 */
#include "core/shortcuts/shortcut_labels.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

#include "l10n/app_localizations.h"

namespace lumenar {
namespace {

using I = AppShortcutId;

// Texts in the order en, fr, pt, pt_BR.
using Texts = std::array<std::string_view, 4>;

// The position of a locale here selects the column of a Texts array, so both must keep the same
// order. Index 1, for example, is French, and picks "Fermer l'onglet" for workspaceCloseTab.
constexpr std::array<AppLocale, 4> kLocales{AppLocale::en, AppLocale::fr, AppLocale::pt, AppLocale::ptBr};

// Expected labels of one shortcut. Texts holds string views, which is fine for the literals used
// below; a view of a temporary string would dangle.
struct RowLabels {
  AppShortcutId id;
  Texts action;
  Texts keys;
};

// Every row of the table, in table order.
const std::array<RowLabels, kAppShortcutIdCount> kRows{{
    {I::workspaceNewSearch,
     {"New search", "Nouvelle recherche", "Nova Pesquisa", "Nova Pesquisa"},
     {"Ctrl+T", "Ctrl+T", "Ctrl+T", "Ctrl+T"}},
    {I::workspaceNewTab,
     {"Choose tab type", "Choisir le type d'onglet", "escolha o tipo de aba", "escolha o tipo de aba"},
     {"Ctrl+N", "Ctrl+N", "Ctrl+N", "Ctrl+N"}},
    {I::workspaceCloseTab,
     {"Close tab", "Fermer l'onglet", "Fechar separador", "Fechar separador"},
     {"Ctrl+W", "Ctrl+W", "Ctrl+W", "Ctrl+W"}},
    {I::workspaceNextTab,
     {"Next tab", "Onglet suivant", "Separador seguinte", "Próxima aba"},
     {"Ctrl+Tab", "Ctrl+Tab", "Ctrl+Tab", "Ctrl+Tab"}},
    {I::workspacePreviousTab,
     {"Previous tab", "Onglet précédent", "Separador anterior", "Aba anterior"},
     {"Ctrl+Shift+Tab", "Ctrl+Maj+Tab", "Ctrl+Shift+Tab", "Ctrl+Shift+Tab"}},
    {I::workspaceNextTabPage,
     {"Next tab", "Onglet suivant", "Separador seguinte", "Próxima aba"},
     {"Ctrl+Page Down", "Ctrl+Page suivante", "Ctrl+Página seguinte", "Ctrl+Página seguinte"}},
    {I::workspacePreviousTabPage,
     {"Previous tab", "Onglet précédent", "Separador anterior", "Aba anterior"},
     {"Ctrl+Page Up", "Ctrl+Page précédente", "Ctrl+Página anterior", "Ctrl+Página anterior"}},
    {I::commandPalette,
     {"Actions", "Actions", "Ações", "Ações"},
     {"Ctrl+K", "Ctrl+K", "Ctrl+K", "Ctrl+K"}},
    {I::keyboardShortcuts,
     {"Keyboard shortcuts", "Raccourcis clavier", "Atalhos de teclado", "Atalhos de teclado"},
     {"Ctrl+Shift+K", "Ctrl+Maj+K", "Ctrl+Shift+K", "Ctrl+Shift+K"}},
    {I::userGuide,
     {"User guide", "Guide", "Guia do utilizador", "Guia do usuário"},
     {"F1", "F1", "F1", "F1"}},
    {I::searchFocusQuery,
     {"Focus the search field", "Placer le curseur dans la recherche", "Focar o campo de pesquisa",
      "Focar o campo de pesquisa"},
     {"Ctrl+F", "Ctrl+F", "Ctrl+F", "Ctrl+F"}},
    {I::searchRun,
     {"Run the search", "Lancer la recherche", "Executar a pesquisa", "Executar a pesquisa"},
     {"Ctrl+Enter", "Ctrl+Entrée", "Ctrl+Enter", "Ctrl+Enter"}},
    {I::searchHistoryBack,
     {"Previous search", "Recherche précédente", "Busca Anterior", "Busca Anterior"},
     {"Alt+Left", "Alt+Gauche", "Alternativo+Esquerda", "Alternativo+Esquerda"}},
    {I::searchHistoryForward,
     {"Next search", "Recherche suivante", "Busca Seguinte", "Busca Seguinte"},
     {"Alt+Right", "Alt+Droite", "Alternativo+Direita", "Alternativo+Direita"}},
    {I::searchPasteQuery,
     {"Paste into the search field", "Coller dans le champ de recherche", "Colar no campo de pesquisa",
      "Colar no campo de pesquisa"},
     {"Ctrl+V", "Ctrl+V", "Ctrl+V", "Ctrl+V"}},
    {I::searchTypeToQuery,
     {"Type into the search field", "Saisir dans le champ de recherche", "Escrever no campo de pesquisa",
      "Digitar no campo de pesquisa"},
     {"A character key", "Une touche de caractère", "Uma tecla de carácter", "Uma tecla de caractere"}},
    {I::searchRestoreQuery,
     {"Restore the last search", "Restaurer la dernière recherche", "Restaurar a última pesquisa",
      "Restaurar a última pesquisa"},
     {"Esc", "Échap", "Esc", "Esc"}},
    {I::searchFocusResults,
     {"Move into the results", "Entrer dans les résultats", "Entrar nos resultados", "Entrar nos resultados"},
     {"Down", "Bas", "Baixo", "Baixo"}},
    {I::resultsMove,
     {"Move the selection", "Déplacer la sélection", "Mover a seleção", "Mover a seleção"},
     {"Up / Down, Home, End, Page Up / Page Down", "Haut / Bas, Début, Fin, Page précédente / Page suivante",
      "Cima / Baixo, Início, Fim, Página anterior / Página seguinte",
      "Cima / Baixo, Início, Fim, Página anterior / Página seguinte"}},
    {I::resultsReturnToQuery,
     {"Return to the search field", "Revenir au champ de recherche", "Voltar ao campo de pesquisa",
      "Voltar ao campo de pesquisa"},
     {"Up on the first row", "Haut sur la première ligne", "Cima na primeira linha", "Cima na primeira linha"}},
    {I::resultsMoveFocusOnly,
     {"Move the focus without changing the selection", "Déplacer le focus sans changer la sélection",
      "Mover o foco sem alterar a seleção", "Mover o foco sem alterar a seleção"},
     {"Ctrl+Up / Down, Ctrl+Home, Ctrl+End", "Ctrl+Haut / Bas, Ctrl+Début, Ctrl+Fin",
      "Ctrl+Cima / Baixo, Ctrl+Início, Ctrl+Fim", "Ctrl+Cima / Baixo, Ctrl+Início, Ctrl+Fim"}},
    {I::resultsExtendSelection,
     {"Extend the selection", "Étendre la sélection", "Alargar a seleção", "Estender a seleção"},
     {"Shift + navigation", "Maj + navigation", "Shift + navegação", "Shift + navegação"}},
    {I::resultsSelectAll,
     {"Select all", "Tout sélectionner", "Selecionar tudo", "Selecionar tudo"},
     {"Ctrl+A", "Ctrl+A", "Ctrl+A", "Ctrl+A"}},
    {I::resultsCopyDefault,
     {"Copy with the default profile", "Copier avec le profil par défaut", "Copiar com o perfil padrão",
      "Copiar com o perfil padrão"},
     {"Ctrl+C", "Ctrl+C", "Ctrl+C", "Ctrl+C"}},
    {I::resultsToggleFocused,
     {"Toggle the focused row", "Basculer la ligne focalisée", "Alternar a linha em foco",
      "Alternar a linha em foco"},
     {"Ctrl+Space", "Ctrl+Espace", "Ctrl+Espaço", "Ctrl+Espaço"}},
    {I::resultsClearSelection,
     {"Clear the selection", "Effacer la sélection", "Limpar a seleção", "Limpar a seleção"},
     {"Esc", "Échap", "Esc", "Esc"}},
    {I::copyChordCancel,
     {"Cancel a second key while a copy shortcut is waiting.",
      "Annuler la deuxième touche pendant l’attente d’un raccourci de copie.",
      "Cancelar a segunda tecla enquanto um atalho de cópia está à espera.",
      "Cancelar a segunda tecla enquanto um atalho de cópia está em espera."},
     {"Esc", "Échap", "Esc", "Esc"}},
}};

// Rows are matched by position, so this pins the order of the table as well as its texts. A
// shortcut added to the table needs a row at the same place in kRows, with four texts for the
// action and four for the keys.
TEST(AppShortcutLabels, EveryRowInEveryLanguage) {
  const auto table = appShortcutTable();
  // Must stop the test on a mismatch, because the loop below uses one index for both sequences and
  // would otherwise run past the end of a shorter table.
  ASSERT_EQ(table.size(), kRows.size());
  for (std::size_t r = 0; r < kRows.size(); ++r) {
    const RowLabels& row = kRows[r];
    // Also stops at once: after one misplaced id the following rows would be compared with the
    // wrong texts and bury the real cause.
    ASSERT_EQ(table[r].id, row.id) << "row " << r;
    for (std::size_t l = 0; l < kLocales.size(); ++l) {
      // The localizations are built anew for each locale, so a label can depend only on the locale
      // and the row passed in.
      const AppLocalizations l10n(kLocales[l]);
      SCOPED_TRACE(appShortcutIdName(row.id) + " " + std::string(l10n.localeName()));
      EXPECT_EQ(appShortcutActionLabel(l10n, row.id), row.action[l]);
      // The spec is fetched by id through builtInShortcut, not taken from table[r], so the lookup
      // by id is exercised for each row too.
      EXPECT_EQ(appShortcutKeysLabel(l10n, builtInShortcut(row.id)), row.keys[l]);
    }
  }
}

// Builds labels from chords the table need not contain. The modifier names and the names of known
// keys follow the locale, while the "+" separator and the modifier order stay the same: ENTER with
// three modifiers gives "Ctrl+Shift+Alt+Enter" in English and "Ctrl+Maj+Alt+Entrée" in French.
TEST(AppShortcutLabels, ChordFormOrdersModifiersAndKeepsUnnamedKeys) {
  struct Case {
    // The initializers below give Ctrl, Shift, Alt and then the key name, in that order. The three
    // flags are plain booleans, so swapping two of them still compiles and only shows as a wrong
    // label.
    AppShortcutChord chord;
    AppLocale locale;
    std::string_view expected;
  };
  const Case cases[] = {
      // Ctrl, then Shift, then Alt, then the key.
      {{true, true, true, "ENTER"}, AppLocale::en, "Ctrl+Shift+Alt+Enter"},
      {{true, true, true, "ENTER"}, AppLocale::fr, "Ctrl+Maj+Alt+Entrée"},
      {{true, true, true, "SPACE"}, AppLocale::ptBr, "Ctrl+Shift+Alternativo+Espaço"},
      {{false, true, false, "TAB"}, AppLocale::fr, "Maj+Tab"},
      // Keys without a display name show as stored.
      {{false, false, false, "ESCAPE"}, AppLocale::fr, "ESCAPE"},
      {{true, false, false, "F12"}, AppLocale::pt, "Ctrl+F12"},
      // No key, no chord: never a lone "Ctrl+".
      {{true, false, false, ""}, AppLocale::en, ""},
  };
  for (const auto& c : cases) {
    const AppLocalizations l10n(c.locale);
    SCOPED_TRACE(std::string(c.expected));
    // The id is the same in each case, though its own row reads "Ctrl+T". The expected texts
    // follow c.chord instead, which shows that the label is made from the spec passed in and not
    // looked up again by id.
    const AppShortcutSpec spec{I::workspaceNewSearch, AppShortcutGroup::workspace, c.chord, false};
    EXPECT_EQ(appShortcutKeysLabel(l10n, spec), c.expected);
  }
}

// Covers the two ends of the choice: fixed text comes before a chord, and a spec with neither
// gives an empty string instead of an error.
TEST(AppShortcutLabels, FixedTextWinsAndARowWithoutEitherIsEmpty) {
  const AppLocalizations fr(AppLocale::fr);
  // A fixed-text row keeps its text even when handed a chord.
  const AppShortcutSpec esc{I::copyChordCancel, AppShortcutGroup::copy,
                            AppShortcutChord{true, false, false, "W"}, false};
  // The chord alone would read "Ctrl+W". The fixed text belongs to the id copyChordCancel, so it
  // is found even though this spec was built by hand.
  EXPECT_EQ(appShortcutKeysLabel(fr, esc), "Échap");
  // The table row of searchRun shows "Ctrl+Entrée" in French, but this spec has no chord and the
  // id has no fixed text. The result is empty, because the missing chord is not filled in from the
  // table.
  const AppShortcutSpec bare{I::searchRun, AppShortcutGroup::search, std::nullopt, false};
  EXPECT_EQ(appShortcutKeysLabel(fr, bare), "");
}

TEST(AppShortcutLabels, UnknownIdFailsAsTheTableDoes) {
  const AppLocalizations en(AppLocale::en);
  try {
    // The value 99 stands for an id with no row. The error text contains the number, since such an
    // id has no name to print.
    appShortcutActionLabel(en, static_cast<AppShortcutId>(99));
    // Reached only if the call above returns. Without it the test would pass when nothing is
    // thrown.
    FAIL() << "expected a state error";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "Missing shortcut spec for AppShortcutId.99");
  }
}

}  // namespace
}  // namespace lumenar
