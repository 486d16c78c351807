#include "core/search/engine/matcher.h"

#include <algorithm>
#include <bit>
#include <optional>

#include "core/search/engine/highlight.h"
#include "core/search/engine/normalize.h"
#include "core/search/engine/query.h"
#include "core/search/engine/text_tables.h"

namespace lumenar {

namespace {

std::vector<std::uint32_t> intersectSorted(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
  std::vector<std::uint32_t> out;
  out.reserve(std::min(a.size(), b.size()));
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    if (a[i] == b[j]) {
      out.push_back(a[i]);
      ++i;
      ++j;
    } else if (a[i] < b[j]) {
      ++i;
    } else {
      ++j;
    }
  }
  return out;
}

std::vector<std::uint32_t> intersectAll(std::vector<std::vector<std::uint32_t>> lists) {
  if (lists.empty()) return {};
  std::stable_sort(lists.begin(), lists.end(), [](const auto& a, const auto& b) { return a.size() < b.size(); });
  std::vector<std::uint32_t> result = std::move(lists.front());
  for (std::size_t i = 1; i < lists.size() && !result.empty(); ++i) result = intersectSorted(result, lists[i]);
  return result;
}

// A query term prepared for matching. A query word that folding splits in
// several words ("dit-il" gives "dit il") spans as many consecutive tokens:
// each part is looked up on its own, and the run of tokens is compared whole.
struct TermMatcher {
  const ParsedTerm* term = nullptr;
  // The term's place in the query, which picks its highlight colour.
  int index = 0;
  std::u16string_view compare;
  std::vector<std::u16string_view> parts;
  std::vector<SearchAffix> partAffixes;
  // The dictionary words each part matches, found once per search.
  std::vector<std::vector<std::uint32_t>> partWords;
  // When the compared text is the recall form, a token whose view is its
  // folded word matches exactly when that word is one of partWords[0]: a bit
  // per dictionary word answers without looking at any text.
  bool compareIsRecall = false;
  std::vector<std::uint64_t> wordBits;
  // The marks typed against the term's first and last letters, which must
  // touch the matched word in the verse; empty when none were typed.
  std::u16string_view before;
  std::u16string_view after;
  bool touches = false;

