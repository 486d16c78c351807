/*
 * Edits a working copy of one copy profile and shows beside the form an example of what it would
 * produce. Controls write into draft_ through setDraft, and sync then pushes the draft back into
 * them by running the steps collected in syncs_. The name, the key texts and the assigned ticks
 * live outside the draft and are joined to it in builtProfile, which both the example and the save
 * use. The form, the preview and the scaffold must be built before the first sync, since sync
 * touches all three.
 */
#include "features/copy_profiles/screens/copy_profile_editor.h"

#include <gtkmm/grid.h>

#include <utility>

#include "core/base/error.h"
#include "core/base/utf16.h"
#include "core/shortcuts/primary_modifier.h"
#include "core/theme/app_theme_css.h"
#include "core/widgets/kit_accessibility.h"
#include "features/copy_profiles/providers/copy_profiles_provider.h"
#include "features/copy_profiles/providers/reference_profiles_provider.h"
#include "features/copy_profiles/screens/copy_profiles_model.h"
#include "features/copy_profiles/widgets/copy_glue_field.h"
#include "features/settings/providers/ui_locale_provider.h"
#include "features/typographic_profiles/providers/typographic_profiles_provider.h"
#include "features/typographic_profiles/widgets/profile_page_parts.h"
#include "l10n/save_failure_message.h"

