// The editor scaffold inside a management dialog, opened at start: a root
// page with an Edit button that pushes the editor, and an editor with a
// text field, dense checkboxes and a preview. Save starts a save that only
// "Finish saving" ends, so that Escape can be tried while saving.

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/widgets/desktop_dialog.h"
#include "core/widgets/desktop_management.h"
#include "core/widgets/editor_page.h"
#include "gallery_page.h"

namespace lumenar::gallery {
namespace {

// Save and closing are separate steps here: onSave only switches the page to its saving state, and
// the editor pops with true when finish_ is clicked. Cancel pops with false. Both results go
// through scope_.session(), matching the push<bool> in pushEditor.
class EditorPage : public Gtk::Box {
 public:
  EditorPage(DesktopManagementScope& scope, const AppLocalizations& l10n)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL), scope_(scope), l10n_(l10n) {
    set_name("editor-page");
    auto* form = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
    auto* nameLabel = Gtk::make_managed<Gtk::Label>(l10n_.kitDialogsName());
    nameLabel->set_xalign(0);
    // name_ is a member, so it already exists here and can be the label's mnemonic target before
    // it is packed into the form.
    nameLabel->set_mnemonic_widget(name_);
    form->pack_start(*nameLabel, Gtk::PACK_SHRINK);
    name_.set_name("name-entry");
    name_.set_text(l10n_.kitDialogsNameValue());
    form->pack_start(name_, Gtk::PACK_SHRINK);
    // The empty callbacks mean that ticking a box changes neither the preview nor any field of
    // this page.
    form->pack_start(*Gtk::make_managed<DesktopDenseCheckbox>(
                         l10n_.kitDialogsKeepVerseNumbers(), true, [](bool) {}),
                     Gtk::PACK_SHRINK);
    form->pack_start(*Gtk::make_managed<DesktopDenseCheckbox>(
                         l10n_.kitDialogsLockedOption(), false, [](bool) {}, false),
                     Gtk::PACK_SHRINK);
    auto* error = Gtk::make_managed<Gtk::Button>(l10n_.kitDialogsShowError());
    error->set_name("toggle-error");
    error->set_halign(Gtk::ALIGN_START);
    form->pack_start(*error, Gtk::PACK_SHRINK);
    finish_.set_label(l10n_.kitDialogsFinishSaving());
    finish_.set_name("finish-saving");
    finish_.set_halign(Gtk::ALIGN_START);
    // Insensitive until startSaving runs, so that a click cannot pop the editor with true before
    // Save was pressed.
    finish_.set_sensitive(false);
    form->pack_start(finish_, Gtk::PACK_SHRINK);

    preview_.set_name("preview-text");
    preview_.set_xalign(0);
    preview_.set_yalign(0);
    preview_.set_line_wrap(true);
    preview_.set_margin_start(12);
    preview_.set_margin_top(12);
    preview_.set_margin_end(12);
    auto* preview = Gtk::make_managed<DesktopEditorPreviewBox>(preview_);
    preview->set_margin_start(16);
    preview->set_margin_top(8);
    preview->set_margin_end(16);
    preview->set_margin_bottom(12);

    // The scaffold takes form and preview as built above. Its callbacks capture this and run
    // later, when scaffold_ is already set, which startSaving relies on.
    scaffold_ = Gtk::make_managed<DesktopEditorScaffold>(
        scope, DesktopEditorScaffold::Fields{.title = l10n_.kitDialogsEditorTitle(),
                                             .form = form,
                                             .preview = preview,
                                             .cancelLabel = l10n_.kitDialogsCancel(),
                                             .saveLabel = l10n_.kitDialogsSave(),
                                             .onCancel = [this] { scope_.session().pop(false); },
                                             .onSave = [this] { startSaving(); }});
    pack_start(*scaffold_, Gtk::PACK_EXPAND_WIDGET);

    // Connected after the set_text above, so the first name raises no update through this handler.
    // The updatePreview call at the end of the constructor fills the preview instead.
    lifetime_.connect(name_.signal_changed(), [this] { updatePreview(); });
    lifetime_.connect(finish_.signal_clicked(), [this] { scope_.session().pop(true); });
    // Each click flips the flag: the first shows the name-taken text, the second passes nullopt to
    // take it away, the third shows it again.
    lifetime_.connect(error->signal_clicked(), [this] {
      hasError_ = !hasError_;
      scaffold_->setErrorText(hasError_ ? std::optional<std::string>(l10n_.kitDialogsNameTaken())
                                        : std::nullopt);
    });
    updatePreview();
  }

