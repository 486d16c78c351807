/*
 * Tells the shared profile table page how copy profiles are listed, sorted, created, edited and
 * deleted. Everything sits in one constant record of message ids, columns and callbacks, handed
 * out by setup. The callbacks capture nothing and work only on the localizations, container and
 * profiles passed to them.
 */
#include "features/copy_profiles/screens/copy_profiles_screen.h"

#include <utility>

#include "features/copy_profiles/screens/copy_profile_editor.h"

namespace lumenar {

const ProfilePageSetup<CopyProfile, CopyProfileSortColumn>& CopyProfilesKind::setup() {
  using M = MessageId;
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // for the page.
  static const ProfilePageSetup<CopyProfile, CopyProfileSortColumn> kSetup{
      .widgetPrefix = "copy-profile", .doubleTapOnPress = true, .initialSort = CopyProfileSortColumn::name,
      .messages = {M::copyProfilesNew, M::copyProfilesModify, M::copyProfilesDuplicate, M::copyProfilesDelete,
                   M::copyProfilesEmpty, M::copyProfilesCancel, M::copyProfilesDuplicateSuffix,
                   M::copyProfilesDeleteTitle, M::copyProfilesDeleteConfirmBody, M::copyProfilesLoadError},
      .savedItem = SavedItem::copyProfiles(),
      .columns =
          [](const AppLocalizations& l10n) {
            // fillRow appends its cells in this same order, name then shortcut, so a column added
            // or moved here needs the same change there.
            return std::vector<DesktopTableColumn<CopyProfileSortColumn>>{
                {.label = l10n.copyProfilesColumnName(), .flex = 3, .sortKey = CopyProfileSortColumn::name},
                {.label = l10n.copyProfilesColumnShortcut(), .flex = 2, .sortKey = CopyProfileSortColumn::shortcut}};
          },
      .sorted = [](const AppLocalizations&, std::vector<CopyProfile> profiles, CopyProfileSortColumn column,
                   bool ascending) { return sortedCopyProfiles(std::move(profiles), column, ascending); },
      .fresh = [](const AppLocalizations& l10n) { return newCopyProfile(l10n, generateCopyProfileId()); },
      .fillRow =
          [](const AppLocalizations& l10n, DesktopTableCells& cells, const CopyProfile& profile) {
            // Only the default profile passes a chip text; nullopt leaves the others without one.
            cells.append(profileNameCell(
                profile.name, profile.isDefault ? std::optional(l10n.copyProfilesDefaultChip()) : std::nullopt));
            auto* shortcut = profileStyledLabel(copyProfileShortcutLabel(profile), TextStyleRole::bodySmall);
            // Holds the shortcut at the top of its cell when the row is taller than the label.
            shortcut->set_valign(Gtk::ALIGN_START);
            cells.append(*shortcut);
          },
      .edit = [](Gtk::Widget& context, Container& container, const CopyProfile& profile,
                 bool isNew) { return CopyProfileEditor::show(context, container, profile, isNew); },
      .deleteRefusal = localizeCopyDeleteRefusal};
  return kSetup;
}

}  // namespace lumenar
