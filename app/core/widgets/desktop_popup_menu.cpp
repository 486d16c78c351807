/*
 * Shows a popup menu as a modal layer on a window's layer stack. The entry specs are flattened
 * into visible rows, each with a widget at the same index; pointer and keyboard both go through
 * setCurrent() and activate(), which work on that index. Choosing a row toggles an expander, hands
 * the choice to a callback that returns new specs, or closes the menu. Closing hides the layer at
 * once and leaves its removal, the return of the focus and the caller's callback to an idle call,
 * in that order.
 */
#include "core/widgets/desktop_popup_menu.h"

#include <gdk/gdkkeysyms.h>
#include <gtkmm/adjustment.h>
#include <gtkmm/box.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>
#include <gtkmm/window.h>
#include <sigc++/adaptors/track_obj.h>

#include <algorithm>
#include <memory>

#include "core/base/error.h"
#include "core/theme/app_theme_css.h"
#include "core/widgets/accessible_rows.h"
#include "core/widgets/kit_style.h"
#include "core/widgets/layer_stack.h"
#include "core/widgets/managed_widget.h"
#include "core/widgets/widget_lifetime.h"

namespace lumenar {

namespace {

constexpr int kRowPadding = 12;
constexpr int kIconSize = 18;
constexpr int kIconGap = 10;
constexpr int kShortcutGap = 12;
constexpr int kChildIndent = 24;
// Equals kRowPadding + kIconSize + kIconGap, 12 + 18 + 10 = 40, which is where the expander's
// label starts after its icon. A change to one of those three has to be carried over here.
constexpr int kChildIndentWithIcon = 40;
constexpr int kDividerHeight = 16;
// Room around the surface for its shadow (elevation 4).
constexpr int kShadowMargin = 8;
constexpr double kCurrentRowOpacity = 0.08;

// The scroller and its viewport lose their own background, border and shadow, so that the surface
// painted by MenuSurface shows through behind the rows.
constexpr const char* kCss = R"css(
.lumenar-desktop-menu scrolledwindow, .lumenar-desktop-menu viewport {
  background: none; border: none; box-shadow: none;
}
.lumenar-desktop-menu-secondary { color: @lumenar_on_surface_variant; }
.lumenar-desktop-menu-header { color: @lumenar_on_surface_variant; font-weight: 600; }
.lumenar-desktop-menu separator { min-height: 1px; background-color: @lumenar_outline_variant; }
)css";

Gtk::Label& menuLabel(const std::string& text, TextStyleRole role) {
  auto* label = Gtk::make_managed<Gtk::Label>(text);
  label->set_xalign(0);
  label->set_single_line_mode(true);
  // An ellipsized label still asks for its full text as natural width but has a small minimum, so
  // a long text can be cut when the menu's width is limited.
  label->set_ellipsize(Pango::ELLIPSIZE_END);
  label->get_style_context()->add_class(textStyleCssClass(role));
  return *label;
}

Gtk::Image& menuIcon(const std::string& name, bool secondary) {
  auto* image = Gtk::make_managed<Gtk::Image>();
  image->set_from_icon_name(name, Gtk::ICON_SIZE_MENU);
  image->set_pixel_size(kIconSize);
  if (secondary) image->get_style_context()->add_class("lumenar-desktop-menu-secondary");
  return *image;
}

// The label, taking the free width, then the shortcut text after a 12-pixel
// gap when there is one.
void addLabelRow(Gtk::Box& box, const std::string& label, const std::string& shortcut) {
  Gtk::Label& text = menuLabel(label, TextStyleRole::bodyMedium);
  text.set_name("desktop-menu-label");
  text.get_style_context()->add_class(std::string(kPopupMenuItemCssClass));
  text.set_hexpand(true);
  box.pack_start(text, Gtk::PACK_EXPAND_WIDGET);
  if (shortcut.empty()) return;
  Gtk::Label& keys = menuLabel(shortcut, TextStyleRole::bodySmall);
  keys.set_name("desktop-menu-shortcut");
  // The shortcut is never shortened; when width runs out, the label before it gives way.
  keys.set_ellipsize(Pango::ELLIPSIZE_NONE);
  keys.get_style_context()->add_class("lumenar-desktop-menu-secondary");
  keys.set_margin_start(kShortcutGap);
  box.pack_start(keys, Gtk::PACK_SHRINK);
}

// One row of the open menu. It paints the current-row highlight itself, under
// its content.
class MenuRowWidget : public Gtk::EventBox {
 public:
  // Builds the row for an entry, or for one of its children when child is set. Dividers and child
  // rows return early, so the switch below sees only the entry's own row.
  MenuRowWidget(const DesktopMenuEntrySpec& entry, std::optional<std::size_t> child, bool expanded)
      : Glib::ObjectBase("LumenarMenuRow") {
    set_name("desktop-menu-row");
    // Without a visible window the box takes events but draws on its parent's window, so the
    // surface's background stays visible under the row.
    set_visible_window(false);
    add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::ENTER_NOTIFY_MASK |
               Gdk::LEAVE_NOTIFY_MASK | Gdk::POINTER_MOTION_MASK);
    if (entry.kind == DesktopMenuEntryKind::divider) {
      set_size_request(-1, kDividerHeight);
      auto* line = Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_HORIZONTAL);
      line->set_valign(Gtk::ALIGN_CENTER);
      add(*line);
      return;
    }
    set_size_request(-1, kDesktopMenuRowHeight);
    auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
    box->set_valign(Gtk::ALIGN_CENTER);
    box->set_margin_end(kRowPadding);
    box->set_margin_start(kRowPadding);
    add(*box);
    if (child) {
      // Children line up under the expander's label when it has an icon.
      box->set_margin_start(entry.icon.empty() ? kChildIndent : kChildIndentWithIcon);
      const DesktopMenuChildSpec& spec = entry.children[*child];
      addLabelRow(*box, spec.label, spec.shortcut);
      expose(AccessibleRowRole::menuItem, spec.label);
      return;
    }
    switch (entry.kind) {
      case DesktopMenuEntryKind::item:
        addIcon(*box, entry.icon);
        addLabelRow(*box, entry.label, entry.shortcut);
        set_sensitive(entry.enabled);
        expose(AccessibleRowRole::menuItem, entry.label);
        break;
      case DesktopMenuEntryKind::checkedItem:
        addLabelRow(*box, entry.label, "");
        set_sensitive(entry.enabled);
        // The mark keeps its room unchecked, so that checking a row of an
        // open menu changes no width.
        mark_ = &menuIcon("object-select-symbolic", false);
        box->pack_start(*mark_, Gtk::PACK_SHRINK);
        expose(AccessibleRowRole::checkMenuItem, entry.label);
        setChecked(entry.checked);
        break;
      case DesktopMenuEntryKind::header: {
        Gtk::Label& title = menuLabel(entry.label, TextStyleRole::bodySmall);
        title.set_name("desktop-menu-header");
        title.get_style_context()->add_class("lumenar-desktop-menu-header");
        box->pack_start(title, Gtk::PACK_EXPAND_WIDGET);
        break;
      }
      case DesktopMenuEntryKind::expander: {
        addIcon(*box, entry.icon);
        addLabelRow(*box, entry.label, "");
        // Pointing up while open: the chevron turned by half a turn.
        Gtk::Image& chevron = menuIcon(expanded ? "go-up-symbolic" : "go-down-symbolic", true);
        chevron.set_name(expanded ? "desktop-menu-chevron-open" : "desktop-menu-chevron");
        box->pack_start(chevron, Gtk::PACK_SHRINK);
        // Set before expose(), so that the first report to assistive technology already carries
        // the expanded state.
        accessible_.expanded = expanded;
        expose(AccessibleRowRole::menuItem, entry.label);
        break;
      }
      case DesktopMenuEntryKind::divider:
        break;
    }
  }

  // A check row's mark and whether it can be chosen, changed in place.
  void setMarks(const DesktopMenuEntrySpec& entry) {
    if (entry.kind != DesktopMenuEntryKind::checkedItem) return;
    set_sensitive(entry.enabled);
    setChecked(entry.checked);
  }

  void setCurrent(bool current) {
    // A repeated call with the same value causes no redraw and no second report.
    if (current_ == current) return;
    current_ = current;
    queue_draw();
    accessible_.current = current;
    tellAccessible();
  }
  bool current() const { return current_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    // The highlight goes down first and the default handler draws the label and icons over it.
    if (current_) {
      setCairoSource(cr, themeColorSchemeOf(*this).onSurface.withOpacity(kCurrentRowOpacity));
      cr->rectangle(0, 0, get_allocated_width(), get_allocated_height());
      cr->fill();
    }
    return Gtk::EventBox::on_draw(cr);
  }

 private:
  static void addIcon(Gtk::Box& box, const std::string& name) {
    if (name.empty()) return;
    Gtk::Image& icon = menuIcon(name, true);
    icon.set_margin_end(kIconGap);
    box.pack_start(icon, Gtk::PACK_SHRINK);
  }

  void setChecked(bool checked) {
    if (!mark_) return;
    mark_->set_name(checked ? "desktop-menu-check" : "desktop-menu-check-room");
    // Opacity 0 leaves the image in the layout; hiding it would give its room away and shift the
    // label.
    mark_->set_opacity(checked ? 1 : 0);
    accessible_.checked = checked;
    tellAccessible();
  }

  // Rows a person can choose read as the menu's items; headers and
  // dividers keep their own roles.
  void expose(AccessibleRowRole role, const std::string& name) {
    exposeAsRow(*this, role);
    accessibleName_ = name;
    tellAccessible();
  }

  void tellAccessible() {
    // Only expose() sets the name, so header and divider rows, which never call it, report
    // nothing.
    if (accessibleName_) showAccessibleRow(*this, *accessibleName_, accessible_);
  }

  bool current_ = false;
  Gtk::Image* mark_ = nullptr;
  // Empty until expose() has run; its presence marks a row that is reported as a menu item.
  std::optional<std::string> accessibleName_;
  AccessibleRowState accessible_;
};

