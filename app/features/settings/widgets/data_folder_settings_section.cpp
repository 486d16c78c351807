/*
 * Shows which data folder is in use and runs the flows that change it. The pointer info is read
 * once at construction; without it no child widget is made and the section stays empty. A new
 * folder passes from the chooser through the nesting check and the questions to applyCustom, while
 * the way back to the standard folder starts in clearCustomPath and ends in applyStandard. Both
 * hand their task to applyAndRelaunch, which waits for the result and restarts the program.
 * Dialogs and tasks can outlast the section, so their callbacks check through lifetime_ that it
 * still exists.
 */
#include "features/settings/widgets/data_folder_settings_section.h"

#include <gtkmm/dialog.h>
#include <gtkmm/window.h>

#include <filesystem>
#include <vector>

#include "core/paths/lumenar_data_path_provider.h"
#include "core/theme/app_theme_css.h"
#include "core/widgets/kit_style.h"
#include "core/widgets/wrap_box.h"
#include "features/settings/providers/data_folder_chooser_provider.h"
#include "features/settings/providers/data_folder_relocation_provider.h"
#include "features/settings/providers/data_root_info_providers.h"
#include "features/settings/providers/ui_locale_provider.h"
#include "features/settings/repositories/data_path_pointer.h"
#include "features/settings/widgets/data_folder_question.h"
#include "features/settings/widgets/settings_rows.h"
#include "features/settings/widgets/settings_snack_bar.h"
#include "l10n/save_failure_message.h"

namespace lumenar {

namespace {

// The negative margin cancels the padding of the link button, 2px above and below and 4px at the
// sides, so the path lines up with the label above it.
constexpr const char* kCss = R"css(
.lumenar-settings-link { color: @lumenar_primary; }
button.lumenar-settings-link-button {
  background: none;
  border: none;
  box-shadow: none;
  padding: 2px 4px;
  margin: -2px -4px;
  min-height: 0;
}
)css";

void reportFailure(const char* what, const std::exception_ptr& failure) { logSaveFailure(what, failure); }

}  // namespace

PathTile::PathTile(const std::string& label, const std::string& path, std::function<void()> onOpen)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 4), onOpen_(std::move(onOpen)) {
  installKitStylesheet("settings-data-folder", kCss);
  set_name("data-folder-path-tile");
  label_.set_text(label);
  label_.set_xalign(0);
  label_.set_name("data-folder-label");
  label_.get_style_context()->add_class(textStyleCssClass(TextStyleRole::bodyMedium));
  path_.set_text(path);
  path_.set_xalign(0);
  path_.set_line_wrap(true);
  // A path can be one long run without spaces, so it may break at any character; wrapping at words
  // could leave it wider than the page.
  path_.set_line_wrap_mode(Pango::WRAP_CHAR);
  path_.set_name("data-folder-path");
  path_.get_style_context()->add_class(textStyleCssClass(TextStyleRole::bodyMedium));
  path_.get_style_context()->add_class("lumenar-settings-link");
  auto attributes = Pango::AttrList();
  auto underline = Pango::Attribute::create_attr_underline(Pango::UNDERLINE_SINGLE);
  attributes.insert(underline);
  path_.set_attributes(attributes);
  link_.set_relief(Gtk::RELIEF_NONE);
  link_.get_style_context()->add_class("lumenar-settings-link-button");
  link_.set_halign(Gtk::ALIGN_START);
  link_.add(path_);
  link_.set_name("data-folder-link");
  // Read out as a link named by the path it shows.
  atk_object_set_role(link_.get_accessible()->gobj(), ATK_ROLE_LINK);
  // The cursor is set on a Gdk window, which the widget has only once it is realized, so this
  // cannot be done directly in the constructor.
  lifetime_.connect(link_.signal_realize(), [this] {
    if (auto window = link_.get_window()) {
      window->set_cursor(Gdk::Cursor::create(link_.get_display(), "pointer"));
    }
  });
  lifetime_.connect(link_.signal_clicked(), [this] {
    if (onOpen_) onOpen_();
  });
  pack_start(label_, Gtk::PACK_SHRINK);
  pack_start(link_, Gtk::PACK_SHRINK);
}

