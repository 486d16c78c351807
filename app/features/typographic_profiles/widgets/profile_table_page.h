#pragma once

// The page of the settings dialog that manages one kind of profile: a
// sortable table of the profiles under New, Modify, Duplicate and Delete,
// the spinner (only while the list loads) or the failure, and a snack bar
// for a refused change. Changes go through the kind's notifier; the editor
// opens on the dialog's page stack, and the page comes back afresh when it
// closes. A row is selected by the pointer or by Space, and opened by Enter;
// a change of the selection alone, or of the interface language, keeps the
// rows (and the keyboard focus on them).
//
// A kind names the notifier and gives the page's setup (ProfilePageSetup,
// over a profile type with `id` and `name`): what differs between the copy
// and the typographic pages.
//
//   struct Kind {
//     static constexpr const auto& provider = ...;
//     static const ProfilePageSetup<Profile, SortColumn>& setup();
//   };

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/spinner.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/base/completion.h"
#include "core/base/error.h"
#include "core/state/container.h"
#include "core/widgets/desktop_crud_toolbar.h"
#include "core/widgets/desktop_management.h"
#include "core/widgets/desktop_table.h"
#include "core/widgets/widget_lifetime.h"
#include "features/settings/providers/ui_locale_provider.h"
#include "features/typographic_profiles/widgets/profile_page_parts.h"
#include "l10n/app_localizations.h"
#include "l10n/save_failure_message.h"

namespace lumenar {

// The messages of a profile page; deleteBody takes {name}, loadError and
// writeFailed take {error}.
struct ProfilePageMessages {
  MessageId newLabel, modifyLabel, duplicateLabel, deleteLabel, empty, cancel, duplicateSuffix, deleteTitle,
      deleteBody, loadError;
};

template <class P, class S>
struct ProfilePageSetup {
  using Profile = P;
  using SortColumn = S;

  // Names the page's widgets: "<prefix>s-screen", "<prefix>s-table",
  // "<prefix>-row", ...
  const char* widgetPrefix;
  // A row counts its double click on the pointer going down; else on the
  // release, the press only selecting.
  bool doubleTapOnPress;
  SortColumn initialSort;
  ProfilePageMessages messages;
  // What a failed write names (reportSaveFailure).
  SavedItem savedItem;
  std::function<std::vector<DesktopTableColumn<SortColumn>>(const AppLocalizations&)> columns;
  std::function<std::vector<Profile>(const AppLocalizations&, std::vector<Profile>, SortColumn, bool ascending)>
      sorted;
  // The profile New opens.
  std::function<Profile(const AppLocalizations&)> fresh;
  std::function<void(const AppLocalizations&, DesktopTableCells&, const Profile&)> fillRow;
  std::function<Completion<std::optional<bool>>(Gtk::Widget& context, Container&, const Profile&, bool isNew)> edit;
  // The text of a refused delete, for the kinds whose notifier refuses one.
  std::function<std::string(const AppLocalizations&, const std::string& refusal)> deleteRefusal{};
};

template <class Kind>
class ProfileTablePage : public Gtk::Box {
 public:
  using Setup = std::remove_cvref_t<decltype(Kind::setup())>;
  using Profile = typename Setup::Profile;
  using SortColumn = typename Setup::SortColumn;
  using Clock = std::chrono::steady_clock;

  // The page shows the same content wherever it is embedded.
  explicit ProfileTablePage(lumenar::Container& container, bool embedded = true);

  void toggleSort(SortColumn column);
  void selectProfile(const std::string& id);
  void onRowTap(const Profile& profile, Clock::time_point now = Clock::now());
  void editProfile(const Profile& profile);
  void modifySelected();
  void createNew();
  void duplicateSelected();
  void deleteSelected();

  std::optional<Profile> selectedProfile() const;
  const std::optional<std::string>& selectedId() const { return selectedId_; }
  SortColumn sortColumn() const { return sortColumn_; }
  bool ascending() const { return ascending_; }
  bool busy() const { return busy_; }
  // The profiles in table order.
  const std::vector<Profile>& rows() const { return rows_; }
  ProfileSnackBar& snackBar() { return snackBar_; }