 private:
  // Puts the scaffold in its saving state and opens the way out through finish_. No code in this
  // class sets saving back to false; the state lasts as long as the page does.
  void startSaving() {
    scaffold_->setSaving(true);
    finish_.set_sensitive(true);
  }

  void updatePreview() {
    // The entry's text is passed as its raw UTF-8 std::string, so an empty name still gives the
    // preview sentence, with nothing in the name's place.
    preview_.set_text(l10n_.kitDialogsPreview(name_.get_text().raw()));
  }

  // Held by reference and used by the click handlers, so the scope must outlive this page.
  DesktopManagementScope& scope_;
  AppLocalizations l10n_;
  Gtk::Entry name_;
  Gtk::Button finish_;
  Gtk::Label preview_;
  DesktopEditorScaffold* scaffold_ = nullptr;
  bool hasError_ = false;
  // Declared last, so it is destroyed first, while the widgets and fields that the handlers use
  // still exist.
  WidgetLifetime lifetime_;
};

// The builder captures l10n by value, so it does not depend on the caller's object when it runs.
// The page gets the inner scope handed to the builder, not the one it was pushed from.
void pushEditor(DesktopManagementScope& scope, const AppLocalizations& l10n) {
  scope.session().push<bool>([l10n](DesktopManagementScope& inner) -> Gtk::Widget& {
    return *Gtk::make_managed<EditorPage>(inner, l10n);
  });
}

// The dialog's root page. Its header closes the whole dialog route, while Cancel in the editor
// pops only the editor and comes back here.
class ProfilesPage : public Gtk::Box {
 public:
  // pushNow: the editor comes on top once this page has been drawn.
  ProfilesPage(DesktopManagementScope& scope, const AppLocalizations& l10n, bool pushNow)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL) {
    set_name("profiles-page");
    pack_start(*Gtk::make_managed<DesktopDialogHeader>(
                   l10n.kitDialogsProfilesTitle(), [this] { DesktopDialogRoute::of(*this).close(); },
                   l10n.kitDialogsClose()),
               Gtk::PACK_SHRINK);
    auto* edit = Gtk::make_managed<Gtk::Button>(l10n.kitDialogsEdit());
    edit->set_name("edit");
    edit->set_halign(Gtk::ALIGN_START);
    edit->set_margin_start(16);
    pack_start(*edit, Gtk::PACK_SHRINK);
    pack_start(*Gtk::make_managed<DesktopManagementBottomWiggle>(), Gtk::PACK_SHRINK);
    // l10n is copied into the handler because the constructor's argument may be gone by the time
    // of a click. scope is captured by reference and has to live on.
    lifetime_.connect(edit->signal_clicked(), [&scope, l10n] { pushEditor(scope, l10n); });
    if (pushNow) lifetime_.afterFramePainted(*this, [&scope, l10n] { pushEditor(scope, l10n); });
  }

 private:
  WidgetLifetime lifetime_;
};

class EditorGalleryPage : public Gtk::Box {
 public:
  explicit EditorGalleryPage(GalleryContext& context) : Gtk::Box(Gtk::ORIENTATION_VERTICAL), l10n_(context.l10n) {
    set_name("editor-gallery-page");
    auto* open = Gtk::make_managed<Gtk::Button>(l10n_.kitDialogsOpenEditor());
    open->set_name("open-editor");
    open->set_halign(Gtk::ALIGN_START);
    open->set_margin_start(24);
    open->set_margin_top(24);
    pack_start(*open, Gtk::PACK_SHRINK);
    lifetime_.connect(open->signal_clicked(), [this] { openEditor(); });
    // Opened at start, with the editor pushed, for a look and for the tests.
    lifetime_.afterFramePainted(*this, [this] { openEditor(); });
  }

 private:
  // Each call opens a new dialog with its own flag, so a click on the button also ends with the
  // editor on top, as at start.
  void openEditor() {
    // Only the root page's first build pushes the editor.
    auto first = std::make_shared<bool>(true);
    // exchange hands true to the first build and leaves false for later ones, so a rebuilt root
    // page does not push a second editor. The flag sits behind a shared_ptr so that copies of the
    // builder share it.
    DesktopDialogShell::showManagement(*this, [first, l10n = l10n_](DesktopManagementScope& scope) -> Gtk::Widget& {
      return *Gtk::make_managed<ProfilesPage>(scope, l10n, std::exchange(*first, false));
    });
  }

  AppLocalizations l10n_;
  WidgetLifetime lifetime_;
};

Gtk::Widget& makeEditorPage(GalleryContext& context) { return *Gtk::make_managed<EditorGalleryPage>(context); }

// Constructing this static registers the page before main looks up --page=editor.
const GalleryPage kEditor("editor", makeEditorPage);

}  // namespace
}  // namespace lumenar::gallery
