/*
 * Edits a copy of one profile, draft_, beside a live sample. The name's text stays in its entry
 * until validateAndSave merges it in; the other controls hand setDraft a changed profile. setDraft
 * stores it, clears the last error and calls sync, which writes the draft back into the controls,
 * the preview and the scaffold. ProfileEditorSave runs the save and calls sync when it starts and
 * when it fails.
 */
#include "features/typographic_profiles/screens/typographic_profile_editor.h"

#include <utility>

#include "core/base/error.h"
#include "core/base/utf16.h"
#include "core/formatting/typographic_profile/typographic_rules.h"
#include "core/theme/app_theme_css.h"
#include "features/settings/providers/ui_locale_provider.h"
#include "features/typographic_profiles/providers/typographic_profiles_provider.h"
#include "features/typographic_profiles/widgets/profile_page_parts.h"
#include "l10n/save_failure_message.h"

namespace lumenar {

Completion<std::optional<bool>> TypographicProfileEditor::show(Gtk::Widget& context, lumenar::Container& container,
                                                               TypographicProfile profile, bool isNew) {
  // The builder owns the profile but captures the container by reference, and the editor keeps
  // that reference, so the container must outlive the page.
  return DesktopManagementScope::sessionOf(context).push<bool>(
      [&container, profile = std::move(profile), isNew](DesktopManagementScope& scope) -> Gtk::Widget& {
        return *Gtk::make_managed<TypographicProfileEditor>(scope, container, profile, isNew);
      });
}

// Builds the controls from top to bottom, connects the language handler and calls sync last,
// because sync dereferences the widget pointers set here and fills the still empty language list.
// isNew chooses only the title; new and existing profiles go through the same upsert.
TypographicProfileEditor::TypographicProfileEditor(DesktopManagementScope& scope, lumenar::Container& container,
                                                   TypographicProfile profile, bool isNew)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      scope_(scope),
      container_(container),
      l10n_(container.read(effectiveUiLocaleProvider)),
      draft_(std::move(profile)),
      save_(
          scope, [this](const std::string& refusal) { return localizeTypographicValidationError(l10n_, refusal); },
          [this](const std::exception_ptr& error) {
            return reportSaveFailure(l10n_, SavedItem::typographicProfiles(), error);
          },
          [this] { sync(); }) {
  set_name("typographic-profile-editor");
  auto* form = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);

  auto* identity = profileWrappingRow(12, 8);
  name_.set_name("profile-name");
  // Written to the entry once, here. sync leaves the entry alone, so a half-typed name survives a
  // change in another control.
  name_.set_text(draft_.name);
  name_.set_width_chars(24);
  addToProfileRow(*identity, *profileCaptioned(l10n_.typographicEditorName(), name_, 240));
  language_.set_name("profile-language");
  addToProfileRow(*identity, *profileCaptioned(l10n_.typographicEditorLanguage(), language_, 200));
  isDefault_ = Gtk::make_managed<DesktopDenseCheckbox>(
      l10n_.typographicEditorDefault(), draft_.isDefaultForLanguage,
      [this](bool on) { setDraft(draft_.copyWith({.isDefaultForLanguage = on})); });
  isDefault_->set_name("profile-default");
  isDefault_->set_valign(Gtk::ALIGN_CENTER);
  addToProfileRow(*identity, *isDefault_);
  form->pack_start(*identity, Gtk::PACK_SHRINK);

  auto* general = profileStyledLabel(l10n_.typographicEditorGeneralOptions(), TextStyleRole::titleSmall);
  general->set_margin_top(16);
  general->set_margin_bottom(8);
  form->pack_start(*general, Gtk::PACK_SHRINK);
  auto* options = profileWrappingRow(8, 4);
  using P = TypographicProfile;
  struct Option {
    std::string label;
    bool P::*field;
    const char* name;
  };
  // The order must match the fields array in sync, because both address options_ by index. Index 2
  // is the ligature switch in each; swapping two rows here alone would make those boxes show each
  // other's flags.
  const std::array<Option, 6> optionFields{{
      {l10n_.typographicEditorApostrophe(), &P::replaceApostropheToTypeset, "option-apostrophe"},
      {l10n_.typographicEditorCurvedQuotes(), &P::replaceQuotesToCurved, "option-curved-quotes"},
      {l10n_.typographicEditorLigature(), &P::replaceOeToLigature, "option-ligature"},
      {l10n_.typographicEditorEllipsis(), &P::replacePeriodsToEllipsis, "option-ellipsis"},
      {l10n_.typographicEditorSpacedHyphen(), &P::replaceSpacedHyphenToDash, "option-spaced-hyphen"},
      {l10n_.typographicEditorBrackets(), &P::removeSquareBrackets, "option-brackets"},
  }};
  for (std::size_t i = 0; i < optionFields.size(); ++i) {
    // Copied to a local so that the callback holds the member pointer by value; optionFields is
    // gone once the constructor returns.
    bool P::*field = optionFields[i].field;
    options_[i] = Gtk::make_managed<DesktopDenseCheckbox>(optionFields[i].label, draft_.*field, [this, field](bool on) {
      TypographicProfile next = draft_;
      next.*field = on;
      setDraft(next);
    });
    options_[i]->set_name(optionFields[i].name);
    addToProfileRow(*options, *options_[i]);
  }
  form->pack_start(*options, Gtk::PACK_SHRINK);

