/*
 * Holds the plain functions behind the profiles table and the editor. Language labels, the
 * editor's language list and the test for a known tag all come from the kInterfaceLanguages table,
 * so they agree on which languages count. Sorting uses the same menu labels that the table shows.
 * Nothing here keeps state; the localizations are passed in where text is needed.
 */
#include "features/typographic_profiles/screens/typographic_profiles_model.h"

#include <algorithm>

#include "core/base/utf16.h"

namespace lumenar {
namespace {

// Reduces the comparison to -1, 0 or 1. Units are compared by value, so "Zebra" (0x5A first) comes
// before "apple" (0x61). Converting matters beyond the basic plane: U+1F600 starts with unit
// 0xD83D and sorts before U+FF5E, while their UTF-8 bytes would give the opposite order.
int compareUnits(const std::string& a, const std::string& b) {
  const std::u16string ua = utf8ToUtf16(a);
  const std::u16string ub = utf8ToUtf16(b);
  return ua.compare(ub) < 0 ? -1 : (ua == ub ? 0 : 1);
}

// The typographic languages are the interface languages that name a menu
// label, by their language code ("pt" for Portuguese and its variants).
bool isTypographicLanguage(std::string_view languageTag) {
  return std::any_of(kInterfaceLanguages.begin(), kInterfaceLanguages.end(), [&](const InterfaceLanguage& row) {
    return !row.typographicMenuKey.empty() && row.language == languageTag;
  });
}

// labels runs parallel to kInterfaceLanguages, with an empty entry where a row names no message.
// Such rows are passed over even when their language matches, the first labelled match wins, and a
// tag without one comes back as it is.
std::string typographicLanguageLabel(const AppLocalizations& l10n,
                                     const std::array<std::optional<MessageId>, kInterfaceLanguageCount>& labels,
                                     std::string_view languageTag) {
  for (std::size_t i = 0; i < kInterfaceLanguageCount; ++i) {
    if (labels[i] && kInterfaceLanguages[i].language == languageTag) return l10n.text(*labels[i]);
  }
  return std::string(languageTag);
}

}  // namespace

std::string typographicLanguageMenuLabel(const AppLocalizations& l10n, std::string_view languageTag) {
  return typographicLanguageLabel(l10n, kInterfaceLanguageMessages<&InterfaceLanguage::typographicMenuKey>,
                                  languageTag);
}

std::string typographicLanguageShortLabel(const AppLocalizations& l10n, std::string_view languageTag) {
  return typographicLanguageLabel(l10n, kInterfaceLanguageMessages<&InterfaceLanguage::typographicShortKey>,
                                  languageTag);
}

std::vector<TypographicProfile> sortedTypographicProfiles(const AppLocalizations& l10n,
                                                          std::vector<TypographicProfile> profiles,
                                                          ProfileSortColumn column, bool ascending) {
  auto compare = [&](const TypographicProfile& a, const TypographicProfile& b) {
    const int names = compareUnits(a.name, b.name);
    const int languages = compareUnits(typographicLanguageMenuLabel(l10n, a.languageTag),
                                       typographicLanguageMenuLabel(l10n, b.languageTag));
    const int result = column == ProfileSortColumn::name ? (names != 0 ? names : languages)
                                                         : (languages != 0 ? languages : names);
    // Both directions use a strict test, so profiles equal in name and label are never "less" than
    // each other, as stable_sort requires. Negating the ascending test would break that. Full ties
    // keep their incoming order in either direction.
    return ascending ? result < 0 : result > 0;
  };
  std::stable_sort(profiles.begin(), profiles.end(), compare);
  return profiles;
}

std::vector<TypographicLanguageItem> typographicLanguageItems(const AppLocalizations& l10n,
                                                              std::string_view editedTag) {
  std::vector<TypographicLanguageItem> items;
  for (const InterfaceLanguage& row : kInterfaceLanguages) {
    // Rows without a menu key are left out, so a language that has several rows is listed only for
    // those that name a label.
    if (row.typographicMenuKey.empty()) continue;
    items.push_back({std::string(row.language), typographicLanguageMenuLabel(l10n, row.language)});
  }
  // A profile may carry a tag outside the table; without its own item the editor could not show
  // the current language as selected.
  if (!editedTag.empty() && !isTypographicLanguage(editedTag)) {
    items.push_back({std::string(editedTag), std::string(editedTag)});
  }
  return items;
}

// The samples contain straight quotes, three periods, a spaced hyphen, a verse range, square
// brackets and spaced or unspaced punctuation, so that the editor's switches have text to act on.
// "oe" occurs in "oeuvre" and also inside "joelhos" and "poet's". The view points at a string
// literal and stays valid for the life of the program.
std::u16string_view typographicSampleText(std::string_view languageTag) {
  if (languageTag == "fr") {
    return u"Le berger dit: \"L'Éternel est mon berger... je ne manquerai de rien.\" Son ami répond: \"Il a aussi "
           u"dit: 'Je ne craindrai aucun mal.'\" C'est la promesse du Psaume 23:1-4. L'oeuvre est accomplie! La "
           u"vallée est-elle la fin? Non: la porte reste ouverte; le chemin est sûr - et la [note] demeure à côté "
           u"du bâton du poète.";
  }
  if (languageTag == "pt") {
    return u"O pastor disse: \"O Senhor é o meu pastor... nada me faltará.\" O amigo respondeu: \"Ele também "
           u"disse: 'Não temerei mal algum.'\" É a promessa do Salmo 23:1-4. A obra está completa! O vale é o fim? "
           u"Não: a porta permanece aberta; o caminho é seguro - e a [nota] fica ao lado do cajado. Ele confia "
           u"n'Ele e se põe de joelhos.";
  }
  return u"The shepherd said, \"The Lord is my shepherd... I shall not want.\" His friend answered, \"He also said, "
         u"'I will fear no evil.'\" That is the promise of Psalm 23:1-4. The oeuvre is finished! Is the valley the "
         u"end? No: the door stands open; the path is sure - and the [note] remains beside the poet's staff.";
}

// Recognizes a refusal by a fragment of its English wording, and the first match wins. The
// fragments are therefore tied to the text that the validation produces: if that is reworded, the
// user sees the English message instead of a translated one.
std::string localizeTypographicValidationError(const AppLocalizations& l10n, const std::string& message) {
  auto has = [&](std::string_view part) { return message.find(part) != std::string::npos; };
  if (has("name must not be empty")) return l10n.typographicErrorNameEmpty();
  if (has("language is required")) return l10n.typographicErrorLanguageRequired();
  if (has("must be unique")) return l10n.typographicErrorNameUnique();
  if (has("Level 1 opening and closing")) return l10n.typographicErrorLevel1Quotes();
  return message;
}

TypographicProfile newTypographicProfile(const AppLocalizations& l10n, std::string id) {
  return defaultsForLanguage("en").copyWith(
      {.id = std::move(id), .name = l10n.typographicProfilesNewProfileName(), .isDefaultForLanguage = false});
}

}  // namespace lumenar
