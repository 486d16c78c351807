#include "features/search/widgets/hit_snippet.h"

#include <algorithm>

#include "core/theme/model/theme_palette.h"

namespace lumenar {

namespace {

bool validFor(const SearchHighlightRange& range, std::size_t length) {
  return range.start >= 0 && range.start < range.end && static_cast<std::size_t>(range.end) <= length;
}

void addRun(std::vector<RichTextRun>& runs, std::u16string_view text, std::size_t from, std::size_t to,
            const RichTextStyle& style) {
  if (to > from) runs.push_back(RichTextRun{std::u16string(text.substr(from, to - from)), style, std::nullopt, 0.0});
}

}  // namespace

RichTextStyle keywordHighlightStyle(int termIndex, const ColorScheme& scheme, const RichTextStyle& base) {
  RichTextStyle style = base;
  if (termIndex == -1) {
    style.background = ThemeColor::fixedColor(keywordHighlightPhraseBackground(scheme));
    style.foreground = ThemeColor::fixedColor(keywordHighlightPhraseInk(scheme));
  } else {
    style.background = ThemeColor::fixedColor(keywordHighlightBackground(termIndex));
    style.foreground = ThemeColor::fixedColor(keywordHighlightInk(termIndex));
  }
  return style;
}

std::vector<RichTextRun> plainHighlightSpans(std::u16string_view text, std::span<const SearchHighlightRange> sorted,
                                             const ColorScheme& scheme, const RichTextStyle& base) {
  std::vector<RichTextRun> runs;
  std::size_t cursor = 0;
  for (const SearchHighlightRange& range : sorted) {
    const auto start = static_cast<std::size_t>(range.start);
    if (start < cursor) continue;
    addRun(runs, text, cursor, start, base);
    addRun(runs, text, start, static_cast<std::size_t>(range.end), keywordHighlightStyle(range.termIndex, scheme, base));
    cursor = static_cast<std::size_t>(range.end);
  }
  addRun(runs, text, cursor, text.size(), base);
  return runs;
}

std::optional<std::vector<RichTextRun>> spansForHighlights(std::u16string_view text,
                                                           std::span<const SearchHighlightRange> ranges,
                                                           const ColorScheme& scheme, const RichTextStyle& base) {
  if (text.empty()) return std::vector<RichTextRun>{RichTextRun{u"", base, std::nullopt, 0.0}};
  std::vector<SearchHighlightRange> valid;
  std::copy_if(ranges.begin(), ranges.end(), std::back_inserter(valid),
               [&](const SearchHighlightRange& range) { return validFor(range, text.size()); });
  if (valid.empty()) return std::nullopt;
  std::stable_sort(valid.begin(), valid.end(),
                   [](const SearchHighlightRange& a, const SearchHighlightRange& b) { return a.start < b.start; });
  return plainHighlightSpans(text, valid, scheme, base);
}

std::vector<RichTextRun> hitSnippetRuns(const SearchHit& hit, const ColorScheme& scheme, const RichTextStyle& base) {
  if (!hit.highlights.empty()) {
    if (auto runs = spansForHighlights(hit.text, hit.highlights, scheme, base)) return std::move(*runs);
  }
  return {RichTextRun{hit.text, base, std::nullopt, 0.0}};
}

}  // namespace lumenar
