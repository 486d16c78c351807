/*
 * Builds one label's Pango markup from a search frame: the model's prefix first, then the query's
 * terms, each in a coloured span. Colours are read from the widget's theme during showFrame and
 * written as fixed hex values, so a theme change shows only after another call.
 */
#include "features/search/widgets/search_summary_line.h"

#include <glibmm/markup.h>

#include <cstdio>

#include "core/base/utf16.h"
#include "core/theme/app_theme_css.h"
#include "core/theme/model/theme_palette.h"
#include "core/widgets/theme_color_scheme.h"
#include "features/search/models/search_summary_text.h"

namespace lumenar {

namespace {

std::string hexOf(Color color) {
  // Seven characters such as "#f7f4ee" plus the closing zero fill the eight bytes exactly.
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", color.red(), color.green(), color.blue());
  return text;
}

std::string termMarkup(const SearchSummaryTerm& term, const ColorScheme& scheme) {
  // A negative index marks a phrase, coloured from the scheme; other terms take their colours by
  // index alone.
  const bool phrase = term.paletteIndex < 0;
  const Color background = phrase ? keywordHighlightPhraseBackground(scheme) : keywordHighlightBackground(term.paletteIndex);
  const Color ink = phrase ? keywordHighlightPhraseInk(scheme) : keywordHighlightInk(term.paletteIndex);
  return "<span background=\"" + hexOf(background) + "\" foreground=\"" + hexOf(ink) + "\">" +
         Glib::Markup::escape_text(utf16ToUtf8(term.text)) + "</span>";
}

// The line is one line, cut with an ellipsis: terms past this many
// characters would be cut on any screen, and are not laid out at all.
constexpr std::size_t kShownTermCharacters = 2'000;

}  // namespace

SearchSummaryLine::SearchSummaryLine() {
  set_name("search-summary-line");
  set_xalign(0);
  set_ellipsize(Pango::ELLIPSIZE_END);
  set_selectable(false);
  get_style_context()->add_class(textStyleCssClass(TextStyleRole::labelLarge));
}

void SearchSummaryLine::showFrame(const AppLocalizations& l10n, const SearchHistoryFrame& frame, BookListView books) {
  const SearchSummaryLineModel line = searchSummaryLine(l10n, frame, books);
  const ColorScheme scheme = themeColorSchemeOf(*this);
  std::string markup = Glib::Markup::escape_text(line.prefix);
  std::size_t shown = 0;
  for (const SearchSummaryTerm& term : line.terms) {
    // Tested before adding, so the term that crosses the limit is still shown whole: lengths 1500
    // and 800 bring the count to 1501, then 2302, and a third term is left out.
    if (shown > kShownTermCharacters) break;
    markup += " " + termMarkup(term, scheme);
    shown += term.text.size() + 1;
  }
  set_markup(markup);
}

}  // namespace lumenar