namespace lumenar {
namespace {

constexpr int kInset = 40;
// Check boxes whose label may take the whole line.
constexpr int kUnlimitedWidth = 4096;

// Two controls side by side, each half of the width; a single one takes the
// left half. Both halves fill the row's height: Tab orders a container's
// children by their middles, so halves of unequal height would put the right
// one first and trap the focus between them.
Gtk::Grid* fieldPair(Gtk::Widget& left, Gtk::Widget* right) {
  auto* grid = Gtk::make_managed<Gtk::Grid>();
  grid->set_column_homogeneous(true);
  grid->set_column_spacing(12);
  grid->set_margin_top(8);
  left.set_valign(Gtk::ALIGN_FILL);
  left.set_hexpand(true);
  grid->attach(left, 0, 0);
  // An empty box holds the right column, so a single control keeps to its half instead of
  // spreading over the row.
  Gtk::Widget* second = right ? right : Gtk::make_managed<Gtk::Box>();
  second->set_valign(Gtk::ALIGN_FILL);
  second->set_hexpand(true);
  grid->attach(*second, 1, 0);
  return grid;
}

// Stroke 0 is the first chord and any other value the second. The result refers into the profile,
// so a caller that goes on to replace the draft must take a copy first.
const CopyShortcutChord& chordOf(const CopyProfile& profile, int stroke) {
  return stroke == 0 ? profile.shortcut1 : profile.shortcut2;
}

CopyProfile withChord(const CopyProfile& profile, int stroke, CopyShortcutChord chord) {
  return stroke == 0 ? profile.copyWith({.shortcut1 = std::move(chord)})
                     : profile.copyWith({.shortcut2 = std::move(chord)});
}

}  // namespace

Completion<std::optional<bool>> CopyProfileEditor::show(Gtk::Widget& context, lumenar::Container& container,
                                                        CopyProfile profile, bool isNew) {
  // The page edits its own copy of the profile, so cancelling leaves the stored list as it was.
  // The container is held by reference and must outlive the page.
  return DesktopManagementScope::sessionOf(context).push<bool>(
      [&container, profile = std::move(profile), isNew](DesktopManagementScope& scope) -> Gtk::Widget& {
        return *Gtk::make_managed<CopyProfileEditor>(scope, container, profile, isNew);
      });
}

// The order in the body matters: chordRow reads the chord ticks, so they are set before the form
// is built, and the scaffold takes the finished form and preview columns. The closing sync writes
// to the scaffold and reads the key entries, so it can only come last.
CopyProfileEditor::CopyProfileEditor(DesktopManagementScope& scope, lumenar::Container& container,
                                     CopyProfile profile, bool isNew)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      scope_(scope),
      container_(container),
      l10n_(container.read(effectiveUiLocaleProvider)),
      draft_(std::move(profile)),
      save_(
          scope, [this](const std::string& refusal) { return localizeCopyValidationError(l10n_, refusal); },
          [this](const std::exception_ptr& error) {
            return reportSaveFailure(l10n_, SavedItem::copyProfiles(), error);
          },
          [this] { sync(); }),
      overrideBox_(Gtk::ORIENTATION_VERTICAL),
      previewChoiceBox_(Gtk::ORIENTATION_VERTICAL) {
  set_name("copy-profile-editor");
  // A chord counts as assigned when it has a key. From here on the tick is kept apart from the
  // chord, so unticking it leaves the modifiers and the key text in place, and ticking it again
  // brings them back.
  chords_[0].assigned = !draft_.shortcut1.key.empty();
  chords_[1].assigned = !draft_.shortcut2.key.empty();
  auto* form = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  buildForm(*form);
  auto* previewColumn = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  buildPreview(*previewColumn);
  scaffold_ = Gtk::make_managed<DesktopEditorScaffold>(
      scope, DesktopEditorScaffold::Fields{
                 .title = isNew ? l10n_.copyProfileEditorTitleNew() : l10n_.copyProfileEditorTitleEdit(),
                 .form = form,
                 .preview = previewColumn,
                 .cancelLabel = l10n_.copyProfilesCancel(),
                 .saveLabel = l10n_.copyProfileEditorValidate(),
                 .onCancel = [this] { scope_.session().pop(false); },
                 .onSave = [this] { validateAndSave(); }});
  pack_start(*scaffold_, Gtk::PACK_EXPAND_WIDGET);
  // Either list may arrive or change while the page is open; each change runs sync, which brings
  // the combos and the example up to date.
  lifetime_.hold(container_.listen(typographicProfilesProvider,
                                   [this](const AsyncValue<std::vector<TypographicProfile>>&) { sync(); }));
  lifetime_.hold(container_.listen(persistedReferenceProfilesProvider,
                                   [this](const AsyncValue<std::vector<ReferenceProfile>>&) { sync(); }));
  show_all();
  sync();
}

// Binds a check box to one bool of the draft by member pointer: a click copies the draft, changes
// that field and goes through setDraft, and the step added to syncs_ brings value and sensitivity
// back. The enabled function is asked again on each sync, so one box can follow another.
DesktopDenseCheckbox* CopyProfileEditor::check(const std::string& label, bool CopyProfile::*field,
                                               std::function<bool()> enabled, const char* name, int inset,
                                               std::optional<TextStyleRole> style) {
  // A box with an inset or a text style of its own may take the whole line, others stop at 280:
  // profile-default passes neither and gets 280, include-verse passes a style and gets 4096.
  auto* box = Gtk::make_managed<DesktopDenseCheckbox>(
      label, draft_.*field,
      [this, field](bool on) {
        CopyProfile next = draft_;
        next.*field = on;
        setDraft(next);
      },
      true, inset > 0 || style ? kUnlimitedWidth : 280, style);
  box->set_name(name);
  box->set_margin_start(inset);
  syncs_.push_back([this, box, field, enabled = std::move(enabled)] {
    box->setValue(draft_.*field);
    box->set_sensitive(enabled());
  });
  return box;
}

// Works as check does, for a UTF-16 text: the field edits a copy of the draft, and sync writes the
// stored text back.
Gtk::Widget& CopyProfileEditor::glue(const std::string& label, std::u16string CopyProfile::*field,
                                     std::function<bool()> enabled, const char* name) {
  auto* control = Gtk::make_managed<CopyGlueField>(l10n_, label, draft_.*field, [this, field](std::u16string text) {
    CopyProfile next = draft_;
    next.*field = std::move(text);
    setDraft(next);
  });
  control->set_name(name);
  syncs_.push_back([this, control, field, enabled = std::move(enabled)] {
    control->setValue(draft_.*field);
    control->setEnabled(enabled());
  });
  return *control;
}

// One chord is spread over three places: the tick in chords_, the modifiers in the draft and the
// key text in its entry. The row only binds them; builtProfile puts them together through
// buildCopyShortcut.
Gtk::Widget& CopyProfileEditor::chordRow(int stroke) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  const std::string prefix = stroke == 0 ? "chord1" : "chord2";
  auto* assigned = Gtk::make_managed<DesktopDenseCheckbox>(
      stroke == 0 ? l10n_.copyProfileEditorAssignShortcut() : l10n_.copyProfileEditorSecondChord(),
      chords_[static_cast<std::size_t>(stroke)].assigned,
      [this, stroke](bool on) {
        // The tick is not part of the draft, so this runs sync and not setDraft, and an error text
        // from an earlier save is not cleared.
        chords_[static_cast<std::size_t>(stroke)].assigned = on;
        sync();
      },
      true, kUnlimitedWidth);
  assigned->set_name(prefix + "-assigned");
  row->pack_start(*assigned, Gtk::PACK_SHRINK);