  std::size_t span() const { return parts.size(); }
  bool compound() const { return parts.size() > 1; }
  bool hasWord(std::uint32_t word) const { return (wordBits[word / 64] >> (word % 64)) & 1u; }
};

// Whether two terms match the same words in the same way.
bool sameMatch(const TermMatcher& a, const TermMatcher& b) {
  return a.term->recall == b.term->recall && a.compare == b.compare && a.term->affix == b.term->affix &&
         a.before == b.before && a.after == b.after;
}

TermMatcher prepareTerm(const ParsedTerm& term, const TermMarks* marks, const TextSearchOptions& options,
                        const EditionIndex& index) {
  TermMatcher m;
  m.term = &term;
  m.compare = termCompareText(term, options);
  if (marks != nullptr) {
    m.before = marks->before;
    m.after = marks->after;
    m.touches = !m.before.empty() || !m.after.empty();
  }
  std::u16string_view rest = term.recall;
  while (!rest.empty()) {
    const std::size_t space = rest.find(u' ');
    m.parts.push_back(rest.substr(0, space));
    if (space == std::u16string_view::npos) break;
    rest.remove_prefix(space + 1);
  }
  if (m.parts.size() == 1) {
    m.partAffixes.push_back(term.affix);
  } else {
    // Only the outer ends of the run are open: the first word may end the
    // term's text and the last may begin it; the words between are whole.
    const bool openStart = term.affix == SearchAffix::suffix || term.affix == SearchAffix::infix;
    const bool openEnd = term.affix == SearchAffix::prefix || term.affix == SearchAffix::infix;
    for (std::size_t i = 0; i < m.parts.size(); ++i) {
      SearchAffix a = SearchAffix::full;
      if (i == 0 && openStart) a = SearchAffix::suffix;
      if (i + 1 == m.parts.size() && openEnd) a = SearchAffix::prefix;
      m.partAffixes.push_back(a);
    }
  }
  for (std::size_t p = 0; p < m.parts.size(); ++p) {
    m.partWords.push_back(index.matchingWordIndexes(m.parts[p], m.partAffixes[p]));
  }
  if (!m.compound() && m.compare == term.recall) {
    m.compareIsRecall = true;
    m.wordBits.assign((index.sortedWords().size() + 63) / 64, 0);
    for (const std::uint32_t w : m.partWords[0]) m.wordBits[w / 64] |= std::uint64_t{1} << (w % 64);
  }
  return m;
}

class IndexSearch {
 public:
  IndexSearch(const EditionIndex& index, const ParsedQuery& query, const TextSearchOptions& options)
      : index_(index),
        words_(index.lexicon().sortedWords),
        query_(query),
        options_(options),
        tables_(SearchTextTables::get()),
        mode_((options.ignoreAccents ? kFoldAccents : 0u) | (options.ignoreCase ? kFoldCase : 0u)) {
    // A parser only gives marks with one entry per term; anything else is
    // read as none.
    if (!query.marks.empty() && query.marks.size() == query.terms.size()) marks_ = &query.marks;
    if (marks_ != nullptr) {
      gapsTyped_ = std::any_of(marks_->begin(), marks_->end(), [](const TermMarks& m) { return !m.gap.empty(); });
    }
    for (std::size_t i = 0; i < query.terms.size(); ++i) {
      TermMatcher term = prepareTerm(query.terms[i], marks_ ? &(*marks_)[i] : nullptr, options, index);
      term.index = static_cast<int>(i);
      // In any order, a term written twice asks nothing more than once, and
      // the first one takes the words it matches: a pasted page of "the"
      // costs what one "the" does.
      if (query.combine == SearchCombine::anyOrder &&
          std::any_of(terms_.begin(), terms_.end(), [&](const TermMatcher& kept) { return sameMatch(kept, term); })) {
        continue;
      }
      terms_.push_back(std::move(term));
    }
    for (const TermMatcher& t : terms_) anyCompound_ = anyCompound_ || t.compound();
    needsLinear_ = anyCompound_ || query.combine != SearchCombine::anyOrder;
  }

  IndexHitList run() {
    IndexHitList hits;
    if (terms_.empty()) return hits;
    std::vector<std::size_t> broad;
    const std::vector<std::uint32_t> candidates = resolveCandidates(broad);
    if (candidates.empty()) return hits;
    hits.verseIds.reserve(candidates.size());
    hits.rangeStarts.reserve(candidates.size() + 1);
    hits.ranges.reserve(candidates.size());
    // Recall forms decide alone only for single words under options that fold
    // everything; a term that spans several words is always checked as a run.
    const bool skipVerify = options_.fullyFolded() && options_.combine == SearchCombine::anyOrder &&
                            query_.combine == SearchCombine::anyOrder && !anyCompound_;
    for (const std::uint32_t id : candidates) {
      load(id);
      bool keep = true;
      for (const std::size_t b : broad) {
        if (!matchesAnywhere(terms_[b])) {
          keep = false;
          break;
        }
      }
      if (!keep) continue;
      if (!skipVerify && !verify()) continue;
      highlight(ranges_);
      if (ranges_.empty()) {
        if (skipVerify) continue;
        if (!text_.empty()) ranges_.push_back({0, static_cast<int>(text_.size()), -1});
      }
      hits.verseIds.push_back(id);
      hits.ranges.insert(hits.ranges.end(), ranges_.begin(), ranges_.end());
      hits.rangeStarts.push_back(static_cast<std::uint32_t>(hits.ranges.size()));
    }
    return hits;
  }

 private:
  struct Plan {
    std::size_t term = 0;
    bool narrow = false;
    std::size_t wordCount = 0;
    std::size_t fewestPart = 0;
  };

  // -- candidate selection --------------------------------------------------

