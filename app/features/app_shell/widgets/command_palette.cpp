/*
 * Turns typing, keys and pointer moves into changes of model_, and shows the result in a card over
 * a scrim. After a change update() asks for the entries again, works out the rows and refills the
 * tiles; what the model wants done goes through carryOut(), which either stays in the palette or
 * ends it through the host's close action. The entrance and the exit both run through
 * applyShown(), which sets the opacity and asks for a new layout when the card has to move. Once
 * closing_ is set, keys and updates have no effect, so the rows stand still during the fade.
 */
#include "features/app_shell/widgets/command_palette.h"

#include <gdk/gdkkeysyms.h>
#include <gtkmm/adjustment.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/widgets/accessible_rows.h"
#include "core/widgets/kit_style.h"
#include "core/widgets/kit_tooltips.h"
#include "core/widgets/layer_stack.h"

namespace lumenar {

namespace {

constexpr int kCardTop = 72;
constexpr int kCardSideSpace = 24;
constexpr int kCardMaxWidth = 480;
constexpr double kCardRadius = 20;
constexpr double kScrimOpacity = 0.45;

// The colours are the theme's names, not values. The card has no rule of its own here, since
// on_draw() paints its surface, shadow and outline.
constexpr const char* kCss = R"css(
.lumenar-palette-header { background-color: @lumenar_surface_container_low; padding: 10px 16px; }
.lumenar-palette-header-title { font-weight: 600; }
entry.lumenar-palette-query, entry.lumenar-palette-query:focus {
  border: none; background: none; box-shadow: none; outline: none;
  padding: 14px 16px; font-size: 16px; color: @lumenar_on_surface;
}
.lumenar-palette-query-hint { font-size: 16px; color: @lumenar_on_surface_variant; }
.lumenar-palette-divider { background-color: alpha(@lumenar_outline_variant, 0.6); min-height: 1px; }
.lumenar-palette-list { padding: 6px 0; }
.lumenar-palette-tile { background-color: transparent; color: @lumenar_on_surface; }
.lumenar-palette-tile image { color: @lumenar_on_surface_variant; }
.lumenar-palette-tile-label { font-size: 15px; }
.lumenar-palette-tile-secondary { font-size: 12px; color: @lumenar_on_surface_variant; }
.lumenar-palette-tile.lumenar-palette-selected { background-color: alpha(@lumenar_primary, 0.12); }
.lumenar-palette-tile.lumenar-palette-selected .lumenar-palette-tile-label,
.lumenar-palette-tile.lumenar-palette-selected image { color: @lumenar_primary; }
.lumenar-palette-empty { padding: 20px 16px; color: @lumenar_on_surface; }
)css";

const char* iconName(PaletteIcon icon) {
  // Without a default branch, a compiler with switch warnings on points out an enumerator that has
  // no icon here.
  switch (icon) {
    case PaletteIcon::newTab:
      return "tab-new-symbolic";
    case PaletteIcon::search:
      return "system-search-symbolic";
    case PaletteIcon::reader:
      return "accessories-dictionary-symbolic";
    case PaletteIcon::tracker:
      return "x-office-calendar-symbolic";
    case PaletteIcon::settings:
      return "preferences-system-symbolic";
    case PaletteIcon::keyboard:
      return "input-keyboard-symbolic";
    case PaletteIcon::information:
      return "dialog-information-symbolic";
    case PaletteIcon::copyright:
      return "emblem-documents-symbolic";
    case PaletteIcon::help:
      return "help-browser-symbolic";
    case PaletteIcon::tour:
      return "starred-symbolic";
    case PaletteIcon::none:
      break;
  }
  return "";
}

// The keys the palette's model knows, by their main key; the keypad's Enter
// is not Enter here.
LogicalKey logicalKeyOf(std::uint32_t keyval) {
  switch (keyval) {
    case GDK_KEY_Down:
      return LogicalKey::arrowDown;
    case GDK_KEY_Up:
      return LogicalKey::arrowUp;
    case GDK_KEY_Left:
      return LogicalKey::arrowLeft;
    case GDK_KEY_Right:
      return LogicalKey::arrowRight;
    case GDK_KEY_BackSpace:
      return LogicalKey::backspace;
    case GDK_KEY_Return:
      return LogicalKey::enter;
    case GDK_KEY_Escape:
      return LogicalKey::escape;
    // For this value onKey() returns false at once, which leaves ordinary characters to the query
    // field.
    default:
      return LogicalKey::other;
  }
}

void setUpLabel(Gtk::Label& label, const char* styleClass) {
  label.set_xalign(0);
  // An ellipsized label can shrink below the width of its text. The list does not scroll sideways,
  // so a long label would otherwise widen the card.
  label.set_ellipsize(Pango::ELLIPSIZE_END);
  label.set_single_line_mode(true);
  label.get_style_context()->add_class(styleClass);
}

// What assistive tools read of a row: what it shows, in order.
Glib::ustring spokenRow(const PaletteRow& row) {
  Glib::ustring spoken;
  // Empty parts are left out together with their comma: breadcrumb "Settings", label "Language"
  // and no shortcut give "Settings, Language", and without the breadcrumb just "Language".
  for (const std::string& part : {row.breadcrumb, row.entry.label, row.entry.shortcutLabel.value_or("")}) {
    if (part.empty()) continue;
    if (!spoken.empty()) spoken += ", ";
    spoken += part;
  }
  return spoken;
}

}  // namespace