// The menu's surface: shadow, rounded background and border from the scheme,
// and the rows clipped to the rounded shape.
class MenuSurface : public Gtk::Box {
 public:
  MenuSurface() : Gtk::Box(Gtk::ORIENTATION_VERTICAL) {
    set_name("desktop-popup-menu");
    get_style_context()->add_class("lumenar-desktop-menu");
    // The surface has to be focusable, because the layer gives it the focus when it is mapped. Key
    // presses then travel up from it to the layer's key handler.
    set_can_focus(true);
    exposeAsMenu(*this);
    // The shadow is drawn in this margin, outside the allocation.
    set_margin_top(kShadowMargin);
    set_margin_bottom(kShadowMargin);
    set_margin_start(kShadowMargin);
    set_margin_end(kShadowMargin);
  }

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override {
    Gtk::Box::on_size_allocate(allocation);
    // Widens the clip by the margin on each side: an allocation of 200 by 100 at (50, 40) gives a
    // clip of 216 by 116 at (42, 32). It is set after the base class has run, which sets a clip of
    // its own.
    Gtk::Allocation clip(allocation.get_x() - kShadowMargin, allocation.get_y() - kShadowMargin,
                         allocation.get_width() + 2 * kShadowMargin, allocation.get_height() + 2 * kShadowMargin);
    set_clip(clip);
    // The toolkit repaints the surface's new box but not the shadow margin
    // around it; a menu that grew (an expander opened) would keep the old
    // shadow's outline. The layer under it is repainted whole instead.
    if (clip != lastClip_) {
      lastClip_ = clip;
      if (Gtk::Widget* layer = get_parent()) layer->queue_draw();
    }
  }

  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    const DesktopMenuSurface look = desktopPopupMenuSurface(themeColorSchemeOf(*this));
    const double w = get_allocated_width();
    const double h = get_allocated_height();
    const double radius = look.shape.cornerRadius;
    // A soft shadow: widening translucent outlines, offset downwards.
    for (int ring = static_cast<int>(look.elevation); ring >= 1; --ring) {
      // Larger rings are fainter and drawn first, and the smaller ones add to them, so the shadow
      // darkens towards the surface. At elevation 4 the outermost ring has a fifth of the shadow's
      // opacity and reaches from 2 pixels above the surface to 6 below it, which stays within the
      // 8-pixel margin.
      setCairoSource(cr, look.shadow.withOpacity(look.shadow.opacity() / (ring + 1)));
      roundedRectanglePath(cr, -ring, -ring + look.elevation / 2, w + 2 * ring, h + 2 * ring, radius + ring);
      cr->fill();
    }
    setCairoSource(cr, look.background);
    roundedRectanglePath(cr, 0, 0, w, h, radius);
    cr->fill();
    // The clip keeps a highlighted first or last row from painting over the rounded corners. It is
    // lifted before the border is stroked, so the border lies whole on top of the rows.
    cr->save();
    roundedRectanglePath(cr, 0, 0, w, h, radius);
    cr->clip();
    Gtk::Box::on_draw(cr);
    cr->restore();
    const double inset = look.shape.borderWidth / 2;
    setCairoSource(cr, look.shape.borderColor);
    cr->set_line_width(look.shape.borderWidth);
    roundedRectanglePath(cr, inset, inset, w - 2 * inset, h - 2 * inset, radius - inset);
    cr->stroke();
    return true;
  }

 private:
  Gtk::Allocation lastClip_;
};

