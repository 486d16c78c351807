#pragma once

// What the GUI tests and the benchmarks set up in the real program, and
// nothing a person uses. Each hook is read once from one environment
// variable whose name starts with LUMENAR_TEST_, and does nothing when that
// variable is not set:
//
//   LUMENAR_TEST_DOWNLOAD_SERVER, LUMENAR_TEST_DOWNLOAD_CA
//       a local HTTPS server and the authority that signed it, for the module
//       catalog, the module files and the release manifest (certificates
//       are verified as always, against that authority);
//   LUMENAR_TEST_DATA_FOLDER_CHOICE
//       the folder the data-folder chooser answers, without the desktop's
//       folder chooser;
//   LUMENAR_TEST_MOVE_DATA_TO
//       moves the data folder there and starts again, as the settings page
//       does, through the same cell;
//   LUMENAR_TEST_OPEN_SCREEN=search
//       the standalone search page at once, which the start-up benchmark
//       times;
//   LUMENAR_TEST_SEARCH_MARKS
//       the moments the start-up benchmark times, for each search tab from
//       the moment it is first shown, each once, on standard error as it
//       happens:
//         search-tab <id> first-frame            the end of its first frame
//         search-tab <id> index-ready <edition>  its edition can be searched
//         search-results <id> rows-painted hits=<n>
//                                                the end of the frame that
//                                                drew its first result rows.
//
// The GUI tests reach every screen through its doors (the app menu, the
// command palette, the keys) and read it from the accessibility tree: no
// hook opens a screen for them or reports what one shows or where.
//
// The start-up calls it at one seam: the overrides go into the container the
// application runs on, then the hooks start once the application shows.

#include <gtkmm/widget.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/base/event_loop.h"
#include "core/base/subscription.h"
#include "core/state/container.h"
#include "core/widgets/widget_lifetime.h"
#include "routing/app_router.h"

namespace lumenar {

class SearchTabView;

class TestHooks {
 public:
  // Reads the variables; the ones that act once are cleared, so that a
  // program started again by a hook does not act again.
  TestHooks();
  ~TestHooks();
  TestHooks(const TestHooks&) = delete;
  TestHooks& operator=(const TestHooks&) = delete;

  void addOverrides(EventLoop& loop, std::vector<Override>& overrides) const;

  // What the hooks act on: the application shown in `window`, its container
  // and router.
  struct Application {
    Container& container;
    AppRouter& router;
    Gtk::Widget& window;
  };
  // Starts the hooks on the application now shown; they stop when this goes.
  void start(Application application);

 private:
  void moveDataFolder(Container& container);
  void openSearchPage(AppRouter& router);
  void markSearchTabs(Container& container, Gtk::Widget& inWindow);
  void markSearchTab(SearchTabView& tab);
  static void writeMark(const std::string& line);

  std::optional<std::string> downloadServer_;
  std::optional<std::string> downloadCa_;
  std::optional<std::string> dataFolderChoice_;
  std::optional<std::string> moveDataTo_;
  bool openSearchPage_ = false;
  // What each search tab has been marked with, by tab id.
  struct SearchTabMarks {
    std::optional<std::string> edition;
    bool indexReady = false;
    bool rowsPainted = false;
    Subscription editionListener;
    Subscription readyListener;
  };
  bool searchMarks_ = false;
  Container* marksContainer_ = nullptr;
  std::map<int, std::unique_ptr<SearchTabMarks>> searchTabMarks_;
  guint mapSignal_ = 0;
  gulong mapHook_ = 0;
  WidgetLifetime lifetime_;
};

}  // namespace lumenar