  auto* line = profileWrappingRow(8, 4);
  line->set_margin_start(kInset);
  struct Modifier {
    std::string label;
    bool CopyShortcutChord::*flag;
    const char* name;
  };
  // The sync step below addresses the boxes by number, 0 for primary, 1 for shift and 2 for alt,
  // so this order must not change without it.
  const std::array<Modifier, 3> modifiers{{
      {std::string(primaryModifierLabel), &CopyShortcutChord::primary, "-ctrl"},
      {l10n_.copyProfileEditorShift(), &CopyShortcutChord::shift, "-shift"},
      {l10n_.copyProfileEditorAlt(), &CopyShortcutChord::alt, "-alt"},
  }};
  std::vector<DesktopDenseCheckbox*> boxes;
  for (const Modifier& modifier : modifiers) {
    // The handler gets its own copy of the member pointer, because the modifiers array is gone
    // once chordRow returns.
    bool CopyShortcutChord::*flag = modifier.flag;
    auto* box = Gtk::make_managed<DesktopDenseCheckbox>(modifier.label, chordOf(draft_, stroke).*flag,
                                                        [this, stroke, flag](bool on) {
                                                          // Copied by value, since chordOf refers into the
                                                          // very draft that setDraft is about to replace.
                                                          CopyShortcutChord chord = chordOf(draft_, stroke);
                                                          chord.*flag = on;
                                                          setDraft(withChord(draft_, stroke, chord));
                                                        });
    box->set_name(prefix + modifier.name);
    addToProfileRow(*line, *box);
    boxes.push_back(box);
  }
  auto* keyCaption = profileStyledLabel(l10n_.copyProfileEditorKey(), TextStyleRole::bodySmall);
  keyCaption->set_margin_start(8);
  addToProfileRow(*line, *keyCaption);
  auto* key = Gtk::make_managed<Gtk::Entry>();
  key->set_name(prefix + "-key");
  key->set_text(chordOf(draft_, stroke).key);
  key->set_width_chars(4);
  key->set_max_width_chars(4);
  key->set_size_request(48, -1);
  key->set_input_hints(Gtk::INPUT_HINT_UPPERCASE_CHARS);
  nameAfter(*key, *keyCaption);
  // builtProfile reads the entry through this pointer, so it must be set before the first sync.
  chords_[static_cast<std::size_t>(stroke)].key = key;
  addToProfileRow(*line, *key);
  // The key text goes nowhere until a profile is built; the example follows it.
  lifetime_.connect(key->signal_changed(), [this] { sync(); });
  row->pack_start(*line, Gtk::PACK_SHRINK);
  // The key entry is not written here, so a sync set off by typing cannot disturb its text or
  // cursor. Without the tick the modifiers keep their values and the line is only disabled and
  // dimmed.
  syncs_.push_back([this, stroke, line, boxes] {
    const bool on = chords_[static_cast<std::size_t>(stroke)].assigned;
    const CopyShortcutChord& chord = chordOf(draft_, stroke);
    boxes[0]->setValue(chord.primary);
    boxes[1]->setValue(chord.shift);
    boxes[2]->setValue(chord.alt);
    line->set_sensitive(on);
    line->set_opacity(on ? 1.0 : 0.5);
  });
  return *row;
}