// Where focus goes back to once the menu has closed; forgotten when that
// widget goes first.
struct FocusReturn {
  // Registers the address of the widget field itself; GObject sets that field to null when the
  // widget goes. The object must therefore stay where it is, which is why copying is deleted.
  explicit FocusReturn(Gtk::Widget* focus) : widget(focus ? focus->gobj() : nullptr) {
    if (widget) g_object_add_weak_pointer(G_OBJECT(widget), reinterpret_cast<gpointer*>(&widget));
  }
  ~FocusReturn() {
    // If the widget is still there, the registration has to end with this object, or GObject would
    // later write null into freed memory.
    if (widget) g_object_remove_weak_pointer(G_OBJECT(widget), reinterpret_cast<gpointer*>(&widget));
  }
  FocusReturn(const FocusReturn&) = delete;
  FocusReturn& operator=(const FocusReturn&) = delete;
  void restore() const {
    // A widget that has become unrealized or insensitive while the menu was open is left alone,
    // and the focus stays where it is.
    if (widget && gtk_widget_get_realized(widget) && gtk_widget_is_sensitive(widget)) gtk_widget_grab_focus(widget);
  }
  GtkWidget* widget;
};

// The open menu: a layer over the whole window.
//
// Modal input lives here until the layer stack offers barriers of its own:
// the transparent base (barrier_) closes the menu on any press outside it,
// and on_key_press_event keeps every key while the menu is open.
class DesktopMenuLayer : public Gtk::Overlay {
 public:
  // expanded_ is sized from the member specs_, not from the parameter, which has been moved from
  // by then. This relies on specs_ being declared before expanded_.
  DesktopMenuLayer(LayerStack& stack, std::vector<DesktopMenuEntrySpec> specs, const Edges& position,
                   const DesktopMenuConstraints& constraints,
                   std::function<void(std::optional<DesktopMenuChoice>)> done,
                   std::function<std::vector<DesktopMenuEntrySpec>(const DesktopMenuChoice&)> chosen)
      : stack_(stack),
        specs_(std::move(specs)),
        position_(position),
        constraints_(constraints),
        done_(std::move(done)),
        chosen_(std::move(chosen)),
        expanded_(specs_.size(), false),
        rowsBox_(Gtk::ORIENTATION_VERTICAL) {
    installKitStylesheet("desktop-popup-menu", kCss);
    set_name("desktop-menu-layer");
    auto* window = dynamic_cast<Gtk::Window*>(stack.get_toplevel());
    // Taken before the layer is mapped, since on_map() moves the focus to the surface. Shared,
    // because the idle call in finish() uses it after the layer has been removed.
    focusReturn_ = std::make_shared<FocusReturn>(window ? window->get_focus() : nullptr);

    barrier_.set_name("desktop-menu-barrier");
    barrier_.set_visible_window(false);
    barrier_.add_events(Gdk::BUTTON_PRESS_MASK | Gdk::SCROLL_MASK | Gdk::SMOOTH_SCROLL_MASK);
    add(barrier_);
    lifetime_.connect(
        barrier_.signal_button_press_event(),
        [this](GdkEventButton*) {
          finish(std::nullopt);
          return true;
        },
        false);
    // Swallows scrolling outside the surface, so that it goes no further while the menu is open.
    lifetime_.connect(barrier_.signal_scroll_event(), [](GdkEventScroll*) { return true; }, false);

    scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    scroller_.set_propagate_natural_height(true);
    scroller_.set_propagate_natural_width(true);
    scroller_.add(rowsBox_);
    // Only the padding is read here, so an empty colour scheme will do; the colours are looked up
    // when the surface is drawn.
    const double padding = desktopPopupMenuSurface({}).verticalPadding;
    rowsBox_.set_margin_top(static_cast<int>(padding));
    rowsBox_.set_margin_bottom(static_cast<int>(padding));
    surface_.pack_start(scroller_, Gtk::PACK_EXPAND_WIDGET);
    add_overlay(surface_);
    // Before the overlay's own placement, which would otherwise settle it.
    lifetime_.connect(
        signal_get_child_position(),
        [this](Gtk::Widget* child, Gdk::Rectangle& box) { return placeSurface(child, box); }, false);
    buildRows();
  }