  std::vector<std::uint32_t> unionPostings(const std::vector<std::uint32_t>& words) const {
    const std::size_t n = index_.verseCount();
    std::vector<std::uint32_t> out;
    if (n == 0) return out;
    std::vector<std::uint32_t> bits((n + 31) / 32, 0);
    for (const std::uint32_t w : words) {
      for (const std::uint32_t id : index_.postingsOf(w)) bits[id / 32] |= 1u << (id % 32);
    }
    for (std::size_t i = 0; i < bits.size(); ++i) {
      std::uint32_t word = bits[i];
      while (word != 0) {
        const int bit = std::countr_zero(word);
        out.push_back(static_cast<std::uint32_t>(i * 32 + static_cast<std::size_t>(bit)));
        word &= word - 1;
      }
    }
    return out;
  }

  std::vector<std::uint32_t> partList(const std::vector<std::uint32_t>& words, SearchAffix affix) const {
    if (affix == SearchAffix::full) {
      if (words.empty()) return {};
      const auto p = index_.postingsOf(words.front());
      return std::vector<std::uint32_t>(p.begin(), p.end());
    }
    return unionPostings(words);
  }

  std::vector<std::uint32_t> planList(const Plan& plan, bool allParts) const {
    const TermMatcher& t = terms_[plan.term];
    if (!t.compound()) return partList(t.partWords[0], t.partAffixes[0]);
    if (!allParts) return partList(t.partWords[plan.fewestPart], t.partAffixes[plan.fewestPart]);
    std::vector<std::vector<std::uint32_t>> lists;
    for (std::size_t p = 0; p < t.span(); ++p) lists.push_back(partList(t.partWords[p], t.partAffixes[p]));
    return intersectAll(std::move(lists));
  }

  bool writtenBefore(std::size_t term) const {
    return std::any_of(terms_.begin(), terms_.begin() + static_cast<std::ptrdiff_t>(term),
                       [&](const TermMatcher& earlier) { return sameMatch(earlier, terms_[term]); });
  }

  // False when some part of the term matches no word, which rules every verse out.
  bool makePlan(std::size_t term, Plan& plan) const {
    const TermMatcher& t = terms_[term];
    plan.term = term;
    plan.narrow = true;
    for (std::size_t p = 0; p < t.span(); ++p) {
      const std::size_t count = t.partWords[p].size();
      if (count == 0) return false;
      if (t.partAffixes[p] != SearchAffix::full && count > EditionIndex::kNarrowWordLimit) plan.narrow = false;
      if (p == 0 || count < plan.wordCount) {
        plan.wordCount = count;
        plan.fewestPart = p;
      }
    }
    return true;
  }

  // Candidate verse ids, ascending; `broad` receives the terms still to be
  // tested on each candidate.
  std::vector<std::uint32_t> resolveCandidates(std::vector<std::size_t>& broad) const {
    if (terms_.size() == 1) {
      Plan plan;
      if (!makePlan(0, plan)) return {};
      return planList(plan, true);
    }
    std::vector<Plan> plans(terms_.size());
    for (std::size_t i = 0; i < terms_.size(); ++i) {
      if (!makePlan(i, plans[i])) return {};
    }
    std::vector<std::uint32_t> candidates;
    const bool anyNarrow = std::any_of(plans.begin(), plans.end(), [](const Plan& p) { return p.narrow; });
    if (anyNarrow) {
      std::vector<std::vector<std::uint32_t>> lists;
      for (const Plan& p : plans) {
        // Terms written twice (in order, in a phrase) narrow the candidates once.
        if (writtenBefore(p.term)) continue;
        if (p.narrow) {
          lists.push_back(planList(p, true));
        } else {
          broad.push_back(p.term);
        }
      }
      candidates = intersectAll(std::move(lists));
    } else {
      std::size_t chosen = 0;
      for (std::size_t i = 1; i < plans.size(); ++i) {
        if (plans[i].wordCount < plans[chosen].wordCount) chosen = i;
      }
      candidates = planList(plans[chosen], false);
      for (std::size_t i = 0; i < plans.size(); ++i) {
        if (i != chosen && !writtenBefore(i)) broad.push_back(i);
      }
    }
    return candidates;
  }