// Builds the tile without content, as one tile stands for different rows over time; show() fills
// it.
CommandPaletteTile::CommandPaletteTile()
    : Glib::ObjectBase("LumenarPaletteTile"),
      box_(Gtk::ORIENTATION_HORIZONTAL), texts_(Gtk::ORIENTATION_VERTICAL) {
  exposeAsRow(*this, AccessibleRowRole::listItem);
  get_style_context()->add_class("lumenar-palette-tile");
  icon_.set_pixel_size(20);
  icon_.set_margin_end(12);
  chevron_.set_from_icon_name("go-next-symbolic", Gtk::ICON_SIZE_MENU);
  chevron_.set_margin_start(8);
  setUpLabel(breadcrumb_, "lumenar-palette-tile-secondary");
  setUpLabel(label_, "lumenar-palette-tile-label");
  setUpLabel(shortcut_, "lumenar-palette-tile-secondary");
  shortcut_.set_margin_start(12);
  texts_.set_valign(Gtk::ALIGN_CENTER);
  texts_.pack_start(breadcrumb_, Gtk::PACK_SHRINK);
  texts_.pack_start(label_, Gtk::PACK_SHRINK);
  box_.set_margin_start(12);
  box_.set_margin_end(12);
  box_.set_margin_top(8);
  box_.set_margin_bottom(8);
  box_.pack_start(icon_, Gtk::PACK_SHRINK);
  box_.pack_start(texts_, Gtk::PACK_EXPAND_WIDGET);
  box_.pack_start(shortcut_, Gtk::PACK_SHRINK);
  box_.pack_start(chevron_, Gtk::PACK_SHRINK);
  add(box_);
  // An event box's window reports only the events asked for: enter and motion move the highlight,
  // and the release is what activates a row.
  add_events(Gdk::ENTER_NOTIFY_MASK | Gdk::POINTER_MOTION_MASK | Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK);
  show_all();
  // This has to follow show_all(), which would skip the parts once they are flagged. The tile
  // itself is in the list so that a show_all from outside does not bring back a spare tile that
  // update() has hidden.
  for (Gtk::Widget* part : std::initializer_list<Gtk::Widget*>{this, &breadcrumb_, &shortcut_, &chevron_}) {
    part->set_no_show_all(true);
  }
}

