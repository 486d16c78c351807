/*
 * Turns copy profiles and their raw values into what a page can show, holding no state between
 * calls. Sorting and labels share one shortcut text, so the table is ordered by what it displays.
 * The example text is built by first settling on a typographic profile, then a reference profile
 * that depends on it, then sample books and verses in its language. The glue functions pass a
 * small state value in and out: the caller keeps the result and hands it back on the next change.
 */
#include "features/copy_profiles/screens/copy_profiles_model.h"

#include <algorithm>

#include "core/base/utf16.h"
#include "core/formatting/copy_assembly.h"
#include "core/formatting/copy_profile/copy_shortcut_dispatch.h"

namespace lumenar {
namespace {

// UTF-16 order differs from UTF-8 byte order above the basic plane: U+1F600 starts with unit D83D
// and so sorts before U+FF21, though its UTF-8 bytes sort after.
int compareUnits(const std::string& a, const std::string& b) {
  const std::u16string ua = utf8ToUtf16(a);
  const std::u16string ub = utf8ToUtf16(b);
  return ua == ub ? 0 : (ua < ub ? -1 : 1);
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Only ASCII letters change; bytes of multi-byte UTF-8 characters pass through intact. " f5 "
// gives "F5", and blank text gives an empty string.
std::string trimmedCapitals(std::string_view text) {
  std::size_t start = 0;
  std::size_t end = text.size();
  while (start < end && isBlank(text[start])) ++start;
  while (end > start && isBlank(text[end - 1])) --end;
  std::string out(text.substr(start, end - start));
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

}  // namespace

std::string copyProfileShortcutLabel(const CopyProfile& profile) {
  std::string label = copyProfileShortcutMenuLabel(profile);
  // The dash is also a sort key: U+2014 lies above ASCII, so in ascending order these profiles
  // follow those with ASCII labels.
  return label.empty() ? "\u2014" : label;
}

std::vector<CopyProfile> sortedCopyProfiles(std::vector<CopyProfile> profiles, CopyProfileSortColumn column,
                                            bool ascending) {
  auto compare = [&](const CopyProfile& a, const CopyProfile& b) {
    const int names = compareUnits(a.name, b.name);
    const int shortcuts = compareUnits(copyProfileShortcutLabel(a), copyProfileShortcutLabel(b));
    const int result = column == CopyProfileSortColumn::name ? (names != 0 ? names : shortcuts)
                                                             : (shortcuts != 0 ? shortcuts : names);
    // Both directions are strict, so profiles equal in name and label compare false either way, as
    // the sort requires, and keep their incoming order.
    return ascending ? result < 0 : result > 0;
  };
  std::stable_sort(profiles.begin(), profiles.end(), compare);
  return profiles;
}

CopyProfile newCopyProfile(const AppLocalizations& l10n, std::string id) {
  return builtinDefaultCopyProfile().copyWith({.id = std::move(id),
                                               .name = l10n.copyProfilesNewProfileName(),
                                               .isDefault = false,
                                               .shortcut1 = CopyShortcutChord{},
                                               .shortcut2 = CopyShortcutChord{}});
}

CopyShortcutChord buildCopyShortcut(bool assigned, const CopyShortcutChord& modifiers, std::string_view keyText) {
  // Modifiers and key text left in the controls are dropped here. An assigned chord with blank
  // text still keeps its modifiers, with an empty key.
  if (!assigned) return {};
  return CopyShortcutChord{modifiers.primary, modifiers.shift, modifiers.alt, trimmedCapitals(keyText)};
}

std::optional<TypographicProfile> resolvePreviewTypographic(std::span<const TypographicProfile> profiles,
                                                            const std::optional<std::string>& chosenId) {
  if (profiles.empty()) return std::nullopt;
  if (chosenId) {
    for (const auto& profile : profiles) {
      if (profile.id == *chosenId) return profile;
    }
  }
  // An id that matches no profile, such as one since removed, also ends here.
  return profiles.front();
}

std::u16string buildCopyPreview(const CopyProfile& profile, std::span<const TypographicProfile> typographicProfiles,
                                const std::optional<std::string>& chosenTypographicId,
                                std::span<const ReferenceProfile> referenceProfiles) {
  const auto typographic = resolvePreviewTypographic(typographicProfiles, chosenTypographicId);
  if (!typographic) return {};
  const ReferenceProfile reference = resolveReferenceProfileForCopy(profile, referenceProfiles, *typographic);
  const std::string language = typographic->languageTag.empty() ? "en" : typographic->languageTag;
  const auto books = copyProfilePreviewBooks(language);
  const auto verses = copyProfilePreviewVerses(language);
  return copyVerses(books, profile, reference, *typographic, verses);
}

std::string localizeCopyValidationError(const AppLocalizations& l10n, const std::string& message) {
  // Matching is case-sensitive and the first hit wins, so the broad "Shortcut" test must stay
  // behind the specific ones. Unmatched messages are returned untranslated.
  auto has = [&](std::string_view part) { return message.find(part) != std::string::npos; };
  if (has("name must not be empty")) return l10n.copyProfileErrorNameEmpty();
  if (has("must be unique")) return l10n.copyProfileErrorNameUnique();
  if (has("requires at least one modifier")) return l10n.copyProfileErrorNeedsModifier();
  if (has("reserved for an app command")) return l10n.copyProfileErrorReserved();
  if (has("Shortcut") || has("chord conflicts")) return l10n.copyProfileErrorConflict();
  return message;
}

std::string localizeCopyDeleteRefusal(const AppLocalizations& l10n, const std::string& message) {
  if (message.find("default") != std::string::npos) return l10n.copyProfilesCannotDeleteDefault();
  if (message.find("last") != std::string::npos) return l10n.copyProfilesCannotDeleteLast();
  return message;
}

std::string gluePresetLabel(const AppLocalizations& l10n, CopyGluePreset preset) {
  switch (preset) {
    case CopyGluePreset::none: return l10n.copyGlueNone();
    case CopyGluePreset::space: return l10n.copyGlueSpace();
    case CopyGluePreset::newLine: return l10n.copyGlueNewLine();
    case CopyGluePreset::doubleNewLine: return l10n.copyGlueDoubleNewLine();
    case CopyGluePreset::tab: return l10n.copyGlueTab();
    case CopyGluePreset::custom: return l10n.copyGlueCustom();
  }
  return l10n.copyGlueNone();
}

CopyGlueState initialGlueState(std::u16string_view value) {
  const CopyGluePreset preset = guessGluePreset(value);
  const bool custom = preset == CopyGluePreset::custom;
  // Custom text stays empty for a preset value, so choosing custom next hands out an empty text.
  return {preset, custom, custom ? std::u16string(value) : std::u16string()};
}

CopyGlueState glueStateForValue(CopyGlueState state, std::u16string_view value) {
  const CopyGluePreset preset = guessGluePreset(value);
  // A preset value closes the custom field but keeps customText, which chooseGluePreset returns
  // when custom is chosen again. If the field is already open, a custom value leaves the state as
  // it was.
  if (preset != CopyGluePreset::custom) {
    state.preset = preset;
    state.customMode = false;
  } else if (!state.customMode) {
    state = {CopyGluePreset::custom, true, std::u16string(value)};
  }
  return state;
}

CopyGlueChoice chooseGluePreset(CopyGlueState state, CopyGluePreset preset) {
  state.preset = preset;
  state.customMode = preset == CopyGluePreset::custom;
  // The text is taken before the state is moved into the result.
  std::u16string text = state.customMode ? state.customText : std::u16string(gluePresetText(preset));
  return {std::move(state), std::move(text)};
}

}  // namespace lumenar