 protected:
  void on_map() override {
    Gtk::Overlay::on_map();
    surface_.grab_focus();
  }

  bool on_key_press_event(GdkEventKey* event) override {
    // Between finish() and the idle call that removes the layer, keys are still swallowed but no
    // longer act.
    if (finished_) return true;
    switch (event->keyval) {
      case GDK_KEY_Escape:
        finish(std::nullopt);
        break;
      case GDK_KEY_Down:
      case GDK_KEY_KP_Down:
      // Tab steps like Down and Shift+Tab, which arrives as ISO_Left_Tab, like Up, so the focus
      // itself never leaves the surface.
      case GDK_KEY_Tab:
        setCurrent(desktopMenuStep(specs_, rows_, current_, 1));
        break;
      case GDK_KEY_Up:
      case GDK_KEY_KP_Up:
      case GDK_KEY_ISO_Left_Tab:
        setCurrent(desktopMenuStep(specs_, rows_, current_, -1));
        break;
      case GDK_KEY_Home:
      case GDK_KEY_KP_Home:
        setCurrent(desktopMenuFirstSelectable(specs_, rows_));
        break;
      case GDK_KEY_End:
      case GDK_KEY_KP_End:
        setCurrent(desktopMenuLastSelectable(specs_, rows_));
        break;
      case GDK_KEY_Return:
      case GDK_KEY_KP_Enter:
      case GDK_KEY_ISO_Enter:
      case GDK_KEY_space:
      case GDK_KEY_KP_Space:
        if (current_) activate(*current_);
        break;
      default:
        break;
    }
    // The menu is modal: no key reaches the controls under it.
    return true;
  }