// Sets each changing part both ways, on and off, because the tile may have shown another row
// before. The name hides the show() of Gtk::Widget, so the tile is made visible with set_visible.
void CommandPaletteTile::show(const PaletteRow& row, bool highlighted) {
  entryId_ = row.entry.id;
  set_name("palette-row-" + row.entry.id);
  icon_.set_from_icon_name(iconName(row.entry.icon), Gtk::ICON_SIZE_LARGE_TOOLBAR);
  icon_.set_pixel_size(20);
  breadcrumb_.set_text(row.breadcrumb);
  breadcrumb_.set_visible(!row.breadcrumb.empty());
  label_.set_text(row.entry.label);
  shortcut_.set_text(row.entry.shortcutLabel.value_or(""));
  shortcut_.set_visible(row.entry.shortcutLabel.has_value());
  // The shortcut wins over the chevron: a branch that has a shortcut shows the shortcut alone, and
  // an entry that has neither children nor shortcut shows nothing at the end.
  chevron_.set_visible(!row.entry.shortcutLabel && row.entry.isBranch());
  auto style = get_style_context();
  if (highlighted) {
    style->add_class("lumenar-palette-selected");
  } else {
    style->remove_class("lumenar-palette-selected");
  }
  showAccessibleRow(*this, spokenRow(row), currentRow(highlighted));
  set_visible(true);
}

