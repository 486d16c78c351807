#include "features/typographic_profiles/screens/typographic_profiles_screen.h"

#include <algorithm>
#include <utility>

#include "core/widgets/desktop_management.h"
#include "features/settings/providers/ui_locale_provider.h"
#include "features/typographic_profiles/providers/typographic_profiles_provider.h"
#include "features/typographic_profiles/screens/typographic_profile_editor.h"

namespace lumenar {
namespace {

constexpr auto kDoubleTap = std::chrono::milliseconds(800);

std::vector<DesktopTableColumn<ProfileSortColumn>> columns(const AppLocalizations& l10n) {
  return {{.label = l10n.typographicProfilesColumnName(), .flex = 3, .sortKey = ProfileSortColumn::name},
          {.label = l10n.typographicProfilesColumnLanguage(), .flex = 2, .sortKey = ProfileSortColumn::language}};
}

}  // namespace

TypographicProfilesScreen::TypographicProfilesScreen(lumenar::Container& container, bool /*embedded*/)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      container_(container),
      l10n_(container.read(effectiveUiLocaleProvider)),
      toolbar_(DesktopCrudLabels{l10n_.typographicProfilesNew(), l10n_.typographicProfilesModify(),
                                 l10n_.typographicProfilesDuplicate(), l10n_.typographicProfilesDelete()}),
      table_(columns(l10n_), ProfileSortColumn::language, true),
      loading_(Gtk::ORIENTATION_VERTICAL) {
  set_name("typographic-profiles-screen");
  toolbar_.set_margin_start(16);
  toolbar_.set_margin_end(16);
  toolbar_.set_margin_top(16);
  toolbar_.set_margin_bottom(8);
  pack_start(toolbar_, Gtk::PACK_SHRINK);
  table_.set_name("typographic-profiles-table");
  pack_start(table_, Gtk::PACK_EXPAND_WIDGET);
  loading_.set_size_request(-1, kDesktopTableEmptyHeight);
  spinner_.set_halign(Gtk::ALIGN_CENTER);
  spinner_.set_valign(Gtk::ALIGN_CENTER);
  spinner_.set_vexpand(true);
  spinner_.start();
  failure_.set_name("typographic-profiles-failure");
  failure_.set_line_wrap(true);
  failure_.set_vexpand(true);
  loading_.pack_start(spinner_, Gtk::PACK_EXPAND_WIDGET);
  loading_.pack_start(failure_, Gtk::PACK_EXPAND_WIDGET);
  pack_start(loading_, Gtk::PACK_SHRINK);
  empty_.set_text(l10n_.typographicProfilesEmpty());
  empty_.set_name("typographic-profiles-empty");
  empty_.show();
  pack_start(snackBar_, Gtk::PACK_SHRINK);
  pack_start(*Gtk::make_managed<DesktopManagementBottomWiggle>(), Gtk::PACK_SHRINK);

  lifetime_.connect(table_.signalSort(), [this](ProfileSortColumn column) { toggleSort(column); });
  lifetime_.hold(container_.listen(typographicProfilesProvider,
                                   [this](const AsyncValue<std::vector<TypographicProfile>>&) { refresh(); }));
  show_all();
  refresh();
}

std::optional<TypographicProfile> TypographicProfilesScreen::selectedProfile() const {
  if (!selectedId_) return std::nullopt;
  const auto state = container_.read(typographicProfilesProvider);
  if (!state.hasValue()) return std::nullopt;
  for (const auto& profile : state.value()) {
    if (profile.id == *selectedId_) return profile;
  }
  return std::nullopt;
}

void TypographicProfilesScreen::refresh() {
  const auto state = container_.read(typographicProfilesProvider);
  const bool listed = state.hasValue();
  spinner_.set_visible(!listed && !state.hasError());
  failure_.set_visible(!listed && state.hasError());
  if (!listed && state.hasError()) failure_.set_text(l10n_.typographicProfilesLoadError(state.errorText()));
  loading_.set_visible(!listed);
  table_.set_visible(listed);

  rows_ = listed ? sortedTypographicProfiles(l10n_, state.value(), sortColumn_, ascending_)
                 : std::vector<TypographicProfile>{};
  table_.setSort(sortColumn_, ascending_);
  table_.setEmptyContent(listed && rows_.empty() ? &empty_ : nullptr);
  table_.setRows(static_cast<int>(rows_.size()), [this](int index) -> Gtk::Widget& { return makeRow(index); });

  const bool selected = selectedProfile().has_value();
  DesktopCrudActions actions{.onNew = [this] { createNew(); }};
  if (selected) {
    actions.onModify = [this] { modifySelected(); };
    actions.onDuplicate = [this] { duplicateSelected(); };
    actions.onDelete = [this] { deleteSelected(); };
  }
  toolbar_.update(std::move(actions), busy_);
}

Gtk::Widget& TypographicProfilesScreen::makeRow(int index) {
  const TypographicProfile profile = rows_[static_cast<std::size_t>(index)];
  auto* cells = Gtk::make_managed<DesktopTableCells>(table_.columnSizing());
  cells->set_margin_start(kDesktopTableSidePadding);
  cells->set_margin_end(kDesktopTableSidePadding);
  cells->set_margin_top(8);
  cells->set_margin_bottom(8);
  auto* nameCell = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  auto* name = profileStyledLabel(profile.name, TextStyleRole::bodyMedium);
  name->set_ellipsize(Pango::ELLIPSIZE_END);
  nameCell->pack_start(*name, Gtk::PACK_SHRINK);
  if (profile.isDefaultForLanguage) {
    auto* chip = Gtk::make_managed<DesktopCaptionChip>(
        l10n_.typographicProfilesDefaultChip(typographicLanguageShortLabel(l10n_, profile.languageTag)));
    chip->set_halign(Gtk::ALIGN_START);
    nameCell->pack_start(*chip, Gtk::PACK_SHRINK);
  }
  nameCell->set_valign(Gtk::ALIGN_START);
  cells->append(*nameCell);
  auto* language =
      profileStyledLabel(typographicLanguageMenuLabel(l10n_, profile.languageTag), TextStyleRole::bodyMedium);
  language->set_valign(Gtk::ALIGN_START);
  cells->append(*language);
  const bool selected = selectedId_ && *selectedId_ == profile.id;
  auto* row = Gtk::make_managed<DesktopStripedTableRow>(
      index, *cells, selected,
      DesktopRowActions{.onTap = [this, profile] { onRowTap(profile); },
                        .onTapDown = [this, id = profile.id](const GdkEventButton&) { selectProfile(id); },
                        .onActivate =
                            [this, profile] {
                              selectProfile(profile.id);
                              editProfile(profile);
                            }});
  row->set_name("typographic-profile-row");
  row->show_all();
  return *row;
}

void TypographicProfilesScreen::toggleSort(ProfileSortColumn column) {
  if (column == sortColumn_) {
    ascending_ = !ascending_;
  } else {
    sortColumn_ = column;
    ascending_ = true;
  }
  refresh();
}

void TypographicProfilesScreen::selectProfile(const std::string& id) {
  if (selectedId_ == id) return;
  selectedId_ = id;
  refresh();
}

void TypographicProfilesScreen::onRowTap(const TypographicProfile& profile, Clock::time_point now) {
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
void TypographicProfilesScreen::runModal(std::function<Completion<void>()> step) {
  if (busy_) return;
  busy_ = true;
  step().then(lifetime_.guarded([this] { busy_ = false; }));
}

void TypographicProfilesScreen::editProfile(const TypographicProfile& profile) {
  lastTapId_.reset();
  lastTapTime_.reset();
  runModal([this, profile] {
    Completer<void> done;
    TypographicProfileEditor::show(*this, container_, profile).then([done](const std::optional<bool>&) {
      done.complete();
    });
    return done.completion();
  });
}

void TypographicProfilesScreen::modifySelected() {
  if (auto profile = selectedProfile()) editProfile(*profile);
}

void TypographicProfilesScreen::createNew() {
  TypographicProfile profile = newTypographicProfile(l10n_, generateTypographicProfileId());
  runModal([this, profile] {
    Completer<void> done;
    TypographicProfileEditor::show(*this, container_, profile, true).then([done](const std::optional<bool>&) {
      done.complete();
    });
    return done.completion();
  });
}

void TypographicProfilesScreen::duplicateSelected() {
  if (busy_) return;
  const auto source = selectedProfile();
  if (!source) return;
  const std::string copyName = source->name + l10n_.typographicProfilesDuplicateSuffix();
  container_.notifier(typographicProfilesProvider)
      .duplicate(source->id, l10n_.typographicProfilesDuplicateSuffix())
      .onSettled(lifetime_.guarded([this, copyName](TaskResult<std::optional<std::string>> result) {
        if (result.hasError()) {
          snackBar_.showMessage(l10n_.typographicProfilesWriteFailed(describeError(result.error())));
          return;
        }
        if (auto refusal = result.get()) {
          snackBar_.showMessage(*refusal);
          return;
        }
        const auto state = container_.read(typographicProfilesProvider);
        if (!state.hasValue() || state.value().empty()) return;
        const auto& list = state.value();
        auto named = std::find_if(list.rbegin(), list.rend(), [&](const auto& p) { return p.name == copyName; });
        selectProfile(named != list.rend() ? named->id : list.back().id);
      }));
}

void TypographicProfilesScreen::deleteSelected() {
  const auto profile = selectedProfile();
  if (!profile) return;
  const std::string id = profile->id;
  const ProfileDeleteTexts texts{l10n_.typographicProfilesDeleteTitle(),
                                 l10n_.typographicProfilesDeleteConfirmBody(profile->name),
                                 l10n_.typographicProfilesCancel(), l10n_.typographicProfilesDelete()};
  runModal([this, id, texts] {
    Completer<void> done;
    confirmProfileDelete(*this, texts).then(lifetime_.guarded([this, id, done](const std::optional<bool>& yes) {
      done.complete();
      if (!yes.value_or(false)) return;
      container_.notifier(typographicProfilesProvider)
          .deleteProfile(id)
          .onSettled(lifetime_.guarded([this](TaskResult<void> result) {
            if (result.hasError()) {
              snackBar_.showMessage(l10n_.typographicProfilesWriteFailed(describeError(result.error())));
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
