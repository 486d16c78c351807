// Pictures of the results area for a person to look at, written only when
// LUMENAR_SHOTS names a folder: three parallel editions wide and narrow, a
// selection over several rows, the pending and the success toasts and the
// hit menu, each in the light and the dark theme.

#include <cairomm/surface.h>
#include <gdk/gdkkeysyms.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "core/theme/app_theme_stylesheet.h"
#include "core/theme/model/app_theme.h"
#include "features/copy_profiles/providers/copy_profiles_provider.h"
#include "search_results_fixture.h"
#include "widgets/harness/input_events.h"

namespace lumenar {
namespace {

// Runs each test body once per Brightness value, which picks both the stylesheet and the file name
// suffix. Nothing here compares pixels; the output is PNG files.
class SearchResultsShots : public testing::SearchResultsWidgetTest, public ::testing::WithParamInterface<Brightness> {
 protected:
  void SetUp() override {
    SearchResultsWidgetTest::SetUp();
    // A skip raised in the base SetUp only returns from that function, so it has to be checked
    // again here before going on.
    if (IsSkipped()) return;
    const char* folder = std::getenv("LUMENAR_SHOTS");
    // An empty value counts as unset. The test body is then not run, but TearDown still is, with
    // stylesheet_ possibly empty.
    if (folder == nullptr || *folder == '\0') GTEST_SKIP() << "LUMENAR_SHOTS names no folder";
    folder_out_ = folder;
    stylesheet_.emplace();
    stylesheet_->apply(AppTheme::themeData(ThemeSpec{}, GetParam()));
  }
  void TearDown() override {
    SearchResultsWidgetTest::TearDown();
    stylesheet_.reset();
  }
  void shot(const std::string& name) {
    settle();
    settle();
    Gtk::Window& w = window_->window();
    auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, w.get_allocated_width(), w.get_allocated_height());
    auto cr = Cairo::Context::create(surface);
    // Draws the widget tree straight into the image at its allocated size, so a resize must have
    // been settled first.
    gtk_widget_draw(GTK_WIDGET(w.gobj()), cr->cobj());
    surface->write_to_png(folder_out_ + "/search-results-" + name + (GetParam() == Brightness::dark ? "-dark" : "-light") +
                          ".png");
  }
  // Sends a press and a release to the middle of a row. Only laid-out rows are searched, so an
  // index scrolled out of the layout sends nothing and raises no failure.
  void pressRow(std::size_t index, guint button, guint modifiers) {
    for (const VirtualListRow& row : panel().list().laidOutRows()) {
      if (row.index != index) continue;
      for (GdkEventType type : {GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE}) {
        GdkEvent* event = gdk_event_new(type);
        // gdk_event_free drops a reference on the window, so the event needs one of its own.
        event->button.window = GDK_WINDOW(g_object_ref(rows().get_window()->gobj()));
        event->button.send_event = TRUE;
        event->button.x = 60;
        // Turns a content position into a window position: offset 300, scroll 100 and height 40
        // give y = 220.
        event->button.y = row.offset - panel().list().scrollOffset() + row.height / 2;
        event->button.button = button;
        event->button.state = static_cast<GdkModifierType>(modifiers);
        gdk_event_set_device(event, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
        gtk_main_do_event(event);
        gdk_event_free(event);
      }
    }
    settle();
  }

  std::string folder_out_;
  std::optional<AppThemeStylesheet> stylesheet_;
};

TEST_P(SearchResultsShots, ThreeParallelEditionsWideAndNarrow) {
  folder_.write("bibles/bible.en.kjv2.ormax",
                std::string("---\normax:\n  type: bible\n  version: 1.0\nbible:\n  abbr: KJVA\n  name: King James (copy)\n"
                            "  language: en\n---\n43:3:16 For God so loved the world, a copy.\n"));
  // The third edition must be on disk before this load, or the KJVA toggle below would have no
  // such edition to name.
  catalog_ = BibleCatalog::loadFromBiblesDirectoryNow(folder_.path("bibles"));
  open(1300, 700);
  search(u"loved world");
  session_->toggleDisplayedEdition(keyOf("WEB"));
  session_->toggleDisplayedEdition(keyOf("KJVA"));
  pressRow(0, 1, 0);
  pressRow(3, 1, GDK_SHIFT_MASK);
  shot("parallel-wide");
  window_->window().resize(500, 700);
  shot("parallel-narrow");
}

TEST_P(SearchResultsShots, SelectionToastsAndTheHitMenu) {
  open(1100, 700);
  CopyProfile chorded = container_->read(resolvedDefaultCopyProfileProvider);
  chorded.id = "0123456789abcdef0123456789abcdef";
  chorded.name = "Chorded";
  chorded.isDefault = false;
  chorded.shortcut1 = CopyShortcutChord{false, false, true, "K"};
  chorded.shortcut2 = CopyShortcutChord{false, false, false, "R"};
  // The profiles load asynchronously, so wait for a value before adding to them.
  testing::pumpUntil([this] { return container_->read(copyProfilesProvider).hasValue(); }, turn());
  container_->notifier(copyProfilesProvider).upsert(chorded).detach();
  search(u"loved");
  pressRow(1, 1, 0);
  pressRow(4, 1, GDK_SHIFT_MASK);
  shot("selection");
  testing::Keyboard keyboard(*window_);
  // First half of the Alt+K, R chord. The picture has to be taken before R completes it.
  keyboard.tap(GDK_KEY_k, GDK_MOD1_MASK);
  shot("pending-toast");
  keyboard.tap(GDK_KEY_r);
  shot("success-toast");
  view_->toasts().dismiss();
  // Right-clicks row 2, inside the selected rows 1 to 4.
  pressRow(2, 3, 0);
  shot("hit-menu");
  keyboard.tap(GDK_KEY_Escape);
}

INSTANTIATE_TEST_SUITE_P(Themes, SearchResultsShots, ::testing::Values(Brightness::light, Brightness::dark));

}  // namespace
}  // namespace lumenar