 private:
  // Answers the overlay's question where a child goes, with false for any child but the surface.
  // Preferred sizes include the shadow margin, while the limits and placeDesktopMenu() mean the
  // visible surface, so the margin is taken off first and put back in the final box.
  bool placeSurface(Gtk::Widget* child, Gdk::Rectangle& box) {
    if (child != &surface_) return false;
    const int overlayWidth = get_allocated_width();
    const int overlayHeight = get_allocated_height();
    const int room = std::max(0, overlayWidth - 2 * static_cast<int>(kDesktopMenuScreenMargin));
    // A limit given alone switches off the other default: with only a maximum the minimum is 0,
    // and with only a minimum the maximum is the whole room. The defaults apply together when
    // neither is given.
    const int minWidth = constraints_.minWidth.value_or(constraints_.maxWidth ? 0 : kDesktopMenuDefaultMinWidth);
    const int maxWidth =
        constraints_.maxWidth.value_or(constraints_.minWidth ? room : kDesktopMenuDefaultMaxWidth);
    int minimum = 0;
    int natural = 0;
    surface_.get_preferred_width(minimum, natural);
    // Saved now, because minimum and natural are reused for the height below.
    const int contentMinimum = minimum - 2 * kShadowMargin;
    // std::clamp needs its lower bound not above the upper one, so a minimum of 280 with a maximum
    // of 200 counts as 280 for both.
    int width = std::clamp(natural - 2 * kShadowMargin, minWidth, std::max(minWidth, maxWidth));
    // The room in the window beats the requested minimum width, and the content's own minimum
    // beats the room. A width of 200 with a room of 150 becomes 150, or 160 if the content cannot
    // go below 160.
    width = std::max(std::min(width, room), contentMinimum);
    surface_.get_preferred_height_for_width(width + 2 * kShadowMargin, minimum, natural);
    const int tallest = std::max(0, overlayHeight - 2 * static_cast<int>(kDesktopMenuScreenMargin));
    // Rows beyond the tallest height are reached by scrolling, as the scroller's minimum is far
    // less than its natural height.
    const int height = std::max(minimum - 2 * kShadowMargin, std::min(natural - 2 * kShadowMargin, tallest));
    const Point origin = placeDesktopMenu(position_, {static_cast<double>(width), static_cast<double>(height)},
                                          {static_cast<double>(overlayWidth), static_cast<double>(overlayHeight)},
                                          get_direction() == Gtk::TEXT_DIR_RTL);
    // A surface of 200 by 120 placed at (100, 60) gets a box of 216 by 136 at (92, 52); the
    // surface's margins then bring it back to where it was meant to be.
    box = Gdk::Rectangle(static_cast<int>(origin.x) - kShadowMargin, static_cast<int>(origin.y) - kShadowMargin,
                         width + 2 * kShadowMargin, height + 2 * kShadowMargin);
    return true;
  }