  quoteLevels_ = Gtk::make_managed<QuoteLevelsSection>(l10n_, [this](TypographicProfile p) { setDraft(p); });
  quoteLevels_->set_margin_top(8);
  form->pack_start(*quoteLevels_, Gtk::PACK_SHRINK);
  rangeDash_ = makeDashDropdown(l10n_, l10n_.typographicEditorRangeDash(),
                                [this](std::int64_t cp) { setDraft(draft_.copyWith({.rangeDashType = cp})); });
  rangeDash_->set_name("range-dash");
  rangeDash_->set_size_request(240, -1);
  rangeDash_->set_halign(Gtk::ALIGN_START);
  rangeDash_->set_margin_top(8);
  form->pack_start(*rangeDash_, Gtk::PACK_SHRINK);
  auto* spacing = profileStyledLabel(l10n_.typographicEditorSpaceProcessing(), TextStyleRole::titleSmall);
  spacing->set_margin_top(16);
  spacing->set_margin_bottom(8);
  form->pack_start(*spacing, Gtk::PACK_SHRINK);
  spaces_ = Gtk::make_managed<SpaceProcessingGrid>(l10n_, [this](TypographicProfile p) { setDraft(p); });
  form->pack_start(*spaces_, Gtk::PACK_SHRINK);

  auto* previewColumn = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  previewColumn->set_margin_start(16);
  previewColumn->set_margin_end(16);
  previewColumn->set_margin_top(8);
  previewColumn->set_margin_bottom(12);
  previewColumn->pack_start(*profileStyledLabel(l10n_.typographicEditorPreview(), TextStyleRole::titleSmall),
                            Gtk::PACK_SHRINK);
  previewColumn->pack_start(*Gtk::make_managed<DesktopEditorPreviewBox>(preview_), Gtk::PACK_EXPAND_WIDGET);

  scaffold_ = Gtk::make_managed<DesktopEditorScaffold>(
      scope, DesktopEditorScaffold::Fields{
                 .title = isNew ? l10n_.typographicEditorTitleNew() : l10n_.typographicEditorTitleEdit(),
                 .form = form,
                 .preview = previewColumn,
                 .cancelLabel = l10n_.typographicProfilesCancel(),
                 .saveLabel = l10n_.typographicEditorValidate(),
                 .onCancel = [this] { scope_.session().pop(false); },
                 .onSave = [this] { validateAndSave(); }});
  pack_start(*scaffold_, Gtk::PACK_EXPAND_WIDGET);

  languageChanged_ = language_.signal_changed().connect([this] {
    const int row = language_.get_active_row_number();
    // The row is -1 when nothing is selected. The upper bound keeps the index inside
    // languageItems_, whose order is that of the rows.
    if (row < 0 || row >= static_cast<int>(languageItems_.size())) return;
    setDraft(draft_.copyWith({.languageTag = languageItems_[static_cast<std::size_t>(row)].tag}));
  });
  lifetime_.hold(languageChanged_);
  sync();
  show_all();
}

void TypographicProfileEditor::setDraft(TypographicProfile draft) {
  draft_ = std::move(draft);
  // Cleared before sync, which reads the error text; otherwise the message about the earlier draft
  // would stay on show.
  save_.clearError();
  sync();
}

// Shows the whole state again: draft_ in the controls and the preview, save_ in the scaffold. It
// runs after each change, so it has to give the same result when repeated.
void TypographicProfileEditor::sync() {
  {
    // Showing the draft's language must not report it back as a choice.
    sigc::connection& handler = languageChanged_;
    handler.block();
    std::vector<TypographicLanguageItem> items = typographicLanguageItems(l10n_, draft_.languageTag);
    // Refilled only when the items differ. A draft in "de" gives en, fr, pt and de with row 3
    // active; choosing "fr" drops the extra tag, so the list is refilled with three rows and row 1
    // becomes active.
    if (items != languageItems_) {
      languageItems_ = std::move(items);
      language_.remove_all();
      for (const auto& item : languageItems_) language_.append(item.label);
    }
    // Stays -1 for an empty tag, which gets no item, and the list then shows no choice.
    int active = -1;
    for (std::size_t i = 0; i < languageItems_.size(); ++i) {
      if (languageItems_[i].tag == draft_.languageTag) active = static_cast<int>(i);
    }
    language_.set_active(active);
    handler.unblock();
  }
  isDefault_->setValue(draft_.isDefaultForLanguage);
  using P = TypographicProfile;
  const std::array<bool P::*, 6> fields{&P::replaceApostropheToTypeset, &P::replaceQuotesToCurved,
                                        &P::replaceOeToLigature,        &P::replacePeriodsToEllipsis,
                                        &P::replaceSpacedHyphenToDash,  &P::removeSquareBrackets};
  for (std::size_t i = 0; i < fields.size(); ++i) options_[i]->setValue(draft_.*fields[i]);
  quoteLevels_->update(draft_);
  rangeDash_->setValue(draft_.rangeDashType);
  spaces_->update(draft_);
  // The sample follows the draft's language, and the rules work on UTF-16, so their result is
  // converted for the label.
  preview_.set_text(utf16ToUtf8(applyTypographicRules(draft_, typographicSampleText(draft_.languageTag))));
  scaffold_->setErrorText(save_.errorText());
  scaffold_->setSaving(save_.saving());
}

// Sends a copy of the draft that carries the entry's text as its name; draft_ itself keeps the
// name it had. The call does nothing while an earlier save is still running, because save_ returns
// at once.
void TypographicProfileEditor::validateAndSave() {
  save_.save(lifetime_, [this] {
    return container_.notifier(typographicProfilesProvider).upsert(draft_.copyWith({.name = name_.get_text().raw()}));
  });
}

}  // namespace lumenar