DataFolderSettingsSection::DataFolderSettingsSection(lumenar::Container& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      container_(container),
      l10n_(container.read(effectiveUiLocaleProvider)),
      info_(container.read(dataFolderPointerInfoProvider)) {
  set_name("data-folder-section");
  // Without what start-up found the section takes no room at all.
  if (!info_) return;
  // Read once and not updated afterwards: a change of folder reaches this text only through the
  // restart.
  folderInUse_ = container_.read(lumenarDataPathProvider).root;
  build(*info_);
}

void DataFolderSettingsSection::build(const DataFolderPointerInfo& info) {
  // A pointer line means a custom folder is in use. It decides both the label of the tile and
  // whether the button back to the standard folder is made at all.
  const bool custom = info.pointerLine.has_value();
  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  description_ = Gtk::make_managed<Gtk::Label>(l10n_.dataFolderDescription());
  description_->set_line_wrap(true);
  description_->set_xalign(0);
  description_->get_style_context()->add_class(textStyleCssClass(TextStyleRole::bodySmall));
  description_->get_style_context()->add_class("lumenar-settings-muted");
  content->pack_start(*description_, Gtk::PACK_SHRINK);
  tile_ = Gtk::make_managed<PathTile>(custom ? l10n_.dataFolderInUseCustom() : l10n_.dataFolderInUse(), folderInUse_,
                                      [this] { openFolderInUse(); });
  content->pack_start(*tile_, Gtk::PACK_SHRINK);
  // Not a flow box: that one lays its children out in a window of its own,
  // and assistive tools then take them for hidden once the page scrolls.
  auto* buttons = Gtk::make_managed<WrapBox>(8, 8, DesktopWrapAlign::start);
  choose_ = Gtk::make_managed<Gtk::Button>(l10n_.dataFolderChoose());
  choose_->set_name("data-folder-choose");
  choose_->get_style_context()->add_class("suggested-action");
  lifetime_.connect(choose_->signal_clicked(), [this] { chooseFolder(); });
  buttons->add(*choose_);
  if (custom) {
    // Stays null while the standard folder is in use, which is why relabel and setBusy test the
    // pointer first.
    useStandard_ = Gtk::make_managed<Gtk::Button>(l10n_.dataFolderUseStandard());
    useStandard_->set_name("data-folder-use-standard");
    useStandard_->set_relief(Gtk::RELIEF_NONE);
    lifetime_.connect(useStandard_->signal_clicked(), [this] { clearCustomPath(); });
    buttons->add(*useStandard_);
  }
  content->pack_start(*buttons, Gtk::PACK_SHRINK);
  section_ = Gtk::make_managed<SettingsSection>(l10n_.dataFolderTitle(), *content);
  pack_start(*section_, Gtk::PACK_SHRINK);
}

// The new texts are stored even when nothing was built. The return must come before the widgets
// are touched, because their pointers are still null without info_. Messages and questions that
// follow read l10n_ and so appear in the new language too.
void DataFolderSettingsSection::relabel(const AppLocalizations& l10n) {
  l10n_ = l10n;
  if (!info_) return;
  section_->setTitle(l10n_.dataFolderTitle());
  description_->set_text(l10n_.dataFolderDescription());
  tile_->setLabel(info_->pointerLine ? l10n_.dataFolderInUseCustom() : l10n_.dataFolderInUse());
  choose_->set_label(l10n_.dataFolderChoose());
  if (useStandard_) useStandard_->set_label(l10n_.dataFolderUseStandard());
}

void DataFolderSettingsSection::openFolderInUse() {
  std::error_code error;
  // The overload with an error code returns false instead of throwing, so a missing folder, a
  // plain file in its place and a path that cannot be examined all lead to the same message.
  if (!std::filesystem::is_directory(folderInUse_, error)) {
    tell(l10n_.dataFolderMissing());
    return;
  }
  try {
    openFolderInSystemFileManager(*container_.read(urlLauncherClientProvider), folderInUse_);
  } catch (...) {
    reportFailure("the data folder could not be opened", std::current_exception());
  }
}

// Gives done the picked path, or nothing when the user cancels. A chooser from the provider takes
// precedence over the native one and receives done as it is, so the caller has to guard done
// against the section going away, as chooseFolder does.
void DataFolderSettingsSection::pickFolder(std::function<void(std::optional<std::string>)> done) {
  if (const std::shared_ptr<DataFolderChooser> chooser = container_.read(dataFolderChooserProvider)) {
    chooser->choose(l10n_.dataFolderChoose(), std::move(done));
    return;
  }
  // The one native window of the program: the desktop's folder chooser.
  auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
  // Kept in a member because the toolkit does not hold a native chooser by itself: with a local
  // reference it would be gone as soon as this method returned.
  nativeChooser_ = Gtk::FileChooserNative::create(l10n_.dataFolderChoose(), *window,
                                                  Gtk::FILE_CHOOSER_ACTION_SELECT_FOLDER);
  nativeChooser_->set_modal(true);
  lifetime_.connect(nativeChooser_->signal_response(), [this, done](int response) {
    std::optional<std::string> chosen;
    if (response == Gtk::RESPONSE_ACCEPT) {
      // A picked place without a local path gives an empty name, which counts as nothing chosen.
      const std::string path = nativeChooser_->get_filename();
      if (!path.empty()) chosen = path;
    }
    // The chooser is still emitting its response here, so it is released from the main loop
    // afterwards and not from inside its own signal. The section may be destroyed before that turn
    // comes; the guard is therefore checked before any member is touched. The path was read
    // earlier, while the chooser still existed.
    Glib::signal_idle().connect_once([guard = lifetime_.guard(), this, done, chosen] {
      if (!guard.alive()) return;
      nativeChooser_.reset();
      done(chosen);
    });
  });
  nativeChooser_->show();
}

void DataFolderSettingsSection::chooseFolder() {
  pickFolder(lifetime_.guarded([this](std::optional<std::string> chosen) {
    if (chosen && !chosen->empty()) continueWithChosen(*chosen);
  }));
}

// Takes a picked folder through the checks in a fixed order: nesting, then the portable-mode
// question, then what to do with the data. Leaving any question with Cancel ends the flow with
// nothing changed.
void DataFolderSettingsSection::continueWithChosen(const std::string& chosen) {
  // Nested folders are refused before any question: a copy into itself, or
  // a removal of the new folder with the old one, would lose data.
  if (const std::optional<std::string> refusal = dataFolderNestingRefusal(folderInUse_, chosen)) {
    tell(*refusal);
    return;
  }
  // Captures chosen by value, since it may run from a question's callback after this method has
  // returned. Data already in the chosen folder is used as it stands, so that case passes false
  // for move. If only the folder in use has data, the user picks between moving it and switching
  // without it. If neither has any, the switch needs no question here.
  const auto decide = [this, chosen] {
    if (dataFolderHasUserContent(chosen)) {
      confirm(l10n_.dataFolderUseThisMessage(chosen), l10n_.dataFolderUseThat(), l10n_.dataFolderUseThisTitle(),
              [this, chosen] { applyCustom(chosen, false); });
    } else if (dataFolderHasUserContent(folderInUse_)) {
      chooseMoveOrSwitch(l10n_.dataFolderMoveMessage(chosen), l10n_.dataFolderMoveTitle(),
                         [this, chosen](bool move) { applyCustom(chosen, move); });
    } else {
      applyCustom(chosen, false);
    }
  };
  // The stored form is worked out here only to see whether it is absolute; applyCustom still gets
  // the path as chosen. In portable mode an absolute result asks first and runs decide only on
  // confirmation, so two questions can follow each other.
  const std::string stored = formatDataPathForStorage(chosen, info_->portableMode, info_->programFolderPath);
  if (info_->portableMode && storedPortablePathIsAbsolute(stored)) {
    confirm(l10n_.dataFolderUsbMessage(), l10n_.dataFolderContinue(), l10n_.dataFolderUsbTitle(), decide);
    return;
  }
  decide();
}

// Chooses by which of the two folders holds data. Both, and they differ: confirm, then switch
// without moving. Only the standard one, or neither: switch at once. Only the one in use: ask
// whether to move. If both paths are the same folder and it has data, the first test fails on the
// comparison and the second branch switches without a question.
void DataFolderSettingsSection::clearCustomPath() {
  const std::string& standard = info_->standardDataPath;
  const bool standardHasData = dataFolderHasUserContent(standard);
  const bool inUseHasData = dataFolderHasUserContent(folderInUse_);
  if (standardHasData && inUseHasData && standard != folderInUse_) {
    confirm(l10n_.dataFolderStandardHasDataMessage(standard), l10n_.dataFolderUseStandard(),
            l10n_.dataFolderStandardHasDataTitle(), [this] { applyStandard(false); });
  } else if (!inUseHasData || standardHasData) {
    applyStandard(false);
  } else {
    chooseMoveOrSwitch(l10n_.dataFolderReturnMessage(standard), l10n_.dataFolderReturnTitle(),
                       [this](bool move) { applyStandard(move); });
  }
}

// One label is passed, so confirming answers 0. An empty answer does not compare equal to 0, and
// Cancel therefore falls through without calling then.
void DataFolderSettingsSection::confirm(const std::string& message, const std::string& confirmLabel,
                                        const std::string& title, std::function<void()> then) {
  askDataFolderQuestion(*this, title, message, l10n_.dataFolderCancel(), {confirmLabel},
                        lifetime_.guarded([then](std::optional<int> answer) {
                          if (answer == 0) then();
                        }));
}

// The answer is a position in the list of labels: 0 switches without copying, 1 moves the data.
// The order of the labels and the comparison with 1 have to change together. Moving comes last and
// so gets the filled button.
void DataFolderSettingsSection::chooseMoveOrSwitch(const std::string& message, const std::string& title,
                                                   std::function<void(bool)> then) {
  askDataFolderQuestion(*this, title, message, l10n_.dataFolderCancel(),
                        {l10n_.dataFolderSwitchWithoutCopying(), l10n_.dataFolderMoveData()},
                        lifetime_.guarded([then](std::optional<int> answer) {
                          if (answer) then(*answer == 1);
                        }));
}

// The buttons go off before the change is started, so a second one cannot be begun from them while
// it runs. The catch handles an exception thrown while starting; an error the task reports later
// is dealt with in applyAndRelaunch.
void DataFolderSettingsSection::applyCustom(const std::string& chosen, bool move) {
  setBusy(true);
  try {
    applyAndRelaunch(container_.notifier(dataFolderRelocationProvider).applyCustom(chosen, move));
  } catch (...) {
    setBusy(false);
    tell(l10n_.dataFolderNotChanged());
    reportFailure("the data folder could not be changed", std::current_exception());
  }
}

// Follows the same steps as applyCustom, including the buttons being switched on again when the
// change cannot be started.
void DataFolderSettingsSection::applyStandard(bool move) {
  setBusy(true);
  try {
    applyAndRelaunch(container_.notifier(dataFolderRelocationProvider).applyStandard(move));
  } catch (...) {
    setBusy(false);
    tell(l10n_.dataFolderNotChanged());
    reportFailure("the data folder could not be changed", std::current_exception());
  }
}

// Tells three endings apart: an error, a result that is not ok, and success. The first two leave a
// message and stop; only success goes on to the restart.
void DataFolderSettingsSection::applyAndRelaunch(Task<DataFolderApplyResult> change) {
  // The messages need the section; the restart does not. A change that has
  // gone through restarts the program even when the dialog was closed
  // meanwhile: the pointer (and after a move the old folder) already
  // reflect it.
  lumenar::Container& container = container_;
  // The container is captured on its own because reading container_ through this would need the
  // section to exist. Every use of this in the handler stands behind the guard, while logging and
  // the restart do without it.
  std::move(change).onSettled([this, &container, shown = lifetime_.guard()](TaskResult<DataFolderApplyResult> outcome) {
    if (shown.alive()) setBusy(false);
    if (outcome.hasError()) {
      // A file that could not be copied, a pointer that could not be
      // written: the program goes on with the folder in use, and says so.
      reportFailure("the data folder could not be changed", outcome.error());
      if (shown.alive()) tell(l10n_.dataFolderNotChanged() + " " + saveFailureCause(l10n_, outcome.error()));
      return;
    }
    const DataFolderApplyResult& result = outcome.get();
    // A refusal arrives as an ordinary result and not as an error, so it brings its own text when
    // it has one and is not logged as a failure.
    if (!result.ok) {
      if (shown.alive()) tell(result.message.value_or(l10n_.dataFolderNotChanged()));
      return;
    }
    // An old folder that could not be deleted does not undo the change: the user is told and the
    // restart goes ahead.
    if (shown.alive() && result.oldFolderNotDeleted && result.oldFolderPath) {
      tell(l10n_.dataFolderOldNotDeleted(*result.oldFolderPath));
    }
    // Only a restart that fails needs handling here. The change has been made by then, so the
    // message speaks of restarting and not of a failed change.
    container.notifier(dataFolderRelocationProvider)
        .relaunchLumenar()
        .onSettled([this, shown](TaskResult<void> relaunched) {
          if (!relaunched.hasError()) return;
          reportFailure("the program could not start again", relaunched.error());
          if (shown.alive()) tell(l10n_.dataFolderRestartToUse());
        });
  });
}

void DataFolderSettingsSection::setBusy(bool busy) {
  if (choose_) choose_->set_sensitive(!busy);
  if (useStandard_) useStandard_->set_sensitive(!busy);
}

void DataFolderSettingsSection::tell(const std::string& text) { SettingsSnackBar::show(*this, text); }

}  // namespace lumenar
