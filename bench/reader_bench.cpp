// Building and laying out the longest chapter (Psalm 119 of the World
// English Bible, with its notes) in the reader's chapter text, beside the
// floor measured in the same run: the same plain text inserted into a bare
// GtkTextView and laid out the same way. The aim is at most twice the floor.
//
//   build/bench/reader_bench
//
// Needs a display (run under xvfb-run). Layout is done when the views have
// validated every line: the main loop is run until nothing is left to do.

#include <benchmark/benchmark.h>
#include <gtkmm/main.h>
#include <gtkmm/offscreenwindow.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/textview.h>

#include <memory>
#include <string>

#include "core/base/utf16.h"
#include "core/bible_catalog/bible_catalog.h"
#include "core/formatting/typographic_profile/typographic_profile.h"
#include "features/reader/models/reader_chapter_content.h"
#include "features/reader/widgets/reader_chapter_text.h"

namespace lumenar::bench {
namespace {

constexpr int kWidth = 900;
constexpr int kHeight = 700;

struct Psalm119 {
  BibleCatalog catalog = BibleCatalog::loadFromBiblesDirectoryNow(LUMENAR_SOURCE_DIR "/assets/content/bibles");
  const OrmaxBible& edition = *catalog.byAbbr("en.web");
  const ReadableCanon& canon = catalog.readableCanonFor("en.web");
  TypographicProfile profile = builtinNeutralTypographicProfile();
  ReaderChapterRequest request{ReaderLocation{19, 119, std::nullopt}, true, std::nullopt};
};

Psalm119& psalm() {
  static Psalm119 data;
  return data;
}

void layOut() {
  while (Gtk::Main::events_pending()) Gtk::Main::iteration(false);
}

// A window of the reader's size around a scrolling view.
template <class View>
struct Window {
  Gtk::OffscreenWindow window;
  Gtk::ScrolledWindow scroller;
  View view;
  Window() {
    window.set_default_size(kWidth, kHeight);
    scroller.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    scroller.add(view);
    window.add(scroller);
    window.show_all();
    layOut();
  }
};

void BM_ChapterPanePsalm119(benchmark::State& state) {
  Window<ReaderChapterText> shown;
  std::size_t units = 0;
  for (auto _ : state) {
    const ReaderChapterContent content =
        buildReaderChapterContent(psalm().edition, psalm().canon, psalm().profile, psalm().request);
    shown.view.showContent(content);
    layOut();
    units = shown.view.plainText().size();
  }
  state.counters["utf16_units"] = static_cast<double>(units);
  state.counters["notes"] = static_cast<double>(shown.view.markers().size());
}
BENCHMARK(BM_ChapterPanePsalm119)->Unit(benchmark::kMillisecond);

void BM_BareTextViewFloorPsalm119(benchmark::State& state) {
  ReaderChapterText source;
  source.showContent(buildReaderChapterContent(psalm().edition, psalm().canon, psalm().profile, psalm().request));
  const std::string text = utf16ToUtf8(source.plainText());
  Window<Gtk::TextView> shown;
  shown.view.set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  for (auto _ : state) {
    shown.view.set_buffer(Gtk::TextBuffer::create());
    shown.view.get_buffer()->set_text(text);
    layOut();
  }
  state.counters["utf16_units"] = static_cast<double>(source.plainText().size());
}
BENCHMARK(BM_BareTextViewFloorPsalm119)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lumenar::bench

int main(int argc, char** argv) {
  Gtk::Main kit(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