  // -- one verse --------------------------------------------------------------

  // Takes in the verse's tokens. Views that are the folded word are only
  // marked; the others are folded into one buffer.
  void load(std::uint32_t id) {
    const EditionIndex::TokenTable& table = index_.tokenTable();
    const EditionIndex::VerseTexts& texts = index_.verseTexts();
    text_ = id < texts.texts.size() ? std::u16string_view(texts.texts[id]) : std::u16string_view();
    const std::uint32_t first = table.verseStarts[id];
    const std::uint32_t n = table.verseStarts[id + 1] - first;
    stored_ = table.tokens.data() + first;
    shapes_ = first + n <= texts.tokenShapes.size() ? texts.tokenShapes.data() + first : nullptr;
    count_ = n;
    // Options that fold everything see every token as its folded word.
    if (!allFolded_) loadViews();
    if (!needsLinear_) return;
    linear_.clear();
    inLinear_.assign(n, false);
    for (std::size_t i = 0; i < n; ++i) {
      if (view(i).empty()) continue;
      if (i + 1 < n && stored_[i + 1].start < stored_[i].start && stored_[i + 1].end == stored_[i].end) continue;
      inLinear_[i] = true;
      linear_.push_back(i);
    }
  }

  void loadViews() {
    const std::size_t n = count_;
    storedViews_.resize(n);
    store_.clear();
    for (std::uint32_t i = 0; i < n; ++i) {
      const bool hasSurface = stored_[i].start < stored_[i].end && stored_[i].end <= text_.size();
      if (tokenViewIsFolded(shape(i), hasSurface, options_)) {
        storedViews_[i] = {kFoldedView, 0};
        continue;
      }
      const std::size_t at = store_.size();
      if (hasSurface && shape(i) == 0) {
        // Plain letters, each its own grapheme: the view is unit by unit.
        for (std::uint32_t u = stored_[i].start; u < stored_[i].end; ++u) tables_.appendUnit(store_, text_[u], mode_);
      } else {
        appendTokenView(store_, tokenAt(i), options_);
      }
      storedViews_[i] = {at, store_.size() - at};
    }
  }

  std::uint8_t shape(std::size_t i) const { return shapes_ ? shapes_[i] : 0; }
  bool viewIsFolded(std::size_t i) const { return allFolded_ || storedViews_[i].first == kFoldedView; }

  std::u16string_view view(std::size_t i) const {
    if (viewIsFolded(i)) return words_[stored_[i].word];
    return std::u16string_view(store_).substr(storedViews_[i].first, storedViews_[i].second);
  }

  IndexTokenRef tokenAt(std::size_t i) const {
    const StoredIndexToken& t = stored_[i];
    std::u16string_view surface;
    if (t.start < t.end && t.end <= text_.size()) surface = text_.substr(t.start, t.end - t.start);
    return IndexTokenRef(words_[t.word], surface, static_cast<int>(t.start), static_cast<int>(t.end));
  }

  bool singleAt(std::size_t i, const TermMatcher& t) const {
    if (t.compareIsRecall && viewIsFolded(i)) {
      if (!t.hasWord(stored_[i].word)) return false;
    } else {
      const std::u16string_view v = view(i);
      if (v.empty() || !affixMatches(v, t.compare, t.term->affix)) return false;
    }
    return !t.touches || touchesAsTyped(stored_[i].start, stored_[i].end, t);
  }

  // Whether the marks around the verse word from `start` to `end` hold the
  // marks typed against the term.
  bool touchesAsTyped(std::uint32_t start, std::uint32_t end, const TermMatcher& t) const {
    return verseMarksTouchWord(text_, static_cast<int>(start), static_cast<int>(end), t.before, t.after);
  }

  // Whether two neighbouring words of a phrase leave between them what the
  // query typed between `term` and the one before it: white space only, or
  // the typed marks.
  bool gapFits(std::size_t a, std::size_t b, std::size_t term) const {
    if (marks_ == nullptr) return phraseTokensAdjacent(text_, tokenAt(a), tokenAt(b), options_);
    return verseMarksBetweenWordsAre(text_, static_cast<int>(stored_[a].end), static_cast<int>(stored_[b].start),
                                     (*marks_)[term].gap);
  }

