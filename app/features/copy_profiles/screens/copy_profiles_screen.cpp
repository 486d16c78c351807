#include "features/copy_profiles/screens/copy_profiles_screen.h"

#include <algorithm>
#include <utility>

#include "core/widgets/desktop_management.h"
#include "features/copy_profiles/providers/copy_profiles_provider.h"
#include "features/copy_profiles/screens/copy_profile_editor.h"
#include "features/settings/providers/ui_locale_provider.h"

namespace lumenar {
namespace {

constexpr auto kDoubleTap = std::chrono::milliseconds(800);

std::vector<DesktopTableColumn<CopyProfileSortColumn>> columns(const AppLocalizations& l10n) {
  return {{.label = l10n.copyProfilesColumnName(), .flex = 3, .sortKey = CopyProfileSortColumn::name},
          {.label = l10n.copyProfilesColumnShortcut(), .flex = 2, .sortKey = CopyProfileSortColumn::shortcut}};
}

}  // namespace

CopyProfilesScreen::CopyProfilesScreen(lumenar::Container& container, bool /*embedded*/)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      container_(container),
      l10n_(container.read(effectiveUiLocaleProvider)),
      toolbar_(DesktopCrudLabels{l10n_.copyProfilesNew(), l10n_.copyProfilesModify(), l10n_.copyProfilesDuplicate(),
                                 l10n_.copyProfilesDelete()}),
      table_(columns(l10n_), CopyProfileSortColumn::name, true),
      loading_(Gtk::ORIENTATION_VERTICAL) {
  set_name("copy-profiles-screen");
  toolbar_.set_margin_start(16);
  toolbar_.set_margin_end(16);
  toolbar_.set_margin_top(16);
  toolbar_.set_margin_bottom(8);
  pack_start(toolbar_, Gtk::PACK_SHRINK);
  table_.set_name("copy-profiles-table");
  pack_start(table_, Gtk::PACK_EXPAND_WIDGET);
  loading_.set_size_request(-1, kDesktopTableEmptyHeight);
  spinner_.set_halign(Gtk::ALIGN_CENTER);
  spinner_.set_valign(Gtk::ALIGN_CENTER);
  spinner_.set_vexpand(true);
  spinner_.start();
  failure_.set_name("copy-profiles-failure");
  failure_.set_line_wrap(true);
  failure_.set_vexpand(true);
  loading_.pack_start(spinner_, Gtk::PACK_EXPAND_WIDGET);
  loading_.pack_start(failure_, Gtk::PACK_EXPAND_WIDGET);
  pack_start(loading_, Gtk::PACK_SHRINK);
  empty_.set_text(l10n_.copyProfilesEmpty());
  empty_.set_name("copy-profiles-empty");
  empty_.show();
  pack_start(snackBar_, Gtk::PACK_SHRINK);
  pack_start(*Gtk::make_managed<DesktopManagementBottomWiggle>(), Gtk::PACK_SHRINK);

  lifetime_.connect(table_.signalSort(), [this](CopyProfileSortColumn column) { toggleSort(column); });
  lifetime_.hold(
      container_.listen(copyProfilesProvider, [this](const AsyncValue<std::vector<CopyProfile>>&) { refresh(); }));
  show_all();
  refresh();
}

std::optional<CopyProfile> CopyProfilesScreen::selectedProfile() const {
  if (!selectedId_) return std::nullopt;
  const auto state = container_.read(copyProfilesProvider);
  if (!state.hasValue()) return std::nullopt;
  for (const auto& profile : state.value()) {
    if (profile.id == *selectedId_) return profile;
  }
  return std::nullopt;
}

void CopyProfilesScreen::refresh() {
  const auto state = container_.read(copyProfilesProvider);
  const bool listed = state.hasValue();
  spinner_.set_visible(!listed && !state.hasError());
  failure_.set_visible(!listed && state.hasError());
  if (!listed && state.hasError()) failure_.set_text(l10n_.copyProfilesLoadError(state.errorText()));
  loading_.set_visible(!listed);
  table_.set_visible(listed);

  rows_ = listed ? sortedCopyProfiles(state.value(), sortColumn_, ascending_) : std::vector<CopyProfile>{};
  table_.setSort(sortColumn_, ascending_);
  table_.setEmptyContent(listed && rows_.empty() ? &empty_ : nullptr);
  table_.setRows(static_cast<int>(rows_.size()), [this](int index) -> Gtk::Widget& { return makeRow(index); });

  DesktopCrudActions actions{.onNew = [this] { createNew(); }};
  if (selectedProfile()) {
    actions.onModify = [this] { modifySelected(); };
    actions.onDuplicate = [this] { duplicateSelected(); };
    actions.onDelete = [this] { deleteSelected(); };
  }
  toolbar_.update(std::move(actions), busy_);
}

Gtk::Widget& CopyProfilesScreen::makeRow(int index) {
  const CopyProfile profile = rows_[static_cast<std::size_t>(index)];
  auto* cells = Gtk::make_managed<DesktopTableCells>(table_.columnSizing());
  cells->set_margin_start(kDesktopTableSidePadding);
  cells->set_margin_end(kDesktopTableSidePadding);
  cells->set_margin_top(8);
  cells->set_margin_bottom(8);
  auto* nameCell = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  auto* name = profileStyledLabel(profile.name, TextStyleRole::bodyMedium);
  name->set_ellipsize(Pango::ELLIPSIZE_END);
  nameCell->pack_start(*name, Gtk::PACK_SHRINK);
  if (profile.isDefault) {
    auto* chip = Gtk::make_managed<DesktopCaptionChip>(l10n_.copyProfilesDefaultChip());
    chip->set_halign(Gtk::ALIGN_START);
    nameCell->pack_start(*chip, Gtk::PACK_SHRINK);
  }
  nameCell->set_valign(Gtk::ALIGN_START);
  cells->append(*nameCell);
  auto* shortcut = profileStyledLabel(copyProfileShortcutLabel(profile), TextStyleRole::bodySmall);
  shortcut->set_valign(Gtk::ALIGN_START);
  cells->append(*shortcut);
  const bool selected = selectedId_ && *selectedId_ == profile.id;
  // This page counts a double click on the pointer going down.
  auto* row = Gtk::make_managed<DesktopStripedTableRow>(
      index, *cells, selected,
      DesktopRowActions{.onTapDown = [this, profile](const GdkEventButton&) { onRowTap(profile); },
                        .onActivate =
                            [this, profile] {
                              selectProfile(profile.id);
                              editProfile(profile);
                            }});
  row->set_name("copy-profile-row");
  row->show_all();
  return *row;
}

void CopyProfilesScreen::toggleSort(CopyProfileSortColumn column) {
  if (column == sortColumn_) {
    ascending_ = !ascending_;
  } else {
    sortColumn_ = column;
    ascending_ = true;
  }
  refresh();
}

void CopyProfilesScreen::selectProfile(const std::string& id) {
  if (selectedId_ == id) return;
  selectedId_ = id;
  refresh();
}

void CopyProfilesScreen::onRowTap(const CopyProfile& profile, Clock::time_point now) {
  const bool doubleTap = lastTapId_ == profile.id && lastTapTime_ && now - *lastTapTime_ < kDoubleTap;
  lastTapId_ = profile.id;
  lastTapTime_ = now;
  selectProfile(profile.id);
  if (!doubleTap) return;
  lastTapId_.reset();
  lastTapTime_.reset();
  editProfile(profile);
}

// One modal step at a time: a second request while the editor or the
// confirmation is on its way is dropped.
void CopyProfilesScreen::runModal(std::function<Completion<void>()> step) {
  if (busy_) return;
  busy_ = true;
  step().then(lifetime_.guarded([this] { busy_ = false; }));
}

void CopyProfilesScreen::editProfile(const CopyProfile& profile) {
  lastTapId_.reset();
  lastTapTime_.reset();
  runModal([this, profile] {
    Completer<void> done;
    CopyProfileEditor::show(*this, container_, profile).then([done](const std::optional<bool>&) { done.complete(); });
    return done.completion();
  });
}

void CopyProfilesScreen::modifySelected() {
  if (auto profile = selectedProfile()) editProfile(*profile);
}

void CopyProfilesScreen::createNew() {
  CopyProfile profile = newCopyProfile(l10n_, generateCopyProfileId());
  runModal([this, profile] {
    Completer<void> done;
    CopyProfileEditor::show(*this, container_, profile, true).then([done](const std::optional<bool>&) {
      done.complete();
    });
    return done.completion();
  });
}

void CopyProfilesScreen::duplicateSelected() {
  const auto source = selectedProfile();
  if (!source) return;
  const std::string copyName = source->name + l10n_.copyProfilesDuplicateSuffix();
  container_.notifier(copyProfilesProvider)
      .duplicate(source->id, l10n_.copyProfilesDuplicateSuffix())
      .onSettled(lifetime_.guarded([this, copyName](TaskResult<std::optional<std::string>> result) {
        if (result.hasError()) {
          snackBar_.showMessage(l10n_.copyProfilesWriteFailed(describeError(result.error())));
          return;
        }
        if (auto refusal = result.get()) {
          snackBar_.showMessage(*refusal);
          return;
        }
        const auto state = container_.read(copyProfilesProvider);
        if (!state.hasValue() || state.value().empty()) return;
        const auto& list = state.value();
        auto named = std::find_if(list.rbegin(), list.rend(), [&](const auto& p) { return p.name == copyName; });
        selectProfile(named != list.rend() ? named->id : list.back().id);
      }));
}

void CopyProfilesScreen::deleteSelected() {
  const auto profile = selectedProfile();
  if (!profile) return;
  const std::string id = profile->id;
  const ProfileDeleteTexts texts{l10n_.copyProfilesDeleteTitle(), l10n_.copyProfilesDeleteConfirmBody(profile->name),
                                 l10n_.copyProfilesCancel(), l10n_.copyProfilesDelete()};
  runModal([this, id, texts] {
    Completer<void> done;
    confirmProfileDelete(*this, texts).then(lifetime_.guarded([this, id, done](const std::optional<bool>& yes) {
      done.complete();
      if (!yes.value_or(false)) return;
      container_.notifier(copyProfilesProvider)
          .deleteProfile(id)
          .onSettled(lifetime_.guarded([this](TaskResult<std::optional<std::string>> result) {
            if (result.hasError()) {
              snackBar_.showMessage(l10n_.copyProfilesWriteFailed(describeError(result.error())));
              return;
            }
            if (auto refusal = result.get()) {
              snackBar_.showMessage(localizeCopyDeleteRefusal(l10n_, *refusal));
              return;
            }
            selectedId_.reset();
            refresh();
          }));
    }));
    return done.completion();
  });
}

}  // namespace lumenar