// Builds the rows from top to bottom, the controls adding their sync steps as they are made. The
// small predicates read the draft whenever they are called, so unticking include-verse disables
// the verse rows at the next sync while their values stay in the draft.
void CopyProfileEditor::buildForm(Gtk::Box& form) {
  auto always = [] { return true; };
  auto verse = [this] { return draft_.includeVerse; };
  auto reference = [this] { return draft_.includeReference; };

  auto* identity = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  name_.set_name("profile-name");
  // No handler follows the name: builtProfile reads it from the entry, so typing here neither runs
  // sync nor clears an error.
  name_.set_text(draft_.name);
  identity->pack_start(*profileCaptioned(l10n_.copyProfileEditorName(), name_, 240), Gtk::PACK_SHRINK);
  auto* isDefault = check(l10n_.copyProfileEditorDefault(), &CopyProfile::isDefault, always, "profile-default");
  isDefault->set_valign(Gtk::ALIGN_END);
  identity->pack_start(*isDefault, Gtk::PACK_SHRINK);
  form.pack_start(*identity, Gtk::PACK_SHRINK);

  auto* shortcut = profileStyledLabel(l10n_.copyProfileEditorShortcut(), TextStyleRole::titleSmall);
  shortcut->set_margin_top(16);
  form.pack_start(*shortcut, Gtk::PACK_SHRINK);
  form.pack_start(chordRow(0), Gtk::PACK_SHRINK);
  Gtk::Widget& second = chordRow(1);
  second.set_margin_top(8);
  form.pack_start(second, Gtk::PACK_SHRINK);

  auto* includeVerse = check(l10n_.copyProfileEditorIncludeVerse(), &CopyProfile::includeVerse, always,
                             "include-verse", 0, TextStyleRole::titleSmall);
  includeVerse->set_margin_top(16);
  form.pack_start(*includeVerse, Gtk::PACK_SHRINK);
  auto* verseRows = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  verseRows->set_margin_start(kInset);
  verseRows->pack_start(
      *check(l10n_.copyProfileEditorVerseInQuotes(), &CopyProfile::setVerseInQuotes, verse, "verse-in-quotes", 0,
             TextStyleRole::bodySmall),
      Gtk::PACK_SHRINK);
  verseRows->pack_start(*check(l10n_.copyProfileEditorGroupVerses(), &CopyProfile::groupConsecutiveVerses, verse,
                               "group-verses", 0, TextStyleRole::bodySmall),
                        Gtk::PACK_SHRINK);
  // C++ leaves the order of the two glue calls open, so their steps may land in syncs_ either way
  // round. That does no harm, because each step touches its own control alone.
  verseRows->pack_start(
      *fieldPair(glue(l10n_.copyProfileEditorTextBeforeVerse(), &CopyProfile::customTextBeforeVerse, verse,
                      "text-before-verse"),
                 &glue(l10n_.copyProfileEditorTextAfterVerse(), &CopyProfile::customTextAfterVerse, verse,
                       "text-after-verse")),
      Gtk::PACK_SHRINK);
  verseRows->pack_start(
      *fieldPair(glue(l10n_.copyProfileEditorReplaceParagraphs(), &CopyProfile::replaceNewParagraphWith, verse,
                      "replace-paragraphs"),
                 &glue(l10n_.copyProfileEditorSeparateVerses(), &CopyProfile::separateVersesWith, verse,
                       "separate-verses")),
      Gtk::PACK_SHRINK);
  form.pack_start(*verseRows, Gtk::PACK_SHRINK);

  auto* includeReference = check(l10n_.copyProfileEditorIncludeReference(), &CopyProfile::includeReference, always,
                                 "include-reference", 0, TextStyleRole::titleSmall);
  includeReference->set_margin_top(16);
  form.pack_start(*includeReference, Gtk::PACK_SHRINK);
  auto* referenceRows = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  referenceRows->set_margin_start(kInset);
  referenceRows->pack_start(*check(l10n_.copyProfileEditorGroupReferences(), &CopyProfile::groupConsecutiveReferences,
                                   reference, "group-references", 0, TextStyleRole::bodySmall),
                            Gtk::PACK_SHRINK);
  referenceRows->pack_start(*check(l10n_.copyProfileEditorGroupAllReferences(),
                                   &CopyProfile::groupAllReferencesTogether, reference, "group-all-references", 0,
                                   TextStyleRole::bodySmall),
                            Gtk::PACK_SHRINK);

  position_.set_name("reference-position");
  // The row number is cast straight to ReferencePosition and back, so the labels must stand in the
  // order of the enum's values.
  for (const std::string& label : {l10n_.copyProfileEditorBeforeVerse(), l10n_.copyProfileEditorAfterVerse(),
                                   l10n_.copyProfileEditorAboveVerse(), l10n_.copyProfileEditorBelowVerse()}) {
    position_.append(label);
  }
  auto* positionBox = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  auto* positionCaption = Gtk::make_managed<CopyFieldLabel>(l10n_.copyProfileEditorInsertReference());
  nameAfter(position_, positionCaption->label());
  positionBox->pack_start(*positionCaption, Gtk::PACK_SHRINK);
  positionBox->pack_start(position_, Gtk::PACK_SHRINK);
  referenceRows->pack_start(*fieldPair(*positionBox, nullptr), Gtk::PACK_SHRINK);
  // The connection is kept so that sync can block it while code, and not the user, sets the active
  // row.
  comboHandlers_.push_back(position_.signal_changed().connect([this] {
    const int row = position_.get_active_row_number();
    // Row -1 means that no row is active; cast to the enum it would put a meaningless position
    // into the draft.
    if (row < 0) return;
    setDraft(draft_.copyWith({.referencePosition = static_cast<ReferencePosition>(row)}));
  }));
  syncs_.push_back([this, reference] {
    position_.set_active(static_cast<int>(draft_.referencePosition));
    position_.set_sensitive(reference());
  });

  referenceRows->pack_start(
      *fieldPair(glue(l10n_.copyProfileEditorTextBeforeReference(), &CopyProfile::customTextBeforeReference,
                      reference, "text-before-reference"),
                 &glue(l10n_.copyProfileEditorTextAfterReference(), &CopyProfile::customTextAfterReference,
                       reference, "text-after-reference")),
      Gtk::PACK_SHRINK);
  // The field for the text between verse and reference is open only when the two stand side by
  // side. With the reference above or below the verse it is disabled, even though includeReference
  // is on.
  auto beside = [this] {
    return draft_.includeReference && (draft_.referencePosition == ReferencePosition::beforeVerse ||
                                       draft_.referencePosition == ReferencePosition::afterVerse);
  };
  referenceRows->pack_start(*fieldPair(glue(l10n_.copyProfileEditorBetween(),
                                            &CopyProfile::customTextBetweenVerseAndReference, beside,
                                            "between-verse-and-reference"),
                                       nullptr),
                            Gtk::PACK_SHRINK);

  override_.set_name("reference-override");
  overrideBox_.set_spacing(4);
  auto* overrideCaption = Gtk::make_managed<CopyFieldLabel>(l10n_.copyProfileEditorReferenceOverride());
  nameAfter(override_, overrideCaption->label());
  overrideBox_.pack_start(*overrideCaption, Gtk::PACK_SHRINK);
  overrideBox_.pack_start(override_, Gtk::PACK_SHRINK);
  overrideBox_.set_no_show_all(true);
  referenceRows->pack_start(*fieldPair(overrideBox_, nullptr), Gtk::PACK_SHRINK);
  comboHandlers_.push_back(override_.signal_changed().connect([this] {
    const int row = override_.get_active_row_number();
    // Rows and overrideIds_ run in step, with row 0 holding no id: for stored profiles a and b the
    // ids are none, a, b, so row 2 picks b. Row 0 goes through clearReferenceProfileId, the way
    // copyWith offers to remove an id.
    if (row < 0 || row >= static_cast<int>(overrideIds_.size())) return;
    const auto& id = overrideIds_[static_cast<std::size_t>(row)];
    setDraft(id ? draft_.copyWith({.referenceProfileId = *id}) : draft_.copyWith({.clearReferenceProfileId = true}));
  }));
  syncs_.push_back([this, reference] {
    const std::vector<ReferenceProfile> references = referenceProfiles();
    std::vector<std::optional<std::string>> ids{std::nullopt};
    for (const auto& profile : references) ids.push_back(profile.id());
    // Refilled only when the ids differ, so an ordinary sync leaves the rows alone. The rows and
    // overrideIds_ must change together, or a row number would pick the wrong id.
    if (ids != overrideIds_) {
      overrideIds_ = ids;
      override_.remove_all();
      override_.append(l10n_.copyProfileEditorFromTypographic());
      for (const auto& profile : references) override_.append(profile.name());
    }
    // Row 0 is shown when the draft has no id or one that is not in the list, for example while
    // the list still loads. The draft keeps its id all the same, because the combo's handler is
    // blocked during sync.
    int active = 0;
    for (std::size_t i = 1; i < overrideIds_.size(); ++i) {
      if (overrideIds_[i] == draft_.referenceProfileId) active = static_cast<int>(i);
    }
    override_.set_active(active);
    override_.set_sensitive(reference());
    overrideBox_.set_visible(!references.empty());
    if (!references.empty()) overrideBox_.show_all();
  });
  form.pack_start(*referenceRows, Gtk::PACK_SHRINK);
  // Ties the connections made so far to the page's lifetime. buildPreview adds one more later and
  // holds it itself, so this loop has to run before it.
  for (auto& handler : comboHandlers_) lifetime_.hold(handler);
}