  // The gap between two tokens of a run as the verify form writes it.
  bool appendGap(std::u16string& out, std::size_t a, std::size_t b) const {
    if (options_.ignorePunctuation) {
      out.push_back(u' ');
      return true;
    }
    const std::uint32_t from = stored_[a].end;
    const std::uint32_t to = stored_[b].start;
    if (to < from || to > text_.size()) return false;
    const SearchTextTables& tables = SearchTextTables::get();
    for (std::uint32_t i = from; i < to; ++i) tables.appendUnit(out, text_[i], kFoldNone);
    return true;
  }

  bool runMatches(const std::vector<std::size_t>& run, const TermMatcher& t) {
    runText_.clear();
    for (std::size_t q = 0; q < run.size(); ++q) {
      if (q > 0 && !appendGap(runText_, run[q - 1], run[q])) return false;
      runText_.append(view(run[q]));
    }
    if (!affixMatches(runText_, t.compare, t.term->affix)) return false;
    return !t.touches || touchesAsTyped(stored_[run.front()].start, stored_[run.back()].end, t);
  }

  // A run of the term's span starting at any token, elided words included,
  // continued by the next words of the linear sequence.
  bool runAt(std::size_t i, const TermMatcher& t, std::vector<std::size_t>& run) {
    if (view(i).empty()) return false;
    run.assign(1, i);
    for (std::size_t j = i + 1; j < count_ && run.size() < t.span(); ++j) {
      if (inLinear_[j] && stored_[j].start >= stored_[run.back()].end) run.push_back(j);
    }
    return run.size() == t.span() && runMatches(run, t);
  }

  bool runAtLinear(std::size_t p, const TermMatcher& t) {
    if (p + t.span() > linear_.size()) return false;
    run_.assign(linear_.begin() + static_cast<std::ptrdiff_t>(p),
                linear_.begin() + static_cast<std::ptrdiff_t>(p + t.span()));
    return runMatches(run_, t);
  }

  bool matchesAt(std::size_t i, const TermMatcher& t) { return t.compound() ? runAt(i, t, run_) : singleAt(i, t); }

  bool matchesAtLinear(std::size_t p, const TermMatcher& t) {
    return t.compound() ? runAtLinear(p, t) : singleAt(linear_[p], t);
  }

  bool matchesAnywhere(const TermMatcher& t) {
    for (std::size_t i = 0; i < count_; ++i) {
      if (matchesAt(i, t)) return true;
    }
    return false;
  }

  // One past the last of the terms from `first` on that typed marks tie to
  // their neighbours: in-order terms with a gap typed between them must be
  // neighbouring words of the verse, as in a phrase.
  std::size_t groupEnd(std::size_t first) const {
    std::size_t last = first + 1;
    while (marks_ != nullptr && last < terms_.size() && !(*marks_)[last].gap.empty()) ++last;
    return last;
  }

  // Whether the terms from `first` to `last` (exclusive) match consecutive
  // words of the linear sequence from position `p`, with the gaps between
  // them as typed; `end` then receives the position after the last word.
  bool windowAt(std::size_t p, std::size_t first, std::size_t last, std::size_t& end) {
    for (std::size_t j = first; j < last; ++j) {
      if (p + terms_[j].span() > linear_.size()) return false;
      if (j > first && !gapFits(linear_[p - 1], linear_[p], j)) return false;
      if (!matchesAtLinear(p, terms_[j])) return false;
      p += terms_[j].span();
    }
    end = p;
    return true;
  }

  // The first window of the linear sequence that holds the phrase, as the
  // positions of its first and last tokens.
  std::optional<std::pair<std::size_t, std::size_t>> phraseWindow() {
    std::size_t need = 0;
    for (const TermMatcher& t : terms_) need += t.span();
    if (need == 0 || linear_.size() < need) return std::nullopt;
    for (std::size_t s = 0; s + need <= linear_.size(); ++s) {
      std::size_t end = 0;
      if (windowAt(s, 0, terms_.size(), end)) return std::pair{linear_[s], linear_[end - 1]};
    }
    return std::nullopt;
  }

