/*
 * Builds the two pages shown when the data root cannot be used. Both constructors take their
 * wording from the text models, turn it into one column through textColumn, and share the page
 * styling and the padding helper. The error page ends there, while the choice page adds a row with
 * two buttons whose clicks are passed on as signals, so nothing here touches the data folder or
 * ends the process.
 */
#include "features/app_shell/screens/startup_failure_screens.h"

#include <gtkmm/label.h>

#include "core/theme/app_theme_css.h"

namespace lumenar {

namespace {

constexpr int kPagePadding = 24;
constexpr int kLineSpacing = 12;

// The heading and the lines of a screen, top to bottom, in a column that
// starts at the top left.
Gtk::Box* textColumn(const StartupFailureTexts& texts) {
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, kLineSpacing);
  column->set_halign(Gtk::ALIGN_FILL);
  column->set_valign(Gtk::ALIGN_START);
  // A Gtk::Label built this way reads neither markup nor mnemonics, so a "<" or an underscore in a
  // message or folder path shows as typed.
  auto* heading = Gtk::make_managed<Gtk::Label>(texts.heading);
  heading->set_name("startup-heading");
  heading->get_style_context()->add_class(textStyleCssClass(TextStyleRole::headlineSmall));
  heading->set_xalign(0);
  heading->set_line_wrap(true);
  column->pack_start(*heading, Gtk::PACK_SHRINK);
  for (const std::string& line : texts.lines) {
    auto* label = Gtk::make_managed<Gtk::Label>(line);
    label->set_name("startup-line");
    // Each label fills the column's width and would centre its text by default; 0 moves it to the
    // left edge.
    label->set_xalign(0);
    label->set_line_wrap(true);
    column->pack_start(*label, Gtk::PACK_SHRINK);
  }
  return column;
}

// The page paints its whole area; its content keeps the padding as margins.
void stylePage(Gtk::Box& page) {
  page.get_style_context()->add_class("lumenar-startup-screen");
  page.get_style_context()->add_class("background");
  page.set_spacing(kLineSpacing);
}

// Margins lie outside a widget's own background, so they go on the content: 24 pixels set on the
// page itself would leave an unpainted band around it.
void pad(Gtk::Widget& content, bool top, bool bottom) {
  content.set_margin_start(kPagePadding);
  content.set_margin_end(kPagePadding);
  if (top) content.set_margin_top(kPagePadding);
  if (bottom) content.set_margin_bottom(kPagePadding);
}

}  // namespace

DesktopDataRootErrorApp::DesktopDataRootErrorApp(const std::string& message) : Gtk::Box(Gtk::ORIENTATION_VERTICAL) {
  set_name("startup-error");
  stylePage(*this);
  Gtk::Box* column = textColumn(dataRootErrorTexts(message));
  pad(*column, true, true);
  pack_start(*column, Gtk::PACK_EXPAND_WIDGET);
}

DesktopDataPathChoiceApp::DesktopDataPathChoiceApp(const DesktopDataPathUnavailableException& failure)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      useStandardFolderButton_(dataPathChoiceUseStandardFolderLabel()),
      quitButton_(dataPathChoiceQuitLabel()) {
  set_name("startup-data-path-choice");
  stylePage(*this);
  Gtk::Box* column = textColumn(dataPathChoiceTexts(failure));
  // The top margin goes to the column and the bottom one to the button row; between them only the
  // page's spacing of 12 applies.
  pad(*column, true, false);
  // The column takes all spare height, which keeps the buttons at the bottom edge while the text
  // stays at the top.
  pack_start(*column, Gtk::PACK_EXPAND_WIDGET);

  auto* buttons = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  buttons->set_halign(Gtk::ALIGN_START);
  pad(*buttons, false, true);
  useStandardFolderButton_.set_name("use-standard-folder");
  useStandardFolderButton_.get_style_context()->add_class("suggested-action");
  quitButton_.set_name("quit");
  quitButton_.set_relief(Gtk::RELIEF_NONE);
  buttons->pack_start(useStandardFolderButton_, Gtk::PACK_SHRINK);
  buttons->pack_start(quitButton_, Gtk::PACK_SHRINK);
  pack_end(*buttons, Gtk::PACK_SHRINK);

  lifetime_.connect(useStandardFolderButton_.signal_clicked(), [this] {
    // Handlers run inside emit(), so the button must change before it; nothing in this class makes
    // it sensitive again.
    useStandardFolderButton_.set_sensitive(false);
    useStandardFolder_.emit();
  });
  lifetime_.connect(quitButton_.signal_clicked(), [this] { quit_.emit(); });
}

}  // namespace lumenar