void CopyProfileEditor::buildPreview(Gtk::Box& column) {
  column.set_margin_start(16);
  column.set_margin_end(16);
  column.set_margin_top(8);
  column.set_margin_bottom(12);
  previewChoice_.set_name("preview-typographic");
  previewChoiceBox_.set_spacing(2);
  previewChoiceBox_.pack_start(*profileCaptioned(l10n_.copyProfileEditorPreviewTypographic(), previewChoice_),
                               Gtk::PACK_SHRINK);
  previewChoiceBox_.set_no_show_all(true);
  column.pack_start(previewChoiceBox_, Gtk::PACK_SHRINK);
  auto* example = profileStyledLabel(l10n_.copyProfileEditorExample(), TextStyleRole::titleSmall);
  example->set_margin_top(8);
  example->set_margin_bottom(8);
  column.pack_start(*example, Gtk::PACK_SHRINK);
  column.pack_start(*Gtk::make_managed<DesktopEditorPreviewBox>(preview_), Gtk::PACK_EXPAND_WIDGET);
  // The choice concerns the example alone, so it goes into previewTypographicId_ and not into the
  // draft, and an error from an earlier save stays as it is.
  comboHandlers_.push_back(previewChoice_.signal_changed().connect([this] {
    const int row = previewChoice_.get_active_row_number();
    if (row < 0 || row >= static_cast<int>(previewIds_.size())) return;
    previewTypographicId_ = previewIds_[static_cast<std::size_t>(row)];
    sync();
  }));
  // Only the connection just added, as buildForm has already held the earlier ones.
  lifetime_.hold(comboHandlers_.back());
}

