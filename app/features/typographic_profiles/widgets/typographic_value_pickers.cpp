/*
 * Builds the dropdowns for quotes, dashes, spaces and counts, and the two form sections that edit
 * a profile with them. Data runs in a circle: update() stores the profile and sets the dropdowns,
 * a menu choice makes a changed copy of that stored profile, and onChange hands the copy to the
 * owner. A choice alone changes neither the field nor the stored profile, so the owner has to call
 * update() with the new profile; until then, a further choice starts from the old one.
 */
#include "features/typographic_profiles/widgets/typographic_value_pickers.h"

#include <utility>

#include "core/widgets/desktop_popup_menu.h"
#include "core/theme/app_theme_css.h"
#include "core/widgets/kit_accessibility.h"

namespace lumenar {
namespace {

// Levels count from 1 and levels_ is indexed by level - 1, so levels_ needs room for this many.
// Raising it also means extending the per-level setters, which treat any level above 2 as level 3.
constexpr int kLevelCount = 3;

// The label is managed, so the container it is put into owns it and callers must not delete it.
Gtk::Label* heading(const std::string& text) {
  auto* label = Gtk::make_managed<Gtk::Label>(text);
  label->set_xalign(0);
  label->get_style_context()->add_class(textStyleCssClass(TextStyleRole::labelLarge));
  return label;
}

}  // namespace

// `items` is called each time the menu opens and `closed` each time a value is set, both with the
// current value. `closed` must be ready to take 0 during construction.
TypographicValueDropdown::TypographicValueDropdown(const std::string& caption, Items items, Closed closed,
                                                   std::function<void(std::int64_t)> onChange)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 2),
      items_(std::move(items)),
      closed_(std::move(closed)),
      onChange_(std::move(onChange)),
      content_(Gtk::ORIENTATION_HORIZONTAL, 4) {
  // Without a caption the button gets no name here, so the creator has to name it through field(),
  // as the space grid does.
  if (!caption.empty()) {
    caption_.set_text(caption);
    caption_.set_xalign(0);
    caption_.set_ellipsize(Pango::ELLIPSIZE_END);
    caption_.get_style_context()->add_class("dim-label");
    pack_start(caption_, Gtk::PACK_SHRINK);
    nameAfter(button_, caption_);
  }
  text_.set_xalign(0);
  text_.set_ellipsize(Pango::ELLIPSIZE_END);
  text_.set_single_line_mode(true);
  arrow_.set_from_icon_name("pan-down-symbolic", Gtk::ICON_SIZE_BUTTON);
  content_.pack_start(text_, Gtk::PACK_EXPAND_WIDGET);
  content_.pack_end(arrow_, Gtk::PACK_SHRINK);
  button_.add(content_);
  pack_start(button_, Gtk::PACK_SHRINK);
  lifetime_.connect(button_.signal_clicked(), [this] { openMenu(); });
  // Gives the field a text before the first update. It needs closed_ in place, which the
  // initializer list has seen to.
  setValue(0);
}

// Does not call onChange_, so a section's update() can set its dropdowns without reporting a
// change back to its owner.
void TypographicValueDropdown::setValue(std::int64_t value) {
  value_ = value;
  text_.set_text(closed_(value));
  // The value goes into the description because the accessible name is taken up by the caption or
  // by the section's own wording.
  setAccessibleDescription(button_, text_.get_text());
}

void TypographicValueDropdown::openMenu() {
  auto position = DesktopPopupMenu::positionBelow(button_, DesktopMenuAlign::start);
  // Without a position for the menu the click does nothing, and the value stays as it was.
  if (!position) return;
  std::vector<DesktopMenuEntry<std::int64_t>> entries;
  // Built at each opening from the value held now, so the quote, dash and space menus also list a
  // stored code point that none of their types has.
  for (const TypographicValueItem& item : items_(value_)) {
    entries.push_back(DesktopPopupMenu::checkedItem(item.value == value_, item.label, item.value));
  }
  // The menu is at least as wide as the button, with a floor of 112: a button of 80 gets 112, one
  // of 200 gets 200.
  DesktopPopupMenu::show<std::int64_t>(
      button_, std::move(entries), *position,
      lifetime_.guarded([this](std::optional<std::int64_t> chosen) {
        // No choice means no report. A choice is passed on without touching value_, so the field
        // shows the new text once setValue is called with it.
        if (chosen) onChange_(*chosen);
      }),
      {.minWidth = std::max(button_.get_allocated_width(), 112)});
}

