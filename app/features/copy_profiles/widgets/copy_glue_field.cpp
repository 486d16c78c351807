/*
 * Lets the user pick or type a glue text and keeps the drop-down and the text field in step with
 * one CopyGlueState. A user's change updates the state and goes out through onChange; a text from
 * the owner comes in through setValue. Widgets are filled from the state by sync, which blocks
 * both change handlers so that showing a state is not reported as an edit.
 */
#include "features/copy_profiles/widgets/copy_glue_field.h"

#include <utility>

#include "core/base/utf16.h"
#include "core/theme/app_theme_css.h"
#include "core/widgets/kit_accessibility.h"

namespace lumenar {
namespace {

// Font size times line-height factor, as the small body style leaves them.
constexpr int kCaptionLineHeight = 16;

}  // namespace

CopyFieldLabel::CopyFieldLabel(const std::string& caption) : label_(caption) {
  label_.set_xalign(0);
  label_.set_yalign(1);
  label_.set_valign(Gtk::ALIGN_END);
  label_.set_line_wrap(true);
  // A line limit works only on a label that wraps and ellipsizes, so these calls belong together.
  label_.set_lines(2);
  label_.set_ellipsize(Pango::ELLIPSIZE_END);
  label_.get_style_context()->add_class(textStyleCssClass(TextStyleRole::bodySmall));
  set_size_request(-1, 2 * kCaptionLineHeight);
  pack_start(label_, Gtk::PACK_EXPAND_WIDGET);
}

CopyGlueField::CopyGlueField(const AppLocalizations& l10n, const std::string& label, std::u16string value,
                             std::function<void(std::u16string)> onChange)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 4),
      onChange_(std::move(onChange)),
      value_(std::move(value)),
      state_(initialGlueState(value_)),
      caption_(label) {
  for (CopyGluePreset preset : kCopyGluePresets) presets_.append(gluePresetLabel(l10n, preset));
  presets_.set_name("glue-presets");
  custom_.set_name("glue-custom");
  custom_.set_margin_top(4);
  pack_start(caption_, Gtk::PACK_SHRINK);
  pack_start(presets_, Gtk::PACK_SHRINK);
  pack_start(custom_, Gtk::PACK_SHRINK);
  nameAfter(presets_, caption_.label());
  nameAfter(custom_, caption_.label());
  // An ancestor's show_all would otherwise reveal this field while a preset is chosen; sync alone
  // decides whether it shows.
  custom_.set_no_show_all(true);
  presetChanged_ = presets_.signal_changed().connect([this] {
    const int row = presets_.get_active_row_number();
    // The drop-down gives -1 when no row is active, which must not index the presets.
    if (row < 0) return;
    CopyGlueChoice choice = chooseGluePreset(state_, kCopyGluePresets[row]);
    state_ = std::move(choice.state);
    sync();
    onChange_(std::move(choice.text));
  });
  customChanged_ = custom_.signal_changed().connect([this] {
    state_.customText = utf8ToUtf16(custom_.get_text().raw());
    onChange_(state_.customText);
  });
  lifetime_.hold(presetChanged_);
  lifetime_.hold(customChanged_);
  sync();
}

void CopyGlueField::setValue(std::u16string_view value) {
  if (value == value_) return;
  value_ = std::u16string(value);
  state_ = glueStateForValue(std::move(state_), value);
  sync();
}

void CopyGlueField::setEnabled(bool enabled) {
  presets_.set_sensitive(enabled);
  custom_.set_sensitive(enabled);
}

void CopyGlueField::sync() {
  presetChanged_.block();
  customChanged_.block();
  // The enum value serves as the row number, so the enumerators must keep the order of
  // kCopyGluePresets, in which the rows were appended.
  presets_.set_active(static_cast<int>(state_.preset));
  const std::string custom = utf16ToUtf8(state_.customText);
  // Writing only a differing text leaves the cursor alone when the owner hands back what was just
  // typed.
  if (custom_.get_text().raw() != custom) custom_.set_text(custom);
  custom_.set_visible(state_.customMode);
  customChanged_.unblock();
  presetChanged_.unblock();
}

}  // namespace lumenar
