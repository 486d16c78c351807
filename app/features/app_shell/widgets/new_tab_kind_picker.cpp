/*
 * Shows a centred column of coloured tiles and resolves its pending tab to the kind of the tile
 * that is clicked. The tiles are built once; afterwards a language change rewrites their texts in
 * place, a tour change renames the box around them, and a style update recolours them. Each of
 * these reads the current state afresh from the container or the theme. Once mapped, the picker
 * may also move the keyboard focus to its first tile.
 */
#include "features/app_shell/widgets/new_tab_kind_picker.h"

#include <gtkmm/image.h>
#include <gtkmm/stylecontext.h>
#include <gtkmm/window.h>

#include <cstdio>

#include "core/tracker/tracker_colors.h"
#include "core/widgets/colour_wash.h"
#include "core/widgets/layer_stack.h"
#include "core/widgets/theme_color_scheme.h"
#include "core/workspace/workspace_tabs_provider.h"
#include "core/workspace/workspace_tour_targets.h"
#include "features/app_shell/providers/workspace_tour_provider.h"
#include "features/app_shell/widgets/workspace_tab_chip.h"
#include "features/settings/providers/ui_locale_provider.h"

namespace lumenar {

namespace {

constexpr int kColumnMaxWidth = 480;
constexpr int kTileIconSize = 32;

// `opacity` scales the colour's own opacity: a half-opaque colour at 0.85 ends up at 0.425.
std::string cssColour(Color colour, double opacity = 1.0) {
  char text[64];
  std::snprintf(text, sizeof text, "rgba(%d,%d,%d,%.3f)", colour.red(), colour.green(), colour.blue(),
                colour.opacity() * opacity);
  return text;
}

}  // namespace

NewTabKindPickerTile::NewTabKindPickerTile(const NewTabPickerTile& tile)
    : kind_(tile.kind),
      role_(tile.role),
      row_(Gtk::ORIENTATION_HORIZONTAL, 16),
      texts_(Gtk::ORIENTATION_VERTICAL, 4),
      colours_(Gtk::CssProvider::create()) {
  set_name("new-tab-tile-" + std::string(workspaceTabKindName(kind_)));
  get_style_context()->add_class("lumenar-new-tab-tile");
  // In GTK 3 a provider added to a style context styles that widget alone and not its children, so
  // the labels and images below get the same one. The raised priority lets its rules win over
  // sheets added at application level.
  get_style_context()->add_provider(colours_, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 2);
  auto* icon = Gtk::make_managed<Gtk::Image>();
  icon->set_from_icon_name(workspaceTabIconName(kind_), Gtk::ICON_SIZE_DIALOG);
  // A pixel size overrides the named icon size given before it.
  icon->set_pixel_size(kTileIconSize);
  auto* chevron = Gtk::make_managed<Gtk::Image>();
  chevron->set_from_icon_name("go-next-symbolic", Gtk::ICON_SIZE_BUTTON);
  for (auto* label : {&title_, &subtitle_}) {
    label->set_xalign(0);
    label->set_line_wrap(true);
    label->get_style_context()->add_provider(colours_, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 2);
  }
  title_.get_style_context()->add_class("lumenar-title-medium");
  title_.get_style_context()->add_class("lumenar-new-tab-tile-title");
  subtitle_.get_style_context()->add_class("lumenar-body-small");
  subtitle_.get_style_context()->add_class("lumenar-new-tab-tile-subtitle");
  // Keeps the picker's show_all from revealing an empty subtitle; setTexts alone decides whether
  // it is visible.
  subtitle_.set_no_show_all(true);
  icon->get_style_context()->add_provider(colours_, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 2);
  chevron->get_style_context()->add_provider(colours_, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 2);
  texts_.set_valign(Gtk::ALIGN_CENTER);
  texts_.pack_start(title_, Gtk::PACK_SHRINK);
  texts_.pack_start(subtitle_, Gtk::PACK_SHRINK);
  row_.pack_start(*icon, Gtk::PACK_SHRINK);
  row_.pack_start(texts_, Gtk::PACK_EXPAND_WIDGET);
  row_.pack_end(*chevron, Gtk::PACK_SHRINK);
  add(row_);
  setTexts(tile);
}

void NewTabKindPickerTile::setTexts(const NewTabPickerTile& tile) {
  title_.set_text(tile.title);
  subtitle_.set_text(tile.subtitle.value_or(""));
  // A tile without a subtitle hides the label, so neither an empty line nor the box's spacing of 4
  // pushes the title off centre.
  subtitle_.set_visible(tile.subtitle.has_value());
}

// Builds one sheet for the button, its labels and its images, each picking up the rules that match
// it. Role and brightness are the only inputs, so the text differs between calls only when the
// brightness does.
void NewTabKindPickerTile::applyColours(Brightness brightness) {
  const Color fill = newTabPaletteFill(role_, brightness);
  // The tracker's tile takes the tracker's own rule for text on its fills.
  const Color ink =
      role_ == NewTabPaletteRole::tracker ? trackerOnFillColor(fill) : newTabPaletteOnFill(role_, brightness);
  // Hovering keeps the fill but at 0.88 of its opacity, so what lies behind the tile shows through
  // a little. The subtitle uses the title's ink at 0.85.
  const std::string css = "button.lumenar-new-tab-tile { background-image: none; background-color: " +
                          cssColour(fill) + "; border: none; border-radius: 12px; padding: 16px; box-shadow: none; }" +
                          "button.lumenar-new-tab-tile:hover { background-color: " +
                          cssColour(Color(fill.argb()), 0.88) + "; }" + "label, image { color: " + cssColour(ink) +
                          "; } .lumenar-new-tab-tile-title { font-weight: 600; }" +
                          " .lumenar-new-tab-tile-subtitle { color: " + cssColour(ink, 0.85) + "; }";
  // Loading the same sheet again would only start another style update.
  if (css == appliedCss_) return;
  appliedCss_ = css;
  colours_->load_from_data(css);
}

NewTabKindPicker::NewTabKindPicker(lumenar::Container& container, int tabId)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      container_(container),
      tabId_(tabId),
      column_(Gtk::ORIENTATION_VERTICAL, 24),
      tiles_(Gtk::ORIENTATION_VERTICAL, 12) {
  set_name("new-tab-picker-" + std::to_string(tabId));
  heading_.get_style_context()->add_class("lumenar-headline-small");
  heading_.set_justify(Gtk::JUSTIFY_CENTER);
  heading_.set_line_wrap(true);
  const AppLocalizations l10n(container_.read(effectiveUiLocaleProvider));
  for (const NewTabPickerTile& tile : newTabPickerTiles(l10n)) {
    auto* button = Gtk::make_managed<NewTabKindPickerTile>(tile);
    // Copied out so that the click handler holds the kind by value and not a reference to a tile
    // of the list being walked.
    const WorkspaceTabKind kind = tile.kind;
    lifetime_.connect(button->signal_clicked(),
                      [this, kind] { container_.notifier(workspaceTabsProvider).resolvePending(tabId_, kind); });
    tiles_.pack_start(*button, Gtk::PACK_SHRINK);
    tileButtons_.push_back(button);
  }
  column_.set_halign(Gtk::ALIGN_CENTER);
  column_.set_valign(Gtk::ALIGN_CENTER);
  // GTK treats this as a minimum width; being centred, the column is not stretched to fill a wide
  // window.
  column_.set_size_request(kColumnMaxWidth, -1);
  column_.set_margin_start(24);
  column_.set_margin_end(24);
  column_.set_margin_top(24);
  column_.set_margin_bottom(24);
  column_.pack_start(heading_, Gtk::PACK_SHRINK);
  column_.pack_start(tiles_, Gtk::PACK_SHRINK);
  pack_start(*Gtk::make_managed<CategoricalWashBackground>(0.0, &column_), Gtk::PACK_EXPAND_WIDGET);
  // The heading has no text and the tile box no name until these two calls; the listeners below
  // then follow later changes.
  updateTexts();
  updateTourTarget();
  lifetime_.hold(container_.listen(effectiveUiLocaleProvider, [this](const AppLocale&) { updateTexts(); }));
  lifetime_.hold(container_.listen(workspaceTourProvider, [this](const WorkspaceTourState&) { updateTourTarget(); }));
  show_all();
}

void NewTabKindPicker::on_map() {
  Gtk::Box::on_map();
  // Shown, the picker offers its first tile to the keys, unless the focus
  // is on one already or in a layer over the workspace (the palette opened
  // meanwhile); after the frame, once the tiles can take it.
  lifetime_.afterFramePainted(*this, [this] {
    // The frame comes later than the map, so the picker may be hidden again by now. The second
    // check guards front(), which needs a tile.
    if (!get_mapped() || tileButtons_.empty()) return;
    auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
    Gtk::Widget* focus = window ? window->get_focus() : nullptr;
    if (focus && (focus == this || focus->is_ancestor(*this))) return;
    LayerStack* stack = LayerStack::find(*this);
    // Focus inside the stack but outside its base belongs to a layer and is left there. Focus
    // elsewhere under the base, or none at all, gives way to the first tile, as it does when no
    // stack is found.
    if (focus && stack && focus->is_ancestor(*stack) && !focus->is_ancestor(stack->base())) return;
    tileButtons_.front()->grab_focus();
  });
}

void NewTabKindPicker::updateTexts() {
  const AppLocalizations l10n(container_.read(effectiveUiLocaleProvider));
  heading_.set_text(newTabPickerHeading(l10n));
  const std::vector<NewTabPickerTile> tiles = newTabPickerTiles(l10n);
  // Texts are matched to buttons by position, so the list has to keep the order it had at
  // construction. The double bound covers lists of different length.
  for (std::size_t i = 0; i < tiles.size() && i < tileButtons_.size(); ++i) tileButtons_[i]->setTexts(tiles[i]);
}

// Gives the tile box the tour's target name while the tour's pending tab makes this picker the
// target, and its plain name otherwise, so the name does not stay behind when the tour moves on.
void NewTabKindPicker::updateTourTarget() {
  const bool carries = newTabPickerCarriesTourTarget(container_.read(workspaceTourProvider).pendingTabId, tabId_);
  tiles_.set_name(carries ? std::string(container_.read(workspaceTourTargetsProvider).newTabPicker)
                          : "new-tab-picker-tiles");
}

// The constructor sets no colours; the tiles get theirs here. The brightness is read after the
// base class has handled the update.
void NewTabKindPicker::on_style_updated() {
  Gtk::Box::on_style_updated();
  const Brightness brightness = themeColorSchemeOf(*this).brightness;
  for (NewTabKindPickerTile* tile : tileButtons_) tile->applyColours(brightness);
}

}  // namespace lumenar
