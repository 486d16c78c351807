/*
 * Keeps four member buttons in step with the callbacks and busy flag it is given, and lays them
 * out itself in wrapping lines. The constructor and update() store actions_ and busy_ and then run
 * refresh(), while the click handlers read those same fields at the moment of the click. Measuring
 * and placing both start from buttonSizes() and the same two gaps, so the height asked for at a
 * width fits the lines that place() fills at that width.
 */
#include "core/widgets/desktop_crud_toolbar.h"

#include <gtkmm/box.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>

#include <algorithm>

#include "core/theme/app_theme_css.h"
#include "core/widgets/model/desktop_crud_toolbar_layout.h"
#include "core/widgets/managed_widget.h"

namespace lumenar {

namespace {

constexpr int kIconSize = 18;
// Used twice: between icon and text inside a button, and between neighbouring buttons on a line.
// Changing it changes both.
constexpr int kButtonGap = 8;
constexpr int kLineGap = 4;
constexpr int kSidePadding = 16;
constexpr int kEndPadding = 4;

// Index order is shared by kIcons, kNames, buttons_ and the arrays in setLabels() and refresh(): 0
// new, 1 modify, 2 duplicate, 3 delete. Reordering one means reordering all of them, and the click
// handlers too.
constexpr std::array<const char*, 4> kIcons = {"list-add-symbolic", "document-edit-symbolic", "edit-copy-symbolic",
                                               "user-trash-symbolic"};
constexpr std::array<const char*, 4> kNames = {"crud-new", "crud-modify", "crud-duplicate", "crud-delete"};

void setContent(Gtk::Button& button, const char* icon, const std::string& label) {
  // A button holds a single child, so the old icon and text must go before the new box can be
  // added.
  if (Gtk::Widget* old = button.get_child()) destroyManagedWidget(*old);
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, kButtonGap);
  auto* image = Gtk::make_managed<Gtk::Image>();
  image->set_from_icon_name(icon, Gtk::ICON_SIZE_BUTTON);
  image->set_pixel_size(kIconSize);
  auto* text = Gtk::make_managed<Gtk::Label>(label);
  text->get_style_context()->add_class(textStyleCssClass(TextStyleRole::labelLarge));
  box->pack_start(*image, Gtk::PACK_SHRINK);
  box->pack_start(*text, Gtk::PACK_SHRINK);
  button.add(*box);
  box->show_all();
}

}  // namespace

DesktopCrudToolbar::DesktopCrudToolbar(const DesktopCrudLabels& labels, DesktopCrudActions actions, bool busy)
    : actions_(std::move(actions)), busy_(busy) {
  set_name("desktop-crud-toolbar");
  set_margin_start(kSidePadding);
  set_margin_end(kSidePadding);
  set_margin_top(kEndPadding);
  set_margin_bottom(kEndPadding);
  // The filled button is the primary action.
  buttons_[0].get_style_context()->add_class("suggested-action");
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    buttons_[i].set_name(kNames[i]);
    buttons_[i].set_parent(*this);
  }
  // The handlers look up actions_ when clicked, so update() can swap the callbacks without
  // connecting again. They repeat the test made in refresh(), which also covers a click signal
  // emitted from code.
  lifetime_.connect(buttons_[0].signal_clicked(), [this] { if (actions_.onNew && !busy_) actions_.onNew(); });
  lifetime_.connect(buttons_[1].signal_clicked(), [this] { if (actions_.onModify && !busy_) actions_.onModify(); });
  lifetime_.connect(buttons_[2].signal_clicked(),
                    [this] { if (actions_.onDuplicate && !busy_) actions_.onDuplicate(); });
  lifetime_.connect(buttons_[3].signal_clicked(), [this] { if (actions_.onDelete && !busy_) actions_.onDelete(); });
  setLabels(labels);
  refresh();
}

DesktopCrudToolbar::~DesktopCrudToolbar() {
  // The buttons are members that the constructor parented by hand, so they must leave the toolbar
  // before their own destructors run.
  for (Gtk::Button& button : buttons_) button.unparent();
}

void DesktopCrudToolbar::update(DesktopCrudActions actions, bool busy) {
  actions_ = std::move(actions);
  busy_ = busy;
  refresh();
}

void DesktopCrudToolbar::setLabels(const DesktopCrudLabels& labels) {
  const std::array<const std::string*, 4> texts = {&labels.newLabel, &labels.modifyLabel, &labels.duplicateLabel,
                                                   &labels.deleteLabel};
  // Rebuilds the content of the buttons only; their names, handlers and sensitivity stay as they
  // were.
  for (std::size_t i = 0; i < buttons_.size(); ++i) setContent(buttons_[i], kIcons[i], *texts[i]);
}

void DesktopCrudToolbar::refresh() {
  const std::array<bool, 4> given = {actions_.onNew != nullptr, actions_.onModify != nullptr,
                                     actions_.onDuplicate != nullptr, actions_.onDelete != nullptr};
  for (std::size_t i = 0; i < buttons_.size(); ++i) buttons_[i].set_sensitive(given[i] && !busy_);
}

}  // namespace lumenar

namespace lumenar {

std::vector<Size> DesktopCrudToolbar::buttonSizes() const {
  std::vector<const Gtk::Widget*> shown;
  for (const Gtk::Button& button : buttons_) {
    if (button.get_visible()) shown.push_back(&button);
  }
  return naturalSizesOf(shown);
}

void DesktopCrudToolbar::preferredWidth(int& minimum, int& natural) const {
  const DesktopWrapWidths widths = desktopWrapWidths(buttonSizes(), kButtonGap, kLineGap);
  minimum = static_cast<int>(widths.minimum);
  natural = static_cast<int>(widths.natural);
}

void DesktopCrudToolbar::preferredHeightFor(int width, int& minimum, int& natural) const {
  // Minimum and natural are equal because the width already decides where the lines break, and
  // with that the height.
  minimum = natural = static_cast<int>(desktopWrapLayout(buttonSizes(), width, kButtonGap, kLineGap).size.height);
}

void DesktopCrudToolbar::place(const Gtk::Allocation& allocation) {
  const std::vector<Size> sizes = buttonSizes();
  const DesktopWrapLayout layout = desktopWrapLayout(sizes, allocation.get_width(), kButtonGap, kLineGap);
  std::size_t shown = 0;
  for (Gtk::Button& button : buttons_) {
    if (!button.get_visible()) continue;
    // Origins and sizes count visible buttons only, hence the separate counter. With Modify
    // hidden, Duplicate is button 2 but takes entry 1.
    const Point origin = layout.origins[shown];
    const Size size = sizes[shown++];
    // Origins are relative to the toolbar, while GTK allocations here are not: with the toolbar at
    // x 16, an origin of 108 puts the button at x 124.
    Gtk::Allocation box(allocation.get_x() + static_cast<int>(origin.x), allocation.get_y() + static_cast<int>(origin.y),
                        static_cast<int>(size.width), static_cast<int>(size.height));
    button.size_allocate(box);
  }
}

// The buttons are members; GTK takes them out only while the toolbar is
// destroyed.
void DesktopCrudToolbar::on_remove(Gtk::Widget* child) { child->unparent(); }

// Hidden buttons are listed too; leaving them out of the layout is the work of buttonSizes() and
// place().
std::vector<Gtk::Widget*> DesktopCrudToolbar::layoutChildren() {
  std::vector<Gtk::Widget*> children;
  for (Gtk::Button& button : buttons_) children.push_back(&button);
  return children;
}

}  // namespace lumenar