TypographicValueDropdown* makeQuoteDropdown(const AppLocalizations& l10n, const std::string& caption,
                                            std::function<void(std::int64_t)> onChange) {
  // Both lambdas hold their own copy of l10n, since they run long after the caller's reference may
  // have ended. The texts therefore stay in the language the dropdown was made with.
  return Gtk::make_managed<TypographicValueDropdown>(
      caption, [l10n](std::int64_t current) { return quoteMenuItems(l10n, current); },
      [l10n](std::int64_t current) { return compactCodePointLabel(l10n, current); }, std::move(onChange));
}

TypographicValueDropdown* makeDashDropdown(const AppLocalizations& l10n, const std::string& caption,
                                           std::function<void(std::int64_t)> onChange) {
  return Gtk::make_managed<TypographicValueDropdown>(
      caption, [l10n](std::int64_t current) { return dashMenuItems(l10n, current); },
      [l10n](std::int64_t current) { return compactCodePointLabel(l10n, current); }, std::move(onChange));
}

TypographicValueDropdown* makeSpaceKindDropdown(const AppLocalizations& l10n, const std::string& caption,
                                                std::function<void(std::int64_t)> onChange) {
  // The closed field shows the kind's name instead of the character, as one space could not be
  // told from another.
  return Gtk::make_managed<TypographicValueDropdown>(
      caption, [l10n](std::int64_t current) { return spaceMenuItems(l10n, current); },
      [l10n](std::int64_t current) { return spaceLabel(l10n, current); }, std::move(onChange));
}

// The dropdown works in 64-bit values while counts are int; the casts lose nothing, because
// countCell widens an int and the menu offers just 1 and 2.
TypographicValueDropdown* makeAfterCountDropdown(std::function<void(int)> onChange) {
  return Gtk::make_managed<TypographicValueDropdown>(
      "",
      [](std::int64_t) {
        // The list is fixed and ignores the current value, unlike the code point menus, which add
        // an unknown one.
        return std::vector<TypographicValueItem>{{1, "1"}, {2, "2"}};
      },
      [](std::int64_t current) { return std::to_string(shownAfterCount(static_cast<int>(current))); },
      [onChange = std::move(onChange)](std::int64_t chosen) { onChange(static_cast<int>(chosen)); });
}

QuoteLevelsSection::QuoteLevelsSection(const AppLocalizations& l10n, std::function<void(TypographicProfile)> onChange)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), onChange_(std::move(onChange)) {
  set_name("quote-levels");
  for (int level = 1; level <= kLevelCount; ++level) {
    const std::string title = l10n.typographicQuoteLevel(std::to_string(level));
    pack_start(*heading(title), Gtk::PACK_SHRINK);
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    row->set_homogeneous(true);
    row->set_margin_top(4);
    row->set_margin_bottom(8);
    Level& controls = levels_[static_cast<std::size_t>(level - 1)];
    // The lambda captures the level but reads profile_ when a choice is made, so it changes the
    // profile of the latest update() and not the one present at construction.
    controls.open = makeQuoteDropdown(l10n, l10n.typographicOpening(),
                                      [this, level](std::int64_t cp) { onChange_(setOpenForLevel(profile_, level, cp)); });
    controls.space = makeSpaceKindDropdown(
        l10n, l10n.typographicInnerSpace(),
        [this, level](std::int64_t cp) { onChange_(setSpaceForLevel(profile_, level, cp)); });
    controls.close = makeQuoteDropdown(
        l10n, l10n.typographicClosing(),
        [this, level](std::int64_t cp) { onChange_(setCloseForLevel(profile_, level, cp)); });
    const std::string prefix = "quote-level" + std::to_string(level);
    controls.open->set_name(prefix + "-open");
    controls.space->set_name(prefix + "-space");
    controls.close->set_name(prefix + "-close");
    // Named by their level and their caption: "Quote level 2 Opening"; the
    // three levels' captions alone would read the same.
    setAccessibleName(controls.open->field(), title + " " + l10n.typographicOpening());
    setAccessibleName(controls.space->field(), title + " " + l10n.typographicInnerSpace());
    setAccessibleName(controls.close->field(), title + " " + l10n.typographicClosing());
    row->pack_start(*controls.open);
    row->pack_start(*controls.space);
    row->pack_start(*controls.close);
    pack_start(*row, Gtk::PACK_SHRINK);
  }
}

void QuoteLevelsSection::update(const TypographicProfile& profile) {
  // Stored as well as shown, because the next choice in any of the dropdowns copies this profile
  // and replaces one field.
  profile_ = profile;
  for (int level = 1; level <= kLevelCount; ++level) {
    const QuoteLevelValues values = quoteLevelValues(profile, level);
    Level& controls = levels_[static_cast<std::size_t>(level - 1)];
    controls.open->setValue(values.open);
    controls.space->setValue(values.space);
    controls.close->setValue(values.close);
  }
}

