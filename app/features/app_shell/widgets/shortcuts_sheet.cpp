#include "features/app_shell/widgets/shortcuts_sheet.h"

#include <gtkmm/scrolledwindow.h>

#include "core/widgets/key_scrolled_pane.h"
#include "core/widgets/kit_style.h"
#include "core/widgets/managed_widget.h"
#include "features/copy_profiles/providers/copy_profiles_provider.h"
#include "features/settings/providers/ui_locale_provider.h"

namespace lumenar {

namespace {

constexpr int kSheetMaxBodyHeight = 520;
// About one row of the list: what the arrow keys scroll by.
constexpr double kSheetLineHeight = 20;
// Wider than other compact dialogs: each row holds an action and its keys.
constexpr double kSheetMaxWidth = 640;
// A wrapping label asks for little width of its own; these let a row ask for
// its texts on one line (the dialog then gives what the window allows) and
// keep a long keys text from crowding out its action.
constexpr int kActionMaxChars = 48;
constexpr int kKeysMaxChars = 40;

constexpr const char* kCss = R"css(
.lumenar-shortcuts-section-title { font-weight: 600; margin-top: 12px; margin-bottom: 4px; }
.lumenar-shortcuts-keys { color: @lumenar_on_surface_variant; }
.lumenar-shortcuts-note { color: @lumenar_on_surface_variant; margin-top: 8px; }
)css";

Gtk::Label& wrappingLabel(const std::string& text, float xalign, const char* styleClass = nullptr,
                          int maxChars = kActionMaxChars) {
  auto* label = Gtk::make_managed<Gtk::Label>(text);
  label->set_xalign(xalign);
  label->set_max_width_chars(maxChars);
  label->set_line_wrap(true);
  label->set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  if (styleClass) label->get_style_context()->add_class(styleClass);
  return *label;
}

Gtk::Widget& sectionOf(const KeyboardShortcutsSection& section) {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  box->pack_start(wrappingLabel(section.title, 0, "lumenar-shortcuts-section-title"), Gtk::PACK_SHRINK);
  for (const KeyboardShortcutsRow& row : section.rows) {
    auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 16);
    Gtk::Label& action = wrappingLabel(row.action, 0);
    Gtk::Label& keys = wrappingLabel(row.keys, 1, "lumenar-shortcuts-keys", kKeysMaxChars);
    keys.set_justify(Gtk::JUSTIFY_RIGHT);
    line->pack_start(action, Gtk::PACK_EXPAND_WIDGET);
    line->pack_start(keys, Gtk::PACK_SHRINK);
    box->pack_start(*line, Gtk::PACK_SHRINK);
  }
  return *box;
}

}  // namespace

KeyboardShortcutsSheet::KeyboardShortcutsSheet(DesktopDialogRoute& dialog, lumenar::Container& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8), dialog_(dialog), container_(container),
      sections_(Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4)) {
  installKitStylesheet("shortcuts-sheet", kCss);
  set_name("shortcuts-sheet");
  const AppLocalizations l10n(container_.read(effectiveUiLocaleProvider));
  pack_start(*Gtk::make_managed<DesktopDialogHeader>(l10n.sheetTitle(), [this] { dialog_.close(); }, l10n.dialogClose()),
             Gtk::PACK_SHRINK);
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->set_propagate_natural_width(true);
  scroller->set_propagate_natural_height(true);
  scroller->set_max_content_height(kSheetMaxBodyHeight);
  // Nothing in the list takes the focus: the keys scroll it.
  readByKeys(*scroller, l10n.sheetTitle(), kSheetLineHeight);
  sections_->set_margin_start(24);
  sections_->set_margin_end(24);
  sections_->set_margin_bottom(20);
  scroller->add(*sections_);
  pack_start(*scroller, Gtk::PACK_EXPAND_WIDGET);
  update();
  lifetime_.hold(container_.listen(copyProfilesProvider, [this](const auto&) { update(); }));
  lifetime_.hold(container_.listen(effectiveUiLocaleProvider, [this](const AppLocale&) { update(); }));
}

void KeyboardShortcutsSheet::update() {
  const AppLocalizations l10n(container_.read(effectiveUiLocaleProvider));
  const auto& profiles = container_.read(copyProfilesProvider);
  const std::vector<CopyProfile> none;
  KeyboardShortcutsSheetContent content =
      keyboardShortcutsSheetContent(l10n, profiles.valueOrNull() ? *profiles.valueOrNull() : none);
  if (shown_ == content) return;
  // The rows are a short text list: remade when the profiles change.
  for (Gtk::Widget* child : sections_->get_children()) destroyManagedWidget(*child);
  for (const KeyboardShortcutsSection& section : content.sections) sections_->pack_start(sectionOf(section), Gtk::PACK_SHRINK);
  if (!content.note.empty()) {
    Gtk::Label& note = wrappingLabel(content.note, 0, "lumenar-shortcuts-note");
    note.set_name("shortcuts-note");
    sections_->pack_start(note, Gtk::PACK_SHRINK);
  }
  sections_->show_all();
  shown_ = std::move(content);
}

Completion<std::optional<bool>> showKeyboardShortcutsSheet(Gtk::Widget& anchor, Container& container) {
  return DesktopDialogShell::showCompact<bool>(anchor, [&container](DesktopDialogRoute& dialog) -> Gtk::Widget& {
    dialog.setCompactMaxWidth(kSheetMaxWidth);
    return *Gtk::make_managed<KeyboardShortcutsSheet>(dialog, container);
  });
}

}  // namespace lumenar