  bool inOrder() {
    if (!gapsTyped_) {
      std::size_t term = 0;
      std::size_t p = 0;
      while (p < linear_.size()) {
        if (matchesAtLinear(p, terms_[term])) {
          p += terms_[term].span();
          if (++term == terms_.size()) return true;
        } else {
          ++p;
        }
      }
      return false;
    }
    // Each group of terms at the first place after the one before: the
    // earliest start ends earliest too, since a group always spans as many
    // words.
    std::size_t p = 0;
    for (std::size_t first = 0; first < terms_.size();) {
      const std::size_t last = groupEnd(first);
      std::size_t end = 0;
      while (p < linear_.size() && !windowAt(p, first, last, end)) ++p;
      if (p >= linear_.size()) return false;
      p = end;
      first = last;
    }
    return true;
  }

  bool verify() {
    switch (query_.combine) {
      case SearchCombine::phrase:
        return phraseWindow().has_value();
      case SearchCombine::inOrder:
        return inOrder();
      case SearchCombine::anyOrder:
        for (const TermMatcher& t : terms_) {
          if (!matchesAnywhere(t)) return false;
        }
        return true;
    }
    return false;
  }

  // The range of a run of tokens: the matched letters mapped back through
  // the fold, the whole run when they cannot be placed.
  SearchHighlightRange runRange(const std::vector<std::size_t>& run, const TermMatcher& t, int termIndex) {
    TokenViewProjection p;
    for (std::size_t q = 0; q < run.size(); ++q) {
      if (q > 0) {
        const std::size_t before = p.view.size();
        if (!appendGap(p.view, run[q - 1], run[q])) break;
        const int from = static_cast<int>(stored_[run[q - 1]].end);
        const int to = static_cast<int>(stored_[run[q]].start);
        for (std::size_t k = before; k < p.view.size(); ++k) {
          const int at = options_.ignorePunctuation ? from : from + static_cast<int>(k - before);
          p.sourceStarts.push_back(at);
          p.sourceEnds.push_back(options_.ignorePunctuation ? to : at + 1);
        }
      }
      buildTokenViewProjectionInto(projection_, tokenAt(run[q]), options_);
      p.view += projection_.view;
      p.sourceStarts.insert(p.sourceStarts.end(), projection_.sourceStarts.begin(), projection_.sourceStarts.end());
      p.sourceEnds.insert(p.sourceEnds.end(), projection_.sourceEnds.begin(), projection_.sourceEnds.end());
    }
    if (auto range = projectedSliceRange(p, t.compare, t.term->affix, termIndex)) return *range;
    return {static_cast<int>(stored_[run.front()].start), static_cast<int>(stored_[run.back()].end), termIndex};
  }

  // The verse's ranges into `ranges`, which is emptied first.
  void highlight(std::vector<SearchHighlightRange>& ranges) {
    ranges.clear();
    if (query_.combine == SearchCombine::phrase) {
      if (const auto window = phraseWindow()) {
        ranges.push_back(
            {static_cast<int>(stored_[window->first].start), static_cast<int>(stored_[window->second].end), -1});
      }
      return;
    }
    std::vector<std::size_t>& run = highlightRun_;
    for (std::size_t i = 0; i < count_; ++i) {
      if (!viewIsFolded(i) && view(i).empty()) continue;
      for (const TermMatcher& t : terms_) {
        if (t.compound()) {
          if (!runAt(i, t, run)) continue;
          ranges.push_back(runRange(run, t, t.index));
        } else {
          if (!singleAt(i, t)) continue;
          ranges.push_back(singleRange(i, t, t.index));
        }
        break;
      }
    }
    mergeHighlightRangesInPlace(ranges);
  }