CommandPalette::CommandPalette(const AppLocalizations& l10n, EntriesSource entries, CommandPaletteActions actions)
    : entries_(std::move(entries)),
      actions_(std::move(actions)),
      card_(Gtk::ORIENTATION_VERTICAL),
      headerBox_(Gtk::ORIENTATION_HORIZONTAL, 12),
      divider_(Gtk::ORIENTATION_HORIZONTAL),
      list_(Gtk::ORIENTATION_VERTICAL) {
  installKitStylesheet("command-palette", kCss);
  set_name("command-palette");
  // Without a visible window the palette draws straight onto what lies beneath it, which lets the
  // workspace show through the scrim.
  set_visible_window(false);
  // The scrim takes every click; a click on it does not close the palette.
  add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK);

  backIcon_.set_from_icon_name("go-previous-symbolic", Gtk::ICON_SIZE_MENU);
  headerTitle_.set_xalign(0);
  headerTitle_.set_ellipsize(Pango::ELLIPSIZE_END);
  headerTitle_.get_style_context()->add_class("lumenar-palette-header-title");
  headerBox_.pack_start(backIcon_, Gtk::PACK_SHRINK);
  headerBox_.pack_start(headerTitle_, Gtk::PACK_EXPAND_WIDGET);
  header_.add(headerBox_);
  header_.set_name("palette-header");
  setTooltip(header_, l10n.paletteBack());
  header_.get_style_context()->add_class("lumenar-palette-header");
  header_.add_events(Gdk::BUTTON_PRESS_MASK);

  query_.set_name("palette-query");
  query_.set_has_frame(false);
  query_.get_style_context()->add_class("lumenar-palette-query");
  // The hint stands in the field until a person types: it is its name.
  query_.get_accessible()->set_name(l10n.paletteQueryHint());
  queryHint_.set_name("palette-query-hint");
  queryHint_.set_text(l10n.paletteQueryHint());
  queryHint_.set_xalign(0);
  queryHint_.set_halign(Gtk::ALIGN_START);
  queryHint_.set_valign(Gtk::ALIGN_CENTER);
  // Where the field's text starts.
  queryHint_.set_margin_start(16);
  queryHint_.get_style_context()->add_class("lumenar-palette-query-hint");
  queryBox_.add(query_);
  queryBox_.add_overlay(queryHint_);
  // The hint lies on top of the field, so a click on it has to pass through to reach the field.
  queryBox_.set_overlay_pass_through(queryHint_, true);
  divider_.get_style_context()->add_class("lumenar-palette-divider");

  list_.set_name("palette-rows");
  list_.get_style_context()->add_class("lumenar-palette-list");
  exposeAsList(list_);
  scroller_.set_name("palette-scroller");
  scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  // The scroller is as tall as its rows until it meets the maximum, and scrolls beyond that. The
  // 420 holds until on_size_allocate() knows the height of the window.
  scroller_.set_propagate_natural_height(true);
  scroller_.set_max_content_height(420);
  // The arrows move through the rows from the field; the list holds no
  // stop of its own.
  scroller_.set_can_focus(false);
  scroller_.add(list_);
  noMatches_.set_name("palette-no-matches");
  noMatches_.set_text(l10n.paletteNoMatches());
  noMatches_.set_xalign(0);
  noMatches_.get_style_context()->add_class("lumenar-palette-empty");

  card_.set_name("palette-card");
  card_.set_halign(Gtk::ALIGN_CENTER);
  card_.set_valign(Gtk::ALIGN_START);
  card_.set_margin_top(kCardTop);
  card_.set_margin_start(kCardSideSpace);
  card_.set_margin_end(kCardSideSpace);
  card_.set_size_request(kCardMaxWidth, -1);
  card_.pack_start(header_, Gtk::PACK_SHRINK);
  card_.pack_start(queryBox_, Gtk::PACK_SHRINK);
  card_.pack_start(divider_, Gtk::PACK_SHRINK);
  card_.pack_start(scroller_, Gtk::PACK_SHRINK);
  card_.pack_start(noMatches_, Gtk::PACK_SHRINK);
  add(card_);
  show_all();
  // Shown and hidden by update(), whatever shows the layer.
  for (Gtk::Widget* part : std::initializer_list<Gtk::Widget*>{&header_, &scroller_, &noMatches_, &queryHint_}) {
    part->set_no_show_all(true);
  }

  lifetime_.connect(query_.signal_changed(), [this] {
    // The model hears of the new text first, so that the selection update() reads is the one it
    // holds for that text.
    model_.queryChanged();
    update();
  });
  lifetime_.connect(header_.signal_button_press_event(), [this](GdkEventButton* event) {
    // A double click sends two plain presses and then a GDK_2BUTTON_PRESS. The check of the type
    // makes that two steps back, not three.
    if (event->type == GDK_BUTTON_PRESS && event->button == 1) carryOut(model_.back());
    return true;
  });
  lifetime_.connect(signal_button_press_event(), [](GdkEventButton*) { return true; });
  // The stack is looked up from the palette's place among the widgets, which it does not have yet
  // in the constructor.
  lifetime_.connect(signal_realize(), [this] {
    keys_ = LayerStack::of(*this).keys().add([this](const KeyStroke& stroke) { return onKey(stroke); });
  });
  lifetime_.connect(card_.signal_size_allocate(), [this](Gtk::Allocation& allocation) {
    if (allocation.get_height() == cardHeight_) return;
    cardHeight_ = allocation.get_height();
    // The layer is see-through: where a taller card stood, the workspace
    // under it must be drawn again, not only the scrim over the old card.
    if (Gtk::Widget* parent = get_parent()) parent->queue_draw();
  });
  lifetime_.connect(signal_map(), [this] {
    // A widget can be mapped more than once; only the first time plays the entrance.
    if (std::exchange(entered_, true)) return;
    // The pointer may rest where the card appears: that is no move onto a row.
    if (GdkSeat* seat = gdk_display_get_default_seat(get_display()->gobj())) {
      double x = 0;
      double y = 0;
      gdk_device_get_position_double(gdk_seat_get_pointer(seat), nullptr, &x, &y);
      pointerAt_ = {x, y};
    }
    run(PaletteTransition::entering(enterFrom_));
  });
  lifetime_.afterFramePainted(*this, [this] {
    // The palette may have been closed before this frame was painted. Taking the focus then would
    // pull it away from the workspace.
    if (!closing_) query_.grab_focus();
  });
  // Starts out of sight, so nothing flashes up before the map handler runs the entrance.
  applyShown(0);
  update();
}

// Call this before the first map, which reads enterFrom_ once. The value is applied at once as
// well, so the first frame already has it: if the old palette was at 0.6, the new one begins at
// 0.6 and not at 0.
void CommandPalette::enterFrom(double shown) {
  enterFrom_ = shown;
  applyShown(shown);
}