SpaceProcessingGrid::SpaceProcessingGrid(const AppLocalizations& l10n,
                                         std::function<void(TypographicProfile)> onChange)
    : onChange_(std::move(onChange)) {
  set_name("space-grid");
  set_column_spacing(8);
  // Columns of 2 : 2 : 1.2.
  set_column_homogeneous(false);
  auto* before = heading(l10n.typographicSpaceBefore());
  auto* after = heading(l10n.typographicSpacesAfter());
  // addRow puts these texts into the accessible names, so they must be set before the first row is
  // added.
  before_ = l10n.typographicSpaceBefore();
  after_ = l10n.typographicSpacesAfter();
  before->set_margin_bottom(4);
  after->set_margin_bottom(4);
  // Column 0 holds the marks and has no heading, so its cell in row 0 stays empty.
  attach(*before, 1, 0);
  attach(*after, 2, 0);
  using P = TypographicProfile;
  addRow(1, "\u2026", spaceCell(l10n, &P::spaceBeforeEllipsis), countCell(&P::spaceNumberAfterPeriodEllipsis));
  addRow(2, "! ?", spaceCell(l10n, &P::spaceBeforeExclamationQuestion),
         countCell(&P::spaceNumberAfterExclamationQuestion));
  addRow(3, ":", spaceCell(l10n, &P::spaceBeforeColon), countCell(&P::spaceNumberAfterColon));
  // An empty Cell has no dropdown, and addRow then leaves column 2 of this row blank.
  addRow(4, ";", spaceCell(l10n, &P::spaceBeforeSemiColon), Cell{});
  // Here the cell after the mark picks a kind of space, where the rows above with such a cell pick
  // a count.
  addRow(5, "\u2014", spaceCell(l10n, &P::spaceBeforeEmDash), spaceCell(l10n, &P::spaceAfterEmDash));
}

// The member pointer ties the cell to one field for both directions: the dropdown's callback
// writes through it and `read` fetches through it. A new row thus needs no code in update().
SpaceProcessingGrid::Cell SpaceProcessingGrid::spaceCell(const AppLocalizations& l10n,
                                                         std::int64_t TypographicProfile::*field) {
  Cell cell;
  cell.dropdown = makeSpaceKindDropdown(l10n, "", [this, field](std::int64_t cp) {
    // The change is made on a copy; profile_ itself is replaced in update() alone.
    TypographicProfile next = profile_;
    next.*field = cp;
    onChange_(next);
  });
  cell.read = [field](const TypographicProfile& p) { return p.*field; };
  return cell;
}

SpaceProcessingGrid::Cell SpaceProcessingGrid::countCell(int TypographicProfile::*field) {
  Cell cell;
  cell.dropdown = makeAfterCountDropdown([this, field](int count) {
    TypographicProfile next = profile_;
    next.*field = count;
    onChange_(next);
  });
  // Widened because setValue takes 64 bits, which lets update() treat count cells and space cells
  // alike.
  cell.read = [field](const TypographicProfile& p) { return static_cast<std::int64_t>(p.*field); };
  return cell;
}

void SpaceProcessingGrid::addRow(int row, const std::string& mark, Cell before, Cell after) {
  auto* label = Gtk::make_managed<Gtk::Label>(mark);
  label->set_xalign(0);
  // The mark's column takes the spare width, with 160 as its minimum, while the dropdown columns
  // start from the widths requested below.
  label->set_hexpand(true);
  label->set_size_request(160, -1);
  attach(*label, 0, row);
  const std::string prefix = "space-row" + std::to_string(row);
  before.dropdown->set_name(prefix + "-before");
  // Named by its column and its row: "Space before …".
  setAccessibleName(before.dropdown->field(), before_ + " " + mark);
  before.dropdown->set_size_request(200, -1);
  before.dropdown->set_margin_top(4);
  before.dropdown->set_margin_bottom(4);
  attach(*before.dropdown, 1, row);
  // Moved last, as the lines above still use `before`. cells_ keeps the cell for update(); the
  // grid owns the managed widget.
  cells_.push_back(std::move(before));
  if (after.dropdown) {
    after.dropdown->set_name(prefix + "-after");
    setAccessibleName(after.dropdown->field(), after_ + " " + mark);
    after.dropdown->set_size_request(120, -1);
    after.dropdown->set_margin_top(4);
    after.dropdown->set_margin_bottom(4);
    attach(*after.dropdown, 2, row);
    cells_.push_back(std::move(after));
  }
}

void SpaceProcessingGrid::update(const TypographicProfile& profile) {
  profile_ = profile;
  // Each cell reads its own field, so the order of cells_ does not matter here.
  for (Cell& cell : cells_) cell.dropdown->setValue(cell.read(profile));
}

}  // namespace lumenar
