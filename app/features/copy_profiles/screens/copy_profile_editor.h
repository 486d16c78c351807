#pragma once

// The page of the settings dialog on which one copy profile is edited:
// every field of the profile as a form, beside the clipboard text that the
// profile gives for the sample verses. Validate stores the profile through
// the notifier; the page closes with true after a save, with false on
// Cancel or Escape.
//
//   CopyProfileEditor::show(*this, container, profile, true)
//       .then(lifetime_.guarded([](const std::optional<bool>& saved) { ... }));

#include <gtkmm/box.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/base/completion.h"
#include "core/formatting/copy_profile/copy_profile.h"
#include "core/formatting/reference_profile/reference_profile.h"
#include "core/formatting/typographic_profile/typographic_profile.h"
#include "core/state/container.h"
#include "core/widgets/desktop_management.h"
#include "core/widgets/editor_page.h"
#include "core/widgets/widget_lifetime.h"
#include "features/typographic_profiles/widgets/profile_page_parts.h"
#include "l10n/app_localizations.h"

namespace lumenar {

class CopyProfileEditor : public Gtk::Box {
 public:
  CopyProfileEditor(DesktopManagementScope& scope, lumenar::Container& container, CopyProfile profile, bool isNew);

  static Completion<std::optional<bool>> show(Gtk::Widget& context, lumenar::Container& container,
                                              CopyProfile profile, bool isNew = false);

  const CopyProfile& draft() const { return draft_; }
  bool saving() const { return save_.saving(); }
  const std::optional<std::string>& errorText() const { return save_.errorText(); }
  // The profile as it would be saved: the draft with the typed name and the
  // built chords.
  CopyProfile builtProfile() const;
  std::string previewText() const { return preview_.get_text(); }

  void setDraft(CopyProfile draft);
  void validateAndSave();

 private:
  struct ChordControls {
    bool assigned = false;
    Gtk::Entry* key = nullptr;
  };

  Gtk::Widget& chordRow(int stroke);
  DesktopDenseCheckbox* check(const std::string& label, bool CopyProfile::*field,
                              std::function<bool()> enabled, const char* name, int inset = 0,
                              std::optional<TextStyleRole> style = std::nullopt);
  Gtk::Widget& glue(const std::string& label, std::u16string CopyProfile::*field, std::function<bool()> enabled,
                    const char* name);
  void buildForm(Gtk::Box& form);
  void buildPreview(Gtk::Box& column);
  std::vector<TypographicProfile> typographicProfiles() const;
  std::vector<ReferenceProfile> referenceProfiles() const;
  void sync();

  DesktopManagementScope& scope_;
  lumenar::Container& container_;
  AppLocalizations l10n_;
  CopyProfile draft_;
  ProfileEditorSave save_;
  std::optional<std::string> previewTypographicId_;
  std::array<ChordControls, 2> chords_;

  Gtk::Entry name_;
  DesktopEditorDropDown position_;
  Gtk::Box overrideBox_;
  DesktopEditorDropDown override_;
  std::vector<std::optional<std::string>> overrideIds_;
  Gtk::Box previewChoiceBox_;
  DesktopEditorDropDown previewChoice_;
  std::vector<std::string> previewIds_;
  DesktopEditorPreviewText preview_{8};
  DesktopEditorScaffold* scaffold_ = nullptr;
  // Each shows its control from the draft; run on every change.
  std::vector<std::function<void()>> syncs_;
  // Blocked while the combo boxes are shown from the draft.
  std::vector<sigc::connection> comboHandlers_;
  WidgetLifetime lifetime_;
};

}  // namespace lumenar
