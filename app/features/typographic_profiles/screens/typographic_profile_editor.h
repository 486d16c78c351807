#pragma once

// The page of the settings dialog on which one typographic profile is
// edited: name, language, default flag, the replacement switches, the quote
// levels, the range dash and the spaces around punctuation, beside a sample
// text dressed by the draft. Validate stores the profile through the
// notifier; the page closes with true after a save, with false on Cancel or
// Escape.
//
//   TypographicProfileEditor::show(*this, container, profile, false)
//       .then(lifetime_.guarded([](const std::optional<bool>& saved) { ... }));

#include <gtkmm/box.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/base/completion.h"
#include "core/formatting/typographic_profile/typographic_profile.h"
#include "core/state/container.h"
#include "core/widgets/desktop_management.h"
#include "core/widgets/editor_page.h"
#include "core/widgets/widget_lifetime.h"
#include "features/typographic_profiles/screens/typographic_profiles_model.h"
#include "features/typographic_profiles/widgets/profile_page_parts.h"
#include "features/typographic_profiles/widgets/typographic_value_pickers.h"
#include "l10n/app_localizations.h"

namespace lumenar {

class TypographicProfileEditor : public Gtk::Box {
 public:
  TypographicProfileEditor(DesktopManagementScope& scope, lumenar::Container& container, TypographicProfile profile,
                           bool isNew);

  // Pushes the editor on the page stack of the management dialog that holds
  // context.
  static Completion<std::optional<bool>> show(Gtk::Widget& context, lumenar::Container& container,
                                              TypographicProfile profile, bool isNew = false);

  const TypographicProfile& draft() const { return draft_; }
  bool saving() const { return save_.saving(); }
  const std::optional<std::string>& errorText() const { return save_.errorText(); }

  void setDraft(TypographicProfile draft);
  void validateAndSave();

 private:
  void sync();

  DesktopManagementScope& scope_;
  lumenar::Container& container_;
  AppLocalizations l10n_;
  TypographicProfile draft_;
  ProfileEditorSave save_;
  std::vector<TypographicLanguageItem> languageItems_;

  Gtk::Entry name_;
  DesktopEditorDropDown language_;
  DesktopDenseCheckbox* isDefault_ = nullptr;
  std::array<DesktopDenseCheckbox*, 6> options_{};
  QuoteLevelsSection* quoteLevels_ = nullptr;
  TypographicValueDropdown* rangeDash_ = nullptr;
  SpaceProcessingGrid* spaces_ = nullptr;
  DesktopEditorPreviewText preview_{12};
  DesktopEditorScaffold* scaffold_ = nullptr;
  // Blocked while the language is shown from the draft.
  sigc::connection languageChanged_;
  WidgetLifetime lifetime_;
};

}  // namespace lumenar
