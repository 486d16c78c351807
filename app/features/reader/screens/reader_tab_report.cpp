/*
 * Polls a reader tab on a timer and writes a line when the chapter or the open note differs from
 * the last one written. Each poll builds both texts afresh from the widgets and cells, and the two
 * remembered strings filter out repeats. Nothing is created unless the environment variable is
 * set, and the tab keeps the reporter.
 */
#include "features/reader/screens/reader_tab_report.h"


#include <cstdlib>
#include <set>
#include <string>

#include "core/base/utf16.h"
#include "core/widgets/layer_stack.h"
#include "core/widgets/rich_text_view.h"
#include "core/widgets/test_report.h"
#include "features/reader/providers/reader_providers.h"

namespace lumenar {

namespace {

constexpr unsigned kPollMs = 100;
constexpr std::size_t kStartLength = 60;

std::string oneLine(std::string text) {
  std::string line;
  for (char c : text) {
    if (c == '\n') {
      line += " / ";
    } else {
      line += c;
    }
  }
  return line;
}

// Counts UTF-16 code units, not bytes; a text shorter than the count comes back whole.
std::string firstCharacters(const std::u16string& text, std::size_t count) {
  return utf16ToUtf8(std::u16string_view(text).substr(0, count));
}

std::string chapterStyles(const ReaderChapterContent& content) {
  // The set drops duplicates and sorts, so the same styles give the same text whatever their order
  // in the runs: b, a, b becomes "a,b".
  std::set<std::string> names;
  for (const ChapterBlock& block : content.blocks) {
    for (const ChapterRun& run : block.runs) names.insert(run.styles.begin(), run.styles.end());
  }
  std::string joined;
  for (const std::string& name : names) joined += (joined.empty() ? "" : ",") + name;
  return joined;
}

// The texts of the rich labels under `widget`, in tree order, each ended by
// " | ".
void collectRichTexts(Gtk::Widget& widget, std::string& texts) {
  if (auto* label = dynamic_cast<RichTextLabel*>(&widget)) {
    texts += oneLine(utf16ToUtf8(plainTextOf(label->runs()))) + " | ";
  }
  // Tested apart from the label cast, not as its alternative, so a rich label that is also a
  // container has its children searched too.
  if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) {
    for (Gtk::Widget* child : container->get_children()) collectRichTexts(*child, texts);
  }
}

class ReaderTabReporter {
 public:
  ReaderTabReporter(ReaderTabView& tab, lumenar::Container& container, int tabId)
      : tab_(tab), container_(container), tabId_(tabId) {
    pollForTestReport(lifetime_, kPollMs, [this] { poll(); });
  }

 private:
  void poll() {
    // A tab that is off screen writes nothing and keeps its remembered lines, so coming back
    // unchanged repeats none of them.
    if (!tab_.get_mapped()) return;
    ReaderChapterPane& pane = tab_.pane();
    // While the spinner or a message stands in the pane, no chapter line is written and the last
    // one stays remembered.
    if (pane.get_visible_child_name() == "chapter") {
      const std::optional<std::string> abbr = container_.read(readerEffectiveEditionAbbrProvider(tabId_));
      write(chapter_, "chapter " + pane.content().title + " | edition=" + abbr.value_or("") +
                          " | styles=" + chapterStyles(pane.content()) + " | start=" +
                          oneLine(firstCharacters(pane.text().plainText(), kStartLength)) + " |");
    }
    std::string note = "note none";
    if (LayerStack* stack = LayerStack::find(tab_)) {
      if (Gtk::Widget* popover = namedWidgetIn(*stack, "note-popover"); popover && popover->get_mapped()) {
        std::string texts;
        collectRichTexts(*popover, texts);
        note = "note " + texts;
      }
    }
    write(note_, note);
  }

  void write(std::string& last, const std::string& line) {
    if (line == last) return;
    last = line;
    writeTestReportLine("reader-tab", tabId_, line);
  }

  ReaderTabView& tab_;
  lumenar::Container& container_;
  int tabId_;
  std::string chapter_;
  // Starts at the resting text, so a tab that has never opened a note does not report "note none";
  // the chapter text starts empty, so the first chapter is reported.
  std::string note_ = "note none";
  // Declared last and therefore destroyed first, while the strings that poll uses still exist.
  WidgetLifetime lifetime_;
};

}  // namespace

void reportReaderTabWhenAsked(ReaderTabView& tab, lumenar::Container& container, int tabId) {
  const char* asked = std::getenv("LUMENAR_TEST_READER_REPORT");
  // A variable that is set but empty counts as not set.
  if (!asked || !*asked) return;
  tab.keepWithTab(std::make_shared<ReaderTabReporter>(tab, container, tabId));
}

}  // namespace lumenar