  // Rows are stateless: a toggled expander makes them again.
  void buildRows() {
    // Rebuilds rows_ and rowWidgets_ together, as they must match index by index: the handlers
    // below capture a row's index and use it for both.
    for (MenuRowWidget* row : rowWidgets_) destroyManagedWidget(*row);
    rowWidgets_.clear();
    rows_ = desktopMenuRows(specs_, expanded_);
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      const DesktopMenuRow& row = rows_[i];
      const DesktopMenuEntrySpec& entry = specs_[row.entry];
      auto* widget = Gtk::make_managed<MenuRowWidget>(entry, row.child, expanded_[row.entry]);
      rowWidgets_.push_back(widget);
      rowsBox_.pack_start(*widget, Gtk::PACK_SHRINK);
      lifetime_.connect(widget->signal_enter_notify_event(), [this, i](GdkEventCrossing*) {
        // Entering a row that cannot be chosen leaves the current row as it is.
        if (desktopMenuRowSelectable(specs_, rows_[i])) setCurrent(i);
        return false;
      });
      lifetime_.connect(widget->signal_leave_notify_event(), [this, i](GdkEventCrossing* event) {
        // An inferior crossing means that the pointer went into a window inside the row, so it has
        // not left. The index test keeps a highlight that the keyboard has since moved to another
        // row.
        if (event->detail != GDK_NOTIFY_INFERIOR && current_ == i) setCurrent(std::nullopt);
        return false;
      });
      lifetime_.connect(
          widget->signal_button_press_event(),
          [this, i](GdkEventButton* event) {
            if (event->type == GDK_BUTTON_PRESS && event->button == 1) pressedRow_ = i;
            return true;
          },
          false);
      lifetime_.connect(
          widget->signal_button_release_event(),
          [this, i, widget](GdkEventButton* event) {
            const bool pressedHere = pressedRow_ == i;
            pressedRow_.reset();
            // The widget that got the press also gets the release, even when the pointer has moved
            // off it, so the position has to be tested. In a row 32 pixels high, a release at y =
            // 40 chooses nothing.
            const bool inside = event->x >= 0 && event->y >= 0 && event->x < widget->get_allocated_width() &&
                                event->y < widget->get_allocated_height();
            // Kept as the last use of the row: activate() may rebuild the rows, and widget is then
            // among those destroyed.
            if (event->button == 1 && pressedHere && inside) activate(i);
            return true;
          },
          false);
    }
    rowsBox_.show_all();
    // The current row is remembered by index across a rebuild. If the menu has shrunk below that
    // index, no row is highlighted.
    if (current_ && *current_ < rowWidgets_.size()) rowWidgets_[*current_]->setCurrent(true);
  }

  // Moves the highlight from the old row to the new one and scrolls to it; nullopt just clears it.
  // The range tests cover an index left over from a longer list of rows.
  void setCurrent(std::optional<std::size_t> row) {
    if (current_ && *current_ < rowWidgets_.size()) rowWidgets_[*current_]->setCurrent(false);
    current_ = row;
    if (!current_ || *current_ >= rowWidgets_.size()) return;
    MenuRowWidget& widget = *rowWidgets_[*current_];
    widget.setCurrent(true);
    revealRow(widget);
  }

  // Keeps the current row in view when the menu is taller than the window.
  void revealRow(Gtk::Widget& row) {
    auto adjustment = scroller_.get_vadjustment();
    const Gtk::Allocation box = row.get_allocation();
    // A row that has not been laid out yet has a 1-pixel allocation, whose position would scroll
    // to the wrong place.
    if (box.get_height() <= 1) return;
    const double top = box.get_y();
    const double bottom = top + box.get_height();
    if (top < adjustment->get_value()) {
      adjustment->set_value(top);
    } else if (bottom > adjustment->get_value() + adjustment->get_page_size()) {
      // Scrolls just far enough to show the row's lower edge: with a page of 200 at value 0, a row
      // from 190 to 222 moves the value to 22.
      adjustment->set_value(bottom - adjustment->get_page_size());
    }
  }

  void activate(std::size_t index) {
    if (finished_ || index >= rows_.size() || !desktopMenuRowSelectable(specs_, rows_[index])) return;
    // A copy, because buildRows() replaces rows_ and a reference into it would dangle.
    const DesktopMenuRow row = rows_[index];
    // A child row carries the index of its expander's entry, so the kind alone would take a click
    // on a child for a toggle.
    if (specs_[row.entry].kind == DesktopMenuEntryKind::expander && !row.child) {
      // The menu stays open, grows or shrinks and is placed again.
      expanded_[row.entry] = !expanded_[row.entry];
      buildRows();
      // Makes the overlay lay out again and so ask placeSurface() for a new box.
      surface_.queue_resize();
      return;
    }
    if (chosen_) {
      // A menu of toggles stays open and shows the rows it is given back,
      // the current row where it was.
      std::vector<DesktopMenuEntrySpec> next = chosen_(DesktopMenuChoice{row.entry, row.child});
      // The answer must have as many entries as before, because expanded_ was sized once and is
      // indexed by entry. Any other answer, an empty one included, is dropped and the menu stays
      // as it was.
      if (next.size() != specs_.size()) return;
      // Rows made again would stand nowhere until the next layout: the
      // menu keeps its rows and their places when only marks change.
      const bool inPlace = desktopMenuSameRows(specs_, next);
      specs_ = std::move(next);
      if (!inPlace) {
        buildRows();
        return;
      }
      for (std::size_t i = 0; i < rows_.size(); ++i) {
        // Child rows are passed over, since a mark belongs to an entry's own row; setMarks() in
        // turn ignores entries that are not check rows.
        if (!rows_[i].child) rowWidgets_[i]->setMarks(specs_[rows_[i].entry]);
      }
      return;
    }
    // Reached only without a chosen_ callback. With one, the menu closes only by Escape or a press
    // outside, and done_ gets nullopt.
    finish(DesktopMenuChoice{row.entry, row.child});
  }

  // The layer goes, the focus returns and the caller hears of it on a later
  // turn of the loop, outside this layer's own event handlers; not at all if
  // the stack has gone by then.
  void finish(std::optional<DesktopMenuChoice> choice) {
    // Only the first call counts, so done_ is moved out and called at most once.
    if (finished_) return;
    finished_ = true;
    hide();
    LayerStack* stack = &stack_;
    Gtk::Widget* layer = this;
    Glib::signal_idle().connect_once(
        sigc::track_obj(
            [stack, layer, focus = focusReturn_, done = std::move(done_), choice] {
              stack->removeLayer(*layer);
              // The focus goes back before done runs, so a callback that moves the focus or opens
              // another menu has the last word.
              focus->restore();
              if (done) done(choice);
            },
            stack_));
  }

  LayerStack& stack_;
  std::vector<DesktopMenuEntrySpec> specs_;
  const Edges position_;
  const DesktopMenuConstraints constraints_;
  std::function<void(std::optional<DesktopMenuChoice>)> done_;
  std::function<std::vector<DesktopMenuEntrySpec>(const DesktopMenuChoice&)> chosen_;
  std::shared_ptr<FocusReturn> focusReturn_;
  // Indexed by entry, unlike rows_ and rowWidgets_, which are indexed by visible row.
  std::vector<bool> expanded_;
  std::vector<DesktopMenuRow> rows_;
  std::vector<MenuRowWidget*> rowWidgets_;
  std::optional<std::size_t> current_;
  // The row where the first button went down; any button's release on a row clears it.
  std::optional<std::size_t> pressedRow_;
  bool finished_ = false;
  Gtk::EventBox barrier_;
  MenuSurface surface_;
  Gtk::ScrolledWindow scroller_;
  Gtk::Box rowsBox_;
  // Declared last and so destroyed first, before the members that its handlers use.
  WidgetLifetime lifetime_;
};