// The exit starts from shown_, so a palette closed at 0.3 of its entrance fades from 0.3 and does
// not jump to full first. closing_ is set here too, because the host can close the palette without
// carryOut() having run.
void CommandPalette::leave(std::function<void()> gone) {
  closing_ = true;
  keys_ = Subscription();
  run(PaletteTransition::leaving(shown_), std::move(gone));
}

void CommandPalette::run(PaletteTransition transition, std::function<void()> done) {
  // The animation gives its progress as a fraction, and the transition wants milliseconds: if it
  // lasts 200 ms, a t of 0.25 asks for shownAfter(50). The transition is captured by value since
  // the steps run after this call has returned.
  const double duration = transition.durationMs();
  motion_.start(duration, [this, transition, duration](double t) { applyShown(transition.shownAfter(t * duration)); },
                std::move(done));
}

// Rounded to whole pixels, because allocations are whole numbers. The offset depends on the
// height, so callers pass the one they are working with.
int CommandPalette::cardOffsetFor(int height) const {
  return static_cast<int>(std::lround(paletteLook(shown_, height).cardOffset));
}

void CommandPalette::applyShown(double shown) {
  shown_ = shown;
  set_opacity(paletteLook(shown, get_allocated_height()).opacity);
  // cardOffset_ is where the last layout put the card. A step from 7.6 to 8.3 rounds to 8 both
  // times and needs no new layout, only the new opacity.
  if (cardOffsetFor(get_allocated_height()) != cardOffset_) queue_allocate();
}

CommandPaletteTile& CommandPalette::tile(std::size_t index) {
  // The pool grows to the largest number of rows seen and never shrinks. Tiles are only added at
  // the end, so the index each handler captures stays right for the life of its tile.
  while (tiles_.size() <= index) {
    auto* tile = Gtk::make_managed<CommandPaletteTile>();
    const int at = static_cast<int>(tiles_.size());
    lifetime_.connect(tile->signal_enter_notify_event(), [this, at](GdkEventCrossing* event) {
      pointerOver(at, event->x_root, event->y_root);
      return false;
    });
    lifetime_.connect(tile->signal_motion_notify_event(), [this, at](GdkEventMotion* event) {
      pointerOver(at, event->x_root, event->y_root);
      return false;
    });
    lifetime_.connect(tile->signal_button_release_event(), [this, at](GdkEventButton* event) {
      // The index belongs to the tile, not to a row, so it is checked against the rows there are
      // now.
      if (event->button != 1 || at >= static_cast<int>(rows_.size())) return false;
      // Activation works on the model's selection. A click without a pointer move before it would
      // otherwise run the row the keys had highlighted.
      model_.hover(at);
      carryOut(model_.activate(rows_));
      return true;
    });
    list_.pack_start(*tile, Gtk::PACK_SHRINK);
    tiles_.push_back(tile);
  }
  return *tiles_[index];
}

void CommandPalette::pointerOver(int row, double xRoot, double yRoot) {
  // A row that scrolls under a pointer at rest (the list following the
  // keys) does not take the highlight from them: only a pointer that moves.
  const std::pair<double, double> at{xRoot, yRoot};
  // Screen coordinates stay the same while the rows scroll under a still pointer, whereas
  // coordinates inside a tile would change. If no position was stored at the first map, the empty
  // optional differs from any point and the first event counts as a move.
  if (pointerAt_ == at) return;
  // Stored before the test of the selection, so that moves inside the highlighted row are
  // remembered too. After a move from x 300 to 304 in that row, a scroll that reports 304 again is
  // still a pointer at rest.
  pointerAt_ = at;
  if (model_.selectedIndex(static_cast<int>(rows_.size())) == row) return;
  model_.hover(row);
  update();
}

