#pragma once

// What the copy profiles page and its editor show, without GTK: shortcut
// labels and the table's order, the profile New opens, the chords built
// from the editor's fields, the live example, the glue control's choices
// and the refusals in the interface language.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/formatting/copy_profile/copy_profile.h"
#include "core/formatting/reference_profile/reference_profile.h"
#include "core/formatting/typographic_profile/typographic_profile.h"
#include "l10n/app_localizations.h"

namespace lumenar {

enum class CopyProfileSortColumn { name, shortcut };

// The menu label of the profile's chords, or "—" when it has no first chord.
std::string copyProfileShortcutLabel(const CopyProfile& profile);

// A sorted copy: by name then shortcut label, or the reverse, comparing
// UTF-16 code units; descending negates the comparison.
std::vector<CopyProfile> sortedCopyProfiles(std::vector<CopyProfile> profiles, CopyProfileSortColumn column,
                                            bool ascending);

// The built-in profile under a new id and the localized name, not default
// and without chords.
CopyProfile newCopyProfile(const AppLocalizations& l10n, std::string id);

// The empty chord when not assigned; else the chord's modifiers and the key
// text trimmed and in capitals.
CopyShortcutChord buildCopyShortcut(bool assigned, const CopyShortcutChord& modifiers, std::string_view keyText);

// The typographic profile of the example: the chosen one, else the first;
// none for an empty list.
std::optional<TypographicProfile> resolvePreviewTypographic(std::span<const TypographicProfile> profiles,
                                                            const std::optional<std::string>& chosenId);

// The clipboard text the profile gives for the sample verses of the
// typographic profile's language; empty without a typographic profile.
std::u16string buildCopyPreview(const CopyProfile& profile, std::span<const TypographicProfile> typographicProfiles,
                                const std::optional<std::string>& chosenTypographicId,
                                std::span<const ReferenceProfile> referenceProfiles);

std::string localizeCopyValidationError(const AppLocalizations& l10n, const std::string& message);
// The text of a refused delete.
std::string localizeCopyDeleteRefusal(const AppLocalizations& l10n, const std::string& message);

std::string gluePresetLabel(const AppLocalizations& l10n, CopyGluePreset preset);
inline constexpr CopyGluePreset kCopyGluePresets[] = {CopyGluePreset::none,          CopyGluePreset::space,
                                                      CopyGluePreset::newLine,       CopyGluePreset::doubleNewLine,
                                                      CopyGluePreset::tab,           CopyGluePreset::custom};

// What a glue control shows: the preset, whether the custom text field is
// open, and its text.
struct CopyGlueState {
  CopyGluePreset preset = CopyGluePreset::none;
  bool customMode = false;
  std::u16string customText;
  bool operator==(const CopyGlueState&) const = default;
};
CopyGlueState initialGlueState(std::u16string_view value);
// The owner shows a new value (the edited profile changed).
CopyGlueState glueStateForValue(CopyGlueState state, std::u16string_view value);
// A preset chosen in the drop-down: the new state, and the text handed to
// the owner.
struct CopyGlueChoice {
  CopyGlueState state;
  std::u16string text;
};
CopyGlueChoice chooseGluePreset(CopyGlueState state, CopyGluePreset preset);

}  // namespace lumenar