// Gives the widget's box in the stack's coordinates, or nothing if either is unrealized, the
// widget still has its 1-pixel allocation from before layout, or no translation between them
// exists. A widget of 120 by 32 standing 20 right of and 30 below the stack's corner gives {20,
// 30, 120, 32}.
std::optional<Rect> boxIn(Gtk::Widget& widget, Gtk::Widget& stack) {
  if (!widget.get_realized() || !stack.get_realized() || widget.get_allocated_width() <= 1) return std::nullopt;
  int x = 0;
  int y = 0;
  if (!widget.translate_coordinates(stack, 0, 0, x, y)) return std::nullopt;
  return Rect{static_cast<double>(x), static_cast<double>(y), static_cast<double>(widget.get_allocated_width()),
              static_cast<double>(widget.get_allocated_height())};
}

Rect stackBox(Gtk::Widget& stack) {
  // The origin is 0, 0 because boxIn() measures from the stack's own corner, not from the
  // window's.
  return {0, 0, static_cast<double>(stack.get_allocated_width()), static_cast<double>(stack.get_allocated_height())};
}

}  // namespace

void showDesktopMenuLayer(LayerStack& stack, std::vector<DesktopMenuEntrySpec> specs, const Edges& position,
                          const DesktopMenuConstraints& constraints,
                          std::function<void(std::optional<DesktopMenuChoice>)> done) {
  // The empty callback makes the menu close on the first choice instead of staying open for more.
  showDesktopMenuLayer(stack, std::move(specs), position, constraints, std::move(done), {});
}