void CommandPalette::update() {
  if (closing_) return;
  tree_ = entries_();
  const std::string query = query_.get_text();
  queryHint_.set_visible(query.empty());
  rows_ = visiblePaletteRows(model_.path(), query, tree_);
  // A query of nothing but white space still counts as browsing. Two spaces hide the hint, since
  // the field is not empty, but keep the title of the open group.
  const bool browsing = foldPaletteQuery(query).find_first_not_of(" \t\n") == std::string::npos;
  const std::string title = browsing ? paletteDrillTitle(tree_, model_.path()) : std::string();
  headerTitle_.set_text(title);
  header_.set_visible(!title.empty());
  // Asked only after rows_ is new, because the answer depends on how many rows there are.
  const int selected = model_.selectedIndex(static_cast<int>(rows_.size()));
  for (std::size_t i = 0; i < rows_.size(); ++i) tile(i).show(rows_[i], static_cast<int>(i) == selected);
  // Going from twelve rows to three hides tiles 3 to 11 and keeps them for a later, longer list.
  for (std::size_t i = rows_.size(); i < tiles_.size(); ++i) tiles_[i]->set_visible(false);
  scroller_.set_visible(!rows_.empty());
  noMatches_.set_visible(rows_.empty());
}

// Effects that stay in the palette return from inside the switch. Those that end it break out to
// the closing steps at the bottom.
void CommandPalette::carryOut(const PaletteOutcome& outcome) {
  switch (outcome.effect) {
    case PaletteEffect::none:
      return;
    case PaletteEffect::openedGroup: {
      // The group's rows, not a search for the old text.
      const CommandPaletteModel kept = model_;
      // Clearing a field that has text fires its changed handler, which calls queryChanged() on
      // the model. The copy puts the model back as it was with the group just opened, and the
      // update() after it shows that state; it is also the only update when the field was already
      // empty.
      query_.set_text("");
      model_ = kept;
      update();
      reveal();
      return;
    }
    case PaletteEffect::reveal:
      update();
      reveal();
      return;
    case PaletteEffect::showShortcuts:
      if (actions_.showShortcuts) actions_.showShortcuts();
      break;
    case PaletteEffect::runCommand:
      // Handed over before close is called, since the host reports the palette closed during that
      // call and the assistant must have the command by then.
      if (outcome.command && actions_.queueAfterClose) actions_.queueAfterClose(outcome.command);
      break;
    case PaletteEffect::close:
      break;
  }
  // Set before the host is called, so that nothing set off by the closing can refill the rows or
  // act on a key.
  closing_ = true;
  keys_ = Subscription();
  if (actions_.close) actions_.close();
}

void CommandPalette::reveal() {
  // Rows that update() has just shown have no place until they are laid out, so measuring waits
  // for a painted frame. The rows can change in the meantime, which is why they and the selection
  // are read again inside.
  lifetime_.afterFramePainted(*this, [this] {
    if (rows_.empty()) return;
    const int selected = model_.selectedIndex(static_cast<int>(rows_.size()));
    Gtk::Widget& row = *tiles_[static_cast<std::size_t>(selected)];
    auto adjustment = scroller_.get_vadjustment();
    const Gtk::Allocation place = row.get_allocation();
    const Gtk::Allocation list = list_.get_allocation();
    // Taking away the list's own position gives the row's place within the scrolled content: a row
    // at y 250 in a list at y 10 is at 240, whatever the scroll position.
    revealScroll_.animateTo(paletteRevealOffset(place.get_y() - list.get_y(), place.get_height(),
                                                adjustment->get_page_size(), adjustment->get_lower(),
                                                adjustment->get_upper()),
                            kPaletteRevealScrollMs, Easing::easeOut);
  });
}

bool CommandPalette::onKey(const KeyStroke& stroke) {
  // A release is ignored, so one stroke acts once; a held key still comes through as repeats.
  if (closing_ || stroke.kind == KeyEventKind::up) return false;
  const LogicalKey key = logicalKeyOf(stroke.rawKeyval ? stroke.rawKeyval : stroke.keyval);
  if (key == LogicalKey::other) return false;
  KeyDownEvent event;
  event.key = key;
  const PaletteKeyResult result =
      model_.key(event, stroke.kind == KeyEventKind::repeat, query_.get_text().raw(), rows_);
  carryOut(result.outcome);
  // Opening a group and revealing a row have already updated in carryOut(). A key that only moved
  // the highlight has no effect to carry out, so the rows are refreshed here.
  if (result.outcome.effect == PaletteEffect::none && result.consumed) update();
  return result.consumed;
}

