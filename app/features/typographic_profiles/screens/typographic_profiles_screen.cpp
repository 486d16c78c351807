/*
 * Fits the shared profile table page to typographic profiles. TypographicProfilesKind names the
 * provider, and setup supplies what is particular to this kind: texts, columns, sorting, new
 * profiles, row contents and the editor to open. The page itself is the ProfileTablePage template
 * instantiated with that kind.
 */
#include "features/typographic_profiles/screens/typographic_profiles_screen.h"

#include <utility>

#include "features/typographic_profiles/screens/typographic_profile_editor.h"

namespace lumenar {
namespace {

// A profile that is its language's default carries a chip naming the
// language; the language column shows the tag's menu label.
void fillTypographicRow(const AppLocalizations& l10n, DesktopTableCells& cells, const TypographicProfile& profile) {
  std::optional<std::string> chip;
  if (profile.isDefaultForLanguage) {
    chip = l10n.typographicProfilesDefaultChip(typographicLanguageShortLabel(l10n, profile.languageTag));
  }
  // Cells are appended in the order of the columns in setup, name and then language; a change to
  // one order needs the same change in the other. An empty chip leaves the name alone in its cell.
  cells.append(profileNameCell(profile.name, chip));
  auto* language =
      profileStyledLabel(typographicLanguageMenuLabel(l10n, profile.languageTag), TextStyleRole::bodyMedium);
  language->set_valign(Gtk::ALIGN_START);
  cells.append(*language);
}

}  // namespace

const ProfilePageSetup<TypographicProfile, ProfileSortColumn>& TypographicProfilesKind::setup() {
  using M = MessageId;
  // Built on the first call and shared afterwards, so the functions in it keep no state and get
  // the localizations as an argument. The messages are given by position: moving one would put its
  // text in another's place. Rows start sorted by language, with the name deciding ties.
  static const ProfilePageSetup<TypographicProfile, ProfileSortColumn> kSetup{
      .widgetPrefix = "typographic-profile", .doubleTapOnPress = false, .initialSort = ProfileSortColumn::language,
      .messages = {M::typographicProfilesNew, M::typographicProfilesModify, M::typographicProfilesDuplicate,
                   M::typographicProfilesDelete, M::typographicProfilesEmpty, M::typographicProfilesCancel,
                   M::typographicProfilesDuplicateSuffix, M::typographicProfilesDeleteTitle,
                   M::typographicProfilesDeleteConfirmBody, M::typographicProfilesLoadError},
      .savedItem = SavedItem::typographicProfiles(),
      .columns =
          [](const AppLocalizations& l10n) {
            return std::vector<DesktopTableColumn<ProfileSortColumn>>{
                {.label = l10n.typographicProfilesColumnName(), .flex = 3, .sortKey = ProfileSortColumn::name},
                {.label = l10n.typographicProfilesColumnLanguage(),
                 .flex = 2,
                 .sortKey = ProfileSortColumn::language}};
          },
      .sorted = sortedTypographicProfiles,
      .fresh = [](const AppLocalizations& l10n) { return newTypographicProfile(l10n, generateTypographicProfileId()); },
      .fillRow = fillTypographicRow,
      .edit = [](Gtk::Widget& context, Container& container, const TypographicProfile& profile,
                 bool isNew) { return TypographicProfileEditor::show(context, container, profile, isNew); }};
  return kSetup;
}

}  // namespace lumenar
