/*
 * Turns parsed Markdown blocks into Pango labels and routes link clicks back to the owner.
 * setDocument rebuilds the whole view: each block's runs become markup, and their links are
 * appended to links_, which all labels share. A clicked label reports a number, which is checked
 * against links_ before the matching link goes to onLink_.
 */
#include "features/reader/widgets/edition_markdown_view.h"

#include <glibmm/markup.h>
#include <gtkmm/label.h>
#include <gtkmm/separator.h>

#include <glibmm/main.h>

#include <charconv>
#include <optional>
#include <string_view>

#include "core/theme/app_theme_css.h"
#include "core/widgets/managed_widget.h"

namespace lumenar {

namespace {

// Escapes first, so that only the tags added here count as markup. The link is numbered with the
// size of the list before it is appended, which makes the number its index: the third link gets 2.
std::string runMarkup(const MarkdownRun& run, std::vector<EditionLink>& links) {
  std::string text = Glib::Markup::escape_text(run.text);
  if (run.code) text = "<tt>" + text + "</tt>";
  if (run.emphasis) text = "<i>" + text + "</i>";
  if (run.strong) text = "<b>" + text + "</b>";
  if (run.link) {
    text = "<a href=\"" + std::to_string(links.size()) + "\">" + text + "</a>";
    links.push_back(*run.link);
  }
  return text;
}

TextStyleRole headingRole(int level) {
  if (level <= 1) return TextStyleRole::titleLarge;
  if (level == 2) return TextStyleRole::titleMedium;
  return TextStyleRole::titleSmall;
}

// Accepts a number only if it fills the whole string: "12" gives 12, while "12x" and an empty
// string give nothing.
std::optional<std::size_t> linkIndex(std::string_view uri) {
  std::size_t index = 0;
  const auto [end, error] = std::from_chars(uri.data(), uri.data() + uri.size(), index);
  if (error != std::errc() || end != uri.data() + uri.size()) return std::nullopt;
  return index;
}

}  // namespace

std::string editionMarkdownMarkup(const MarkdownBlock& block, std::vector<EditionLink>& links) {
  std::string markup;
  if (!block.listMarker.empty()) markup += Glib::Markup::escape_text(block.listMarker) + " ";
  for (const MarkdownRun& run : block.runs) markup += runMarkup(run, links);
  if (block.kind == MarkdownBlockKind::codeBlock) markup = "<tt>" + markup + "</tt>";
  return markup;
}

EditionMarkdownView::EditionMarkdownView(std::function<void(const EditionLink&)> onLink)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8), onLink_(std::move(onLink)) {}

void EditionMarkdownView::setDocument(const MarkdownDocument& document) {
  for (Gtk::Widget* child : get_children()) destroyManagedWidget(*child);
  // Cleared together with the labels, because the numbers in the new ones start from 0 again.
  links_.clear();
  for (const MarkdownBlock& block : document.blocks) {
    if (block.kind == MarkdownBlockKind::thematicBreak) {
      pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);
      continue;
    }
    auto* label = Gtk::make_managed<Gtk::Label>();
    label->set_markup(editionMarkdownMarkup(block, links_));
    label->set_xalign(0);
    label->set_line_wrap(true);
    label->set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
    label->set_max_width_chars(1);
    label->set_selectable(false);
    // Each level of quote or list indents by 16 pixels: a list two deep inside one quote starts at
    // 48.
    label->set_margin_start(16 * (block.quoteDepth + block.listDepth));
    label->get_style_context()->add_class(textStyleCssClass(
        block.kind == MarkdownBlockKind::heading ? headingRole(block.headingLevel) : TextStyleRole::bodyMedium));
    if (block.quoteDepth > 0) label->get_style_context()->add_class("dim-label");
    // The label's own handler would open the href; only our own links act.
    label->signal_activate_link().connect(
        [this](const Glib::ustring& uri) {
          const std::optional<std::size_t> index = linkIndex(uri.raw());
          if (index && *index < links_.size() && onLink_) {
            const EditionLink link = links_[*index];
            // Works on copies and after the signal has ended, since the receiver may call
            // setDocument and so destroy this label and empty links_.
            Glib::signal_idle().connect_once([onLink = onLink_, link] { onLink(link); });
          }
          return true;
        },
        false);
    pack_start(*label, Gtk::PACK_SHRINK);
  }
  show_all_children();
}

}  // namespace lumenar