void CommandPalette::on_size_allocate(Gtk::Allocation& allocation) {
  // Lays the card out in its resting place first; the shift below starts from that.
  Gtk::EventBox::on_size_allocate(allocation);
  // From the height laid out now: the first frame of the entrance is laid
  // out after its step.
  cardOffset_ = cardOffsetFor(allocation.get_height());
  if (cardOffset_ != 0) {
    // The card where the entrance or the exit has it; the scrim stays.
    Gtk::Allocation moved = allocation;
    moved.set_y(allocation.get_y() + cardOffset_);
    // The card gets the whole shifted area, not its own rectangle, because GTK applies its
    // alignment and margins again. With an offset of -8 in a palette at y 0, the top margin of 72
    // puts the card at 64.
    card_.size_allocate(moved);
  }
  if (allocation.get_height() == windowHeight_) return;
  // The list may take 0.55 of the height, kept between 160 and 420: a height of 600 gives 330, 200
  // would give 110 and gets 160, and 1000 would give 550 and gets 420.
  windowHeight_ = allocation.get_height();
  // The list grows with its rows up to a share of the window's height.
  const int maxList = std::clamp(static_cast<int>(0.55 * windowHeight_), 160, 420);
  // The side space counts on both sides: a palette 400 wide leaves 352 for the card, and from 528
  // up it has its full 480.
  const int width = std::min(kCardMaxWidth, allocation.get_width() - 2 * kCardSideSpace);
  // New size requests ask for another layout, so they wait until this one is over.
  lifetime_.idle(pendingHeight_, [this, maxList, width] {
    scroller_.set_max_content_height(maxList);
    // Below a palette width of 208 the subtraction leaves less than 160, and for a very narrow one
    // it goes below zero, which is no usable request.
    card_.set_size_request(std::max(width, 160), -1);
  });
}

// Paints from back to front: scrim, shadow, card, then the children. The opacity set in
// applyShown() covers all of it, so scrim and card fade together.
bool CommandPalette::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const ColorScheme scheme = themeColorSchemeOf(*this);
  setCairoSource(cr, scheme.scrim, kScrimOpacity);
  cr->paint();
  const Gtk::Allocation own = get_allocation();
  const Gtk::Allocation card = card_.get_allocation();
  // Both allocations are measured in the same parent window, while the drawing context starts at
  // the palette's own corner; the difference is the card's place in the drawing.
  const double x = card.get_x() - own.get_x();
  const double y = card.get_y() - own.get_y();
  // A soft shadow below the card, then the card and its outline.
  for (int i = 1; i <= 8; ++i) {
    // Eight rectangles, each a pixel larger all round than the last and moved down by 6. The
    // largest reaches 8 pixels out at the sides, 2 above and 14 below. They overlap, so the faint
    // layers add up to about a quarter of the shadow colour next to the card and thin out to a
    // single layer at the edge.
    roundedRectanglePath(cr, x - i, y - i + 6, card.get_width() + 2 * i, card.get_height() + 2 * i, kCardRadius + i);
    setCairoSource(cr, scheme.shadow, 0.45 / 12.0);
    cr->fill();
  }
  roundedRectanglePath(cr, x, y, card.get_width(), card.get_height(), kCardRadius);
  setCairoSource(cr, scheme.surface);
  // The path is kept, as the outline is drawn along the same one.
  cr->fill_preserve();
  setCairoSource(cr, scheme.outlineVariant, 0.45);
  cr->set_line_width(1);
  cr->stroke();
  // The children inside the card's rounded outline.
  cr->save();
  roundedRectanglePath(cr, x, y, card.get_width(), card.get_height(), kCardRadius);
  // The header and the highlighted rows have square backgrounds, which would cover the rounded
  // corners without this clip.
  cr->clip();
  Gtk::EventBox::on_draw(cr);
  cr->restore();
  return true;
}

}  // namespace lumenar