void showDesktopMenuLayer(LayerStack& stack, std::vector<DesktopMenuEntrySpec> specs, const Edges& position,
                          const DesktopMenuConstraints& constraints,
                          std::function<void(std::optional<DesktopMenuChoice>)> done,
                          std::function<std::vector<DesktopMenuEntrySpec>(const DesktopMenuChoice&)> chosen) {
  stack.addLayer(*Gtk::make_managed<DesktopMenuLayer>(stack, std::move(specs), position, constraints, std::move(done),
                                                      std::move(chosen)));
}

LayerStack& DesktopPopupMenu::stackOf(Gtk::Widget& place) {
  LayerStack* stack = LayerStack::find(place);
  // Opening a menu without a stack is an error of the caller, whereas the two position functions
  // below return nullopt, also for a widget that is not laid out yet.
  if (!stack) throw LogicError("A popup menu needs a layer stack above " + place.get_name() + ".");
  return *stack;
}

std::optional<Edges> DesktopPopupMenu::positionBelow(Gtk::Widget& anchor, DesktopMenuAlign align) {
  LayerStack* stack = LayerStack::find(anchor);
  if (!stack) return std::nullopt;
  const std::optional<Rect> box = boxIn(anchor, *stack);
  if (!box) return std::nullopt;
  return desktopMenuPosition(*box, stackBox(*stack), align);
}

std::optional<Edges> DesktopPopupMenu::positionAtPointer(Gtk::Widget& widget, double x, double y) {
  LayerStack* stack = LayerStack::find(widget);
  if (!stack) return std::nullopt;
  const std::optional<Rect> box = boxIn(widget, *stack);
  if (!box) return std::nullopt;
  const Rect overlay = stackBox(*stack);
  // x and y are relative to widget and are shifted by its place in the stack: a pointer at (5, 8)
  // in a widget at (40, 100) gives (45, 108).
  return contextMenuPosition({box->x + x, box->y + y}, {overlay.width, overlay.height});
}

}  // namespace lumenar