  // highlightRangeForTokenMatch without its allocations. A surface of plain
  // letters whose view is as long as itself maps unit for unit.
  SearchHighlightRange singleRange(std::size_t i, const TermMatcher& t, int termIndex) {
    // A whole word matched by its dictionary entry is the whole of a plain
    // surface as long as the word.
    if (t.compareIsRecall && t.term->affix == SearchAffix::full && viewIsFolded(i) && shape(i) == 0) {
      const StoredIndexToken& stored = stored_[i];
      if (stored.start < stored.end && stored.end <= text_.size() &&
          stored.end - stored.start == words_[stored.word].size()) {
        return {static_cast<int>(stored.start), static_cast<int>(stored.end), termIndex};
      }
    }
    const IndexTokenRef token = tokenAt(i);
    const std::u16string_view v = view(i);
    if (shape(i) == 0 && !token.surface.empty() && v.size() == token.surface.size()) {
      if (const auto slice = viewSliceForAffix(v, t.compare, t.term->affix); slice && slice->first < slice->second) {
        return {token.start + slice->first, token.start + slice->second, termIndex};
      }
      return {token.start, token.end, termIndex};
    }
    buildTokenViewProjectionInto(projection_, token, options_);
    if (!projection_.view.empty() && affixMatches(projection_.view, t.compare, t.term->affix)) {
      if (auto range = projectedSliceRange(projection_, t.compare, t.term->affix, termIndex)) return *range;
    }
    return {token.start, token.end, termIndex};
  }

  static constexpr std::size_t kFoldedView = SIZE_MAX;

  const EditionIndex& index_;
  const std::vector<std::u16string>& words_;
  const ParsedQuery& query_;
  const TextSearchOptions& options_;
  const std::vector<TermMarks>* marks_ = nullptr;  // one per term; none when no mark is compared
  bool gapsTyped_ = false;
  const SearchTextTables& tables_;
  const unsigned mode_;  // fold mode of the views
  const bool allFolded_ = options_.fullyFolded();
  std::vector<TermMatcher> terms_;
  bool anyCompound_ = false;
  bool needsLinear_ = false;

  std::u16string_view text_;
  const StoredIndexToken* stored_ = nullptr;
  const std::uint8_t* shapes_ = nullptr;
  std::size_t count_ = 0;
  std::vector<std::pair<std::size_t, std::size_t>> storedViews_;  // kFoldedView, or offset and length in store_
  std::u16string store_;
  std::vector<std::size_t> linear_;
  std::vector<bool> inLinear_;
  std::vector<std::size_t> run_;
  std::vector<std::size_t> highlightRun_;
  std::u16string runText_;
  TokenViewProjection projection_;
  std::vector<SearchHighlightRange> ranges_;
};

}  // namespace

std::vector<IndexHit> searchIndex(const EditionIndex& index, std::u16string_view text,
                                  const TextSearchOptions& options) {
  return searchIndexHits(index, text, options).toHits();
}

IndexHitList searchIndexHits(const EditionIndex& index, std::u16string_view text, const TextSearchOptions& options) {
  const ParsedQuery query = parseSearchQueryText(text, options);
  if (query.isEmpty()) return {};
  return matchQueryHits(index, query, options);
}

std::vector<IndexHit> matchQuery(const EditionIndex& index, const ParsedQuery& query, const TextSearchOptions& options) {
  return matchQueryHits(index, query, options).toHits();
}

IndexHitList matchQueryHits(const EditionIndex& index, const ParsedQuery& query, const TextSearchOptions& options) {
  return IndexSearch(index, query, options).run();
}

std::vector<IndexHit> IndexHitList::toHits() const {
  std::vector<IndexHit> hits;
  hits.reserve(verseIds.size());
  for (std::size_t i = 0; i < verseIds.size(); ++i) {
    hits.push_back(IndexHit{static_cast<int>(verseIds[i]),
                            std::vector<SearchHighlightRange>(ranges.begin() + rangeStarts[i],
                                                              ranges.begin() + rangeStarts[i + 1])});
  }
  return hits;
}

}  // namespace lumenar