// Without a value the list is empty, so the callers treat loading and having no profiles alike.
std::vector<TypographicProfile> CopyProfileEditor::typographicProfiles() const {
  const auto state = container_.read(typographicProfilesProvider);
  return state.hasValue() ? state.value() : std::vector<TypographicProfile>{};
}

std::vector<ReferenceProfile> CopyProfileEditor::referenceProfiles() const {
  const auto state = container_.read(persistedReferenceProfilesProvider);
  return state.hasValue() ? state.value() : std::vector<ReferenceProfile>{};
}

// Joins the draft with what lives only in the controls: the name, and for each chord the tick, the
// draft's modifiers and the key text. The example and the save both use it, so the example shows
// the profile that would be saved, including edits not yet in the draft.
CopyProfile CopyProfileEditor::builtProfile() const {
  CopyProfile profile = draft_;
  profile.name = name_.get_text().raw();
  profile.shortcut1 = buildCopyShortcut(chords_[0].assigned, draft_.shortcut1, chords_[0].key->get_text().raw());
  profile.shortcut2 = buildCopyShortcut(chords_[1].assigned, draft_.shortcut2, chords_[1].key->get_text().raw());
  return profile;
}

// The one way to change the draft after construction. The old error text goes, since it spoke of
// the former draft, and sync brings the controls and the example into line.
void CopyProfileEditor::setDraft(CopyProfile draft) {
  draft_ = std::move(draft);
  save_.clearError();
  sync();
}