 private:
  static constexpr auto kDoubleTap = std::chrono::milliseconds(800);

  std::string text(MessageId id) const { return l10n_.text(id); }
  DesktopCrudLabels toolbarLabels() const;
  void relabel();
  // rebuildRows remakes the rows even when the list shows the same profiles.
  void refresh(bool rebuildRows = false);
  void runModal(std::function<Completion<void>()> step);
  void openEditor(const Profile& profile, bool isNew);
  void showWriteFailure(const std::exception_ptr& error);
  Gtk::Widget& makeRow(int index);
  std::string widgetName(const char* suffix) const { return std::string(setup_.widgetPrefix) + suffix; }

  lumenar::Container& container_;
  const Setup& setup_;
  AppLocalizations l10n_;
  const ProfilePageMessages& messages_;
  std::optional<std::string> selectedId_;
  SortColumn sortColumn_;
  bool ascending_ = true;
  std::optional<std::string> lastTapId_;
  std::optional<Clock::time_point> lastTapTime_;
  bool busy_ = false;
  std::vector<Profile> rows_;
  // Whether rows_ comes from a loaded list.
  bool listed_ = false;

  DesktopCrudToolbar toolbar_;
  DesktopSortTable<SortColumn> table_;
  Gtk::Box loading_;
  Gtk::Spinner spinner_;
  Gtk::Label failure_;
  Gtk::Label empty_;
  ProfileSnackBar snackBar_;
  WidgetLifetime lifetime_;
};

template <class Kind>
ProfileTablePage<Kind>::ProfileTablePage(lumenar::Container& container, bool /*embedded*/)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      container_(container),
      setup_(Kind::setup()),
      l10n_(container.read(effectiveUiLocaleProvider)),
      messages_(setup_.messages),
      sortColumn_(setup_.initialSort),
      toolbar_(toolbarLabels()),
      table_(setup_.columns(l10n_), setup_.initialSort, true),
      loading_(Gtk::ORIENTATION_VERTICAL) {
  set_name(widgetName("s-screen"));
  toolbar_.set_margin_start(16);
  toolbar_.set_margin_end(16);
  toolbar_.set_margin_top(16);
  toolbar_.set_margin_bottom(8);
  pack_start(toolbar_, Gtk::PACK_SHRINK);
  table_.set_name(widgetName("s-table"));
  pack_start(table_, Gtk::PACK_EXPAND_WIDGET);
  loading_.set_size_request(-1, kDesktopTableEmptyHeight);
  spinner_.set_halign(Gtk::ALIGN_CENTER);
  spinner_.set_valign(Gtk::ALIGN_CENTER);
  spinner_.set_vexpand(true);
  failure_.set_name(widgetName("s-failure"));
  failure_.set_line_wrap(true);
  failure_.set_vexpand(true);
  loading_.pack_start(spinner_, Gtk::PACK_EXPAND_WIDGET);
  loading_.pack_start(failure_, Gtk::PACK_EXPAND_WIDGET);
  // Shown by the list's state alone, whoever shows the page (the dialog shows
  // a page and all it holds).
  for (Gtk::Widget* part : {static_cast<Gtk::Widget*>(&loading_), static_cast<Gtk::Widget*>(&spinner_),
                            static_cast<Gtk::Widget*>(&failure_)}) {
    part->set_no_show_all(true);
  }
  pack_start(loading_, Gtk::PACK_SHRINK);
  empty_.set_text(text(messages_.empty));
  empty_.set_name(widgetName("s-empty"));
  empty_.show();
  pack_start(snackBar_, Gtk::PACK_SHRINK);
  pack_start(*Gtk::make_managed<DesktopManagementBottomWiggle>(), Gtk::PACK_SHRINK);

  lifetime_.connect(table_.signalSort(), [this](SortColumn column) { toggleSort(column); });
  lifetime_.hold(container_.listen(Kind::provider, [this](const AsyncValue<std::vector<Profile>>&) { refresh(); }));
  lifetime_.hold(container_.listen(effectiveUiLocaleProvider, [this](AppLocale locale) {
    l10n_ = AppLocalizations(locale);
    relabel();
  }));
  show_all();
  refresh(true);
}

template <class Kind>
DesktopCrudLabels ProfileTablePage<Kind>::toolbarLabels() const {
  return {text(messages_.newLabel), text(messages_.modifyLabel), text(messages_.duplicateLabel),
          text(messages_.deleteLabel)};
}

template <class Kind>
void ProfileTablePage<Kind>::relabel() {
  toolbar_.setLabels(toolbarLabels());
  table_.setColumns(setup_.columns(l10n_));
  empty_.set_text(text(messages_.empty));
  refresh(true);
}

template <class Kind>
std::optional<typename ProfileTablePage<Kind>::Profile> ProfileTablePage<Kind>::selectedProfile() const {
  if (!selectedId_) return std::nullopt;
  const auto state = container_.read(Kind::provider);
  if (!state.hasValue()) return std::nullopt;
  for (const auto& profile : state.value()) {
    if (profile.id == *selectedId_) return profile;
  }
  return std::nullopt;
}

template <class Kind>
void ProfileTablePage<Kind>::refresh(bool rebuildRows) {
  const auto state = container_.read(Kind::provider);
  const bool listed = state.hasValue();
  const bool loading = !listed && !state.hasError();
  spinner_.set_visible(loading);
  if (loading) {
    spinner_.start();
  } else {
    spinner_.stop();
  }
  failure_.set_visible(!listed && state.hasError());
  if (!listed && state.hasError()) failure_.set_text(l10n_.format(messages_.loadError, {{"error", state.errorText()}}));
  loading_.set_visible(!listed);
  table_.set_visible(listed);

  std::vector<Profile> rows =
      listed ? setup_.sorted(l10n_, state.value(), sortColumn_, ascending_) : std::vector<Profile>{};
  table_.setSort(sortColumn_, ascending_);
  if (rebuildRows || rows != rows_ || listed != listed_) {
    rows_ = std::move(rows);
    listed_ = listed;
    table_.setEmptyContent(listed && rows_.empty() ? &empty_ : nullptr);
    table_.setRows(static_cast<int>(rows_.size()), [this](int index) -> Gtk::Widget& { return makeRow(index); });
  } else {
    // The same rows: only the selection moves.
    for (int i = 0; i < table_.builtRowCount(); ++i) {
      if (auto* row = dynamic_cast<DesktopStripedTableRow*>(table_.builtRow(i))) {
        row->setSelected(selectedId_ && *selectedId_ == rows_[static_cast<std::size_t>(i)].id);
      }
    }
  }

  DesktopCrudActions actions{.onNew = [this] { createNew(); }};
  if (selectedProfile()) {
    actions.onModify = [this] { modifySelected(); };
    actions.onDuplicate = [this] { duplicateSelected(); };
    actions.onDelete = [this] { deleteSelected(); };
  }
  toolbar_.update(std::move(actions), busy_);
}

template <class Kind>
Gtk::Widget& ProfileTablePage<Kind>::makeRow(int index) {
  const Profile profile = rows_[static_cast<std::size_t>(index)];
  auto* cells = Gtk::make_managed<DesktopTableCells>(table_.columnSizing());
  cells->set_margin_start(kDesktopTableSidePadding);
  cells->set_margin_end(kDesktopTableSidePadding);
  cells->set_margin_top(8);
  cells->set_margin_bottom(8);
  setup_.fillRow(l10n_, *cells, profile);
  const bool selected = selectedId_ && *selectedId_ == profile.id;
  DesktopRowActions actions{.onActivate =
                                [this, profile] {
                                  selectProfile(profile.id);
                                  editProfile(profile);
                                },
                            .onSelect = [this, id = profile.id] { selectProfile(id); }};
  if (setup_.doubleTapOnPress) {
    actions.onTapDown = [this, profile](const GdkEventButton&) { onRowTap(profile); };
  } else {
    actions.onTap = [this, profile] { onRowTap(profile); };
    actions.onTapDown = [this, id = profile.id](const GdkEventButton&) { selectProfile(id); };
  }
  auto* row = Gtk::make_managed<DesktopStripedTableRow>(index, *cells, selected, std::move(actions));
  row->set_name(widgetName("-row"));
  row->show_all();
  return *row;
}

template <class Kind>
void ProfileTablePage<Kind>::toggleSort(SortColumn column) {
  if (column == sortColumn_) {
    ascending_ = !ascending_;
  } else {
    sortColumn_ = column;
    ascending_ = true;
  }
  refresh();
}

template <class Kind>
void ProfileTablePage<Kind>::selectProfile(const std::string& id) {
  if (selectedId_ == id) return;
  selectedId_ = id;
  refresh();
}

template <class Kind>
void ProfileTablePage<Kind>::onRowTap(const Profile& profile, Clock::time_point now) {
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
template <class Kind>
void ProfileTablePage<Kind>::runModal(std::function<Completion<void>()> step) {
  if (busy_) return;
  busy_ = true;
  step().then(lifetime_.guarded([this] { busy_ = false; }));
}

template <class Kind>
void ProfileTablePage<Kind>::openEditor(const Profile& profile, bool isNew) {
  runModal([this, profile, isNew] {
    Completer<void> done;
    setup_.edit(*this, container_, profile, isNew).then([done](const std::optional<bool>&) { done.complete(); });
    return done.completion();
  });
}

template <class Kind>
void ProfileTablePage<Kind>::editProfile(const Profile& profile) {
  lastTapId_.reset();
  lastTapTime_.reset();
  openEditor(profile, false);
}

template <class Kind>
void ProfileTablePage<Kind>::modifySelected() {
  if (auto profile = selectedProfile()) editProfile(*profile);
}

template <class Kind>
void ProfileTablePage<Kind>::createNew() {
  openEditor(setup_.fresh(l10n_), true);
}

template <class Kind>
void ProfileTablePage<Kind>::showWriteFailure(const std::exception_ptr& error) {
  snackBar_.showMessage(reportSaveFailure(l10n_, setup_.savedItem, error));
}

template <class Kind>
void ProfileTablePage<Kind>::duplicateSelected() {
  if (busy_) return;
  const auto source = selectedProfile();
  if (!source) return;
  const std::string suffix = text(messages_.duplicateSuffix);
  const std::string copyName = source->name + suffix;
  container_.notifier(Kind::provider)
      .duplicate(source->id, suffix)
      .onSettled(lifetime_.guarded([this, copyName](TaskResult<std::optional<std::string>> result) {
        if (result.hasError()) {
          showWriteFailure(result.error());
          return;
        }
        if (auto refusal = result.get()) {
          snackBar_.showMessage(*refusal);
          return;
        }
        const auto state = container_.read(Kind::provider);
        if (!state.hasValue() || state.value().empty()) return;
        const auto& list = state.value();
        auto named = std::find_if(list.rbegin(), list.rend(), [&](const auto& p) { return p.name == copyName; });
        selectProfile(named != list.rend() ? named->id : list.back().id);
      }));
}

template <class Kind>
void ProfileTablePage<Kind>::deleteSelected() {
  const auto profile = selectedProfile();
  if (!profile) return;
  const std::string id = profile->id;
  const ProfileDeleteTexts texts{text(messages_.deleteTitle),
                                 l10n_.format(messages_.deleteBody, {{"name", profile->name}}),
                                 text(messages_.cancel), text(messages_.deleteLabel)};
  runModal([this, id, texts] {
    Completer<void> done;
    confirmProfileDelete(*this, texts).then(lifetime_.guarded([this, id, done](const std::optional<bool>& yes) {
      done.complete();
      if (!yes.value_or(false)) return;
      auto deleted = container_.notifier(Kind::provider).deleteProfile(id);
      using Refusal = typename decltype(deleted)::ValueType;
      std::move(deleted).onSettled(lifetime_.guarded([this](TaskResult<Refusal> result) {
        if (result.hasError()) {
          showWriteFailure(result.error());
          return;
        }
        // Some kinds refuse a delete (the default or the last profile).
        if constexpr (!std::is_void_v<Refusal>) {
          if (auto refusal = result.get()) {
            snackBar_.showMessage(setup_.deleteRefusal ? setup_.deleteRefusal(l10n_, *refusal) : *refusal);
            return;
          }
        }
        selectedId_.reset();
        refresh();
      }));
    }));
    return done.completion();
  });
}

}  // namespace lumenar
