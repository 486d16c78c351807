/*
 * Shows the chosen edition in a drop-down field, opens the menu to change it and sees to it that a
 * pending usage notice appears while the field is on screen. New editions, mapping, unmapping and
 * a pick in the menu each lead to prompts_, which answers with a step; perform then carries the
 * step out on the dialog and reports back when the dialog closes. The checks for new editions and
 * mapping wait for a painted frame, and the one for unmapping runs directly.
 */
#include "features/reader/widgets/edition_selector.h"

#include <gtkmm/stack.h>

#include <algorithm>

#include "core/theme/app_theme_css.h"
#include "core/widgets/desktop_popup_menu.h"
#include "features/reader/providers/bible_usage_notice_provider.h"
#include "features/reader/widgets/edition_info_dialog.h"
#include "features/settings/providers/ui_locale_provider.h"
#include "l10n/app_localizations.h"

namespace lumenar {

BibleEditionSelector::BibleEditionSelector(lumenar::Container& container, std::function<void(const std::string&)> onSelected,
                                           std::function<void()> onManage, int width)
    : ReaderDropDownField("edition-selector",
                          AppLocalizations(container.read(effectiveUiLocaleProvider)).readerBibleLabel()),
      container_(container),
      onSelected_(std::move(onSelected)),
      onManage_(std::move(onManage)),
      width_(width) {
  row_.set_spacing(4);
  row_.set_margin_start(12);
  row_.set_margin_end(8);
  label_.set_name("edition-selector-label");
  label_.set_xalign(0);
  label_.set_ellipsize(Pango::ELLIPSIZE_END);
  label_.get_style_context()->add_class(textStyleCssClass(TextStyleRole::labelLarge));
  arrow_.set_from_icon_name("pan-down-symbolic", Gtk::ICON_SIZE_BUTTON);
  arrow_.set_pixel_size(20);
  row_.pack_start(label_, Gtk::PACK_EXPAND_WIDGET);
  row_.pack_start(arrow_, Gtk::PACK_SHRINK);
  add(row_);
  row_.show_all();
  // A tab's body stays in the tree while another tab is active: coming back
  // on screen starts a new visible period, going off screen ends it.
  lifetime_.connect(signal_map(), [this] { scheduleShownCheck(false); });
  lifetime_.connect(signal_unmap(), [this] { shownCheck(false); });
}

void BibleEditionSelector::setEditions(BibleCatalog catalog, std::vector<std::string> editionIds,
                                       std::optional<std::string> selectedAbbr) {
  catalog_ = std::move(catalog);
  editionIds_ = std::move(editionIds);
  selectedAbbr_ = std::move(selectedAbbr);
  label_.set_text(editionIds_.empty() ? std::string() : editionSelectorLabel(catalog_, effectiveAbbr()));
  // Only the first call counts as the initial check; every later one passes false.
  scheduleShownCheck(!initialChecked_);
  initialChecked_ = true;
}

std::string BibleEditionSelector::effectiveAbbr() const {
  if (editionIds_.empty()) return {};
  return editionSelectorEffectiveAbbr(editionIds_, selectedAbbr_);
}

// Null when the catalogue has no such edition. The pointer is used at once and not kept, as
// setEditions may replace catalog_; perform copies the edition for its callback.
const BibleMeta* BibleEditionSelector::metaOf(const std::string& abbr) const {
  const OrmaxBible* bible = catalog_.byAbbr(abbr);
  return bible != nullptr ? &bible->meta() : nullptr;
}

void BibleEditionSelector::get_preferred_width_vfunc(int& minimum, int& natural) const {
  ReaderDropDownField::get_preferred_width_vfunc(minimum, natural);
  // The field asks for width_ but may shrink to half of it, or further if its content allows: with
  // 240, a content minimum of 180 becomes 120 and one of 90 stays 90.
  minimum = std::min(minimum, width_ / 2);
  natural = width_;
}

void BibleEditionSelector::showEditionMenu() {
  if (editionIds_.empty()) return;
  const std::optional<Edges> position = DesktopPopupMenu::positionBelow(*this, DesktopMenuAlign::start);
  if (!position) return;
  const AppLocalizations l10n(container_.read(effectiveUiLocaleProvider));
  std::vector<DesktopMenuEntry<std::string>> entries;
  for (const EditionMenuEntry& entry : editionSelectorMenu(catalog_, editionIds_, selectedAbbr_, l10n.readerManageBibles())) {
    switch (entry.kind) {
      case EditionMenuEntry::Kind::edition:
        entries.push_back(DesktopPopupMenu::checkedItem(entry.checked, entry.label, entry.value));
        break;
      case EditionMenuEntry::Kind::divider:
        entries.push_back(DesktopPopupMenu::divider<std::string>());
        break;
      case EditionMenuEntry::Kind::manage:
        entries.push_back(DesktopPopupMenu::item(entry.label, entry.value, {.icon = "folder-open-symbolic"}));
        break;
    }
  }
  DesktopPopupMenu::show<std::string>(
      *this, std::move(entries), *position, lifetime_.guarded([this](std::optional<std::string> result) {
        const EditionMenuChoice choice = editionMenuChoice(result);
        if (choice.kind == EditionMenuChoice::Kind::manage) {
          if (onManage_) onManage_();
        } else if (choice.kind == EditionMenuChoice::Kind::select) {
          // The owner's callback may destroy this selector, so the guard is taken before it and
          // tested before any member is touched again. The edition is looked up afterwards by the
          // picked abbreviation, since selectedAbbr_ changes only through setEditions.
          const auto alive = lifetime_.guard();
          if (onSelected_) onSelected_(choice.abbr);
          if (!alive.alive()) return;
          perform(prompts_.picked(metaOf(choice.abbr), container_.read(bibleUsageNoticeProvider)), choice.abbr);
        }
      }),
      {.minWidth = width_});
}

void BibleEditionSelector::scheduleShownCheck(bool initial) {
  lifetime_.afterFramePainted(*this, [this, initial] { shownCheck(initial); });
}

// Climbs to the top of the tree with child trailing one step behind parent, so that at a stack
// child is the page holding this field and can be compared with the visible one. Mapping is tested
// last.
bool BibleEditionSelector::isShown() {
  if (!get_visible()) return false;
  Gtk::Widget* child = this;
  for (Gtk::Widget* parent = child->get_parent(); parent != nullptr; child = parent, parent = parent->get_parent()) {
    if (!parent->get_visible()) return false;
    // An inactive tab's body stays in its stack, off stage.
    if (auto* stack = dynamic_cast<Gtk::Stack*>(parent); stack && stack->get_visible_child() != child) return false;
  }
  return get_mapped();
}

void BibleEditionSelector::shownCheck(bool initial) {
  if (editionIds_.empty()) return;
  const std::string abbr = effectiveAbbr();
  perform(prompts_.shownCheck(initial, isShown(), metaOf(abbr), container_.read(bibleUsageNoticeProvider)), abbr);
}

void BibleEditionSelector::perform(const EditionSelectorPrompts::Step& step, const std::string& abbr) {
  // Dismissal comes before opening, so the dialog of another edition is gone before the new one is
  // shown.
  if (step.dismissUnless) BibleEditionInfoDialog::dismissUnless(*step.dismissUnless);
  if (!step.openDialogFor) return;
  const BibleMeta* meta = metaOf(abbr);
  if (meta == nullptr) {
    // The step asked for a dialog but the edition can't be found, so prompts_ is told that it
    // closed, with nothing pending, although none was opened.
    prompts_.dialogClosed(*step.openDialogFor, false);
    return;
  }
  BibleEditionInfoDialog::show(*this, container_, *meta,
                               lifetime_.guarded([this, meta = *meta] {
                                 prompts_.dialogClosed(meta.editionKey(),
                                                       usageNoticePending(meta, container_.read(bibleUsageNoticeProvider)));
                               }));
}

}  // namespace lumenar