// Brings the page into line with the draft, the lists and the save state. The combo handlers are
// blocked first because set_active emits the changed signal, which would call setDraft and enter
// sync again. Nothing between the two loops over comboHandlers_ may return early, or the combos
// would stop answering the user.
void CopyProfileEditor::sync() {
  for (auto& handler : comboHandlers_) handler.block();
  for (const auto& syncOne : syncs_) syncOne();
  const std::vector<TypographicProfile> typographic = typographicProfiles();
  std::vector<std::string> ids;
  for (const auto& profile : typographic) ids.push_back(profile.id);
  // As with the override combo, rows and ids are replaced together and only when the ids have
  // changed.
  if (ids != previewIds_) {
    previewIds_ = ids;
    previewChoice_.remove_all();
    for (const auto& profile : typographic) previewChoice_.append(profile.name);
  }
  const auto shown = resolvePreviewTypographic(typographic, previewTypographicId_);
  // The first profile found is remembered, so a later change of the list does not by itself move
  // the example to another one. An id already chosen is not overwritten, even when another profile
  // is shown in its place.
  if (shown && !previewTypographicId_) previewTypographicId_ = shown->id;
  // Stays -1, which leaves the combo without an active row, when there is no profile to show. With
  // ids a, b, c and b shown, it becomes 1.
  int active = -1;
  for (std::size_t i = 0; shown && i < previewIds_.size(); ++i) {
    if (previewIds_[i] == shown->id) active = static_cast<int>(i);
  }
  previewChoice_.set_active(active);
  previewChoiceBox_.set_visible(!typographic.empty());
  if (!typographic.empty()) previewChoiceBox_.show_all();
  for (auto& handler : comboHandlers_) handler.unblock();

  std::string example;
  try {
    // Built from the same lists the combos were just filled from; the text is assembled in UTF-16,
    // while GTK takes UTF-8.
    example = utf16ToUtf8(buildCopyPreview(builtProfile(), typographic, previewTypographicId_, referenceProfiles()));
  } catch (const std::exception&) {
    // A glue text with a bad escape has no example until it is mended; the
    // save names the fault.
  }
  // After a throw the text is empty, which removes the former example instead of leaving one that
  // no longer fits the form.
  preview_.set_text(example);
  // The save helper was given sync as a callback, and these two lines carry its error text and its
  // saving state to the scaffold.
  scaffold_->setErrorText(save_.errorText());
  scaffold_->setSaving(save_.saving());
}

// The profile is built inside the callback, so it holds what the controls contain when save_ runs
// it. A refusal from upsert and a thrown error reach the user through the two message functions
// given to save_ in the constructor.
void CopyProfileEditor::validateAndSave() {
  save_.save(lifetime_, [this] { return container_.notifier(copyProfilesProvider).upsert(builtProfile()); });
}

}  // namespace lumenar
