// The start-up as the program runs it, in-process: the library's own entry
// objects over a fake embedding, a home folder of the test's, and the fake
// program window answering the window manager. What a person sees first:
// the choice screen and its two buttons, the error screen, or the themed
// workspace.

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/overlay.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app.h"
#include "features/app_shell/fake_window.h"
#include "support/temp_folder.h"
#include "platform/glib/glib_event_loop.h"
#include "platform/platform_services.h"
#include "widgets/harness/fake_embedding.h"
#include "widgets/harness/input_events.h"
#include "widgets/harness/widget_harness.h"

namespace lumenar {
namespace {

using testing::find;
using testing::findByName;
using testing::findLabels;

// Runs AppStartup over a fake embedding and a fake window, then checks which root it puts into the
// overlay. SetUp builds the chain in order of need: the embedding over the window's messenger and
// the overlay, the services over the embedding, the start-up over the services. A test prepares
// the home folder or the environment first and then calls start(), which returns the root of the
// first frame. Waits go through pumpUntil() and frames take turn(), so that the fake window gets
// to answer while the test waits.
class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // This can mark the test as skipped, which is why PointerChoiceTest asks IsSkipped(). TearDown
    // still runs then, and resetting its empty pointers does nothing.
    LUMENAR_REQUIRE_GTK();
    ::setenv("HOME", home_.path().c_str(), 1);
    view_ = Gtk::make_managed<Gtk::Overlay>();
    shown_ = std::make_unique<testing::TestWindow>(*view_);
    embedding_ = std::make_unique<testing::FakeEmbedding>(window_.messenger, *view_, "");
    services_ = std::make_unique<PlatformServices>(embedding_->embedding());
    startup_ = std::make_unique<AppStartup>(*services_, loop_, *view_);
  }
  void TearDown() override {
    // The roots go before the start-up that made their containers.
    shown_.reset();
    // The start-up was given a reference to the services, so it goes before them. The embedding is
    // left to the member destructors, which run after TearDown.
    startup_.reset();
    services_.reset();
  }

  std::string dataRoot() const { return home_.path(".local/share/lumenar"); }

  // Starts as the program does and waits for the first root in the window.
  Gtk::Widget& start() {
    startup_->runApp(false);
    // The start-up runs before the window is shown, and the wait for a first frame comes after,
    // once there is a window to draw.
    shown_->show(turn());
    // GoogleTest's ASSERT macros need a function that returns void, so a failed wait ends the test
    // by throwing.
    if (!pumpUntil([this] { return embedding_->firstFramesReported() > 0; })) {
      throw testing::MissingWidget("no first frame was reported");
    }
    // This is the root at this moment. When the start-up puts another one in its place, ask
    // startup_->root() again, as the choice tests do.
    return *startup_->root();
  }

  bool pumpUntil(const std::function<bool()>& done) { return testing::pumpUntil(done, turn()); }

  std::function<void()> turn() {
    return [this] { window_.answerAll(); };
  }

  // Members are destroyed from the bottom up, so the home folder and the fake window outlast the
  // embedding that uses the window's messenger.
  TempFolder home_;
  testing::FakeWindow window_;
  Gtk::Overlay* view_ = nullptr;
  std::unique_ptr<testing::TestWindow> shown_;
  std::unique_ptr<testing::FakeEmbedding> embedding_;
  std::unique_ptr<PlatformServices> services_;
  GlibEventLoop loop_;
  std::unique_ptr<AppStartup> startup_;
};

// The colours the default theme gives the workspace and the start-up
// screens (light).
const testing::Rgb kChromeBar{194, 200, 192};
const testing::Rgb kSurface{247, 244, 238};

TEST_F(StartupTest, AWorkingDataRootOpensTheThemedWorkspace) {
  Gtk::Widget& root = start();
  Gtk::Widget& workspace = find(root, "workspace");
  EXPECT_TRUE(std::filesystem::is_directory(dataRoot() + "/bibles"));
  EXPECT_TRUE(std::filesystem::is_directory(dataRoot() + "/conf"));
  // The title is expected after the calls that prepare the window. Waiting for it also fills the
  // log for the next check, where begin() + 4 needs at least four entries.
  ASSERT_TRUE(pumpUntil([this] {
    return std::find(window_.log.begin(), window_.log.end(), "setTitle(Search — Lumenar)") != window_.log.end();
  }));
  EXPECT_EQ(std::vector<std::string>(window_.log.begin(), window_.log.begin() + 4),
            (std::vector<std::string>{"setTitleBarStyle(hidden)", "show", "focus", "setTitleBarStyle(hidden)"}))
      << "the window is prepared before the workspace";
  shown_->nextFrame(turn());
  // The bar is 40 pixels high, so y = 20 falls inside it and y = 400 well below. Each colour may
  // be off by 6.
  const testing::Rgb bar = testing::pixelOf(workspace, 640, 20);
  const testing::Rgb surface = testing::pixelOf(workspace, 640, 400);
  EXPECT_TRUE(testing::near(bar, kChromeBar, 6)) << "the chrome bar is " << testing::describe(bar);
  EXPECT_TRUE(testing::near(surface, kSurface, 6)) << "the tab area is " << testing::describe(surface);
  EXPECT_EQ(embedding_->firstFramesReported(), 1);
}

class PointerChoiceTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    // A skip in the base SetUp only returns from that function, so it has to be asked for here
    // before going on.
    if (IsSkipped()) return;
    // The pointer file must exist before start() reads it. Its ~ stands for the test's home, where
    // nothing creates gone/data.
    home_.write(".local/share/lumenar/datapath.txt", "~/gone/data\n");
  }

  std::string pointerFile() {
    std::ifstream in(dataRoot() + "/datapath.txt");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(PointerChoiceTest, AMissingFolderShowsTheChoiceInsteadOfTheWorkspace) {
  Gtk::Widget& root = start();
  EXPECT_EQ(findLabels(root, "Lumenar cannot open your data folder").size(), 1u);
  EXPECT_EQ(findLabels(root, "Path: ~/gone/data").size(), 1u);
  EXPECT_EQ(find<Gtk::Button>(root, "use-standard-folder").get_label(), "Use standard folder for this session");
  EXPECT_EQ(find<Gtk::Button>(root, "quit").get_label(), "Quit");
  EXPECT_EQ(findByName(root, "workspace"), nullptr);
  EXPECT_FALSE(std::filesystem::exists(home_.path("gone"))) << "the missing folder was created";
  EXPECT_TRUE(window_.log.empty()) << "the window keeps the frame the program gave it";
}

TEST_F(PointerChoiceTest, UseStandardFolderOpensTheWorkspaceAndLeavesThePointer) {
  Gtk::Widget& choice = start();
  auto& button = find<Gtk::Button>(choice, "use-standard-folder");
  testing::Pointer(*shown_).click(button);
  // Checked straight after the click, while the choice screen is still there. The wait below lets
  // the workspace replace it, and the button must not be used after that.
  EXPECT_FALSE(button.get_sensitive()) << "the choice is taken once";
  ASSERT_TRUE(pumpUntil([this] { return findByName(*startup_->root(), "workspace") != nullptr; }));
  // The choice holds for the session only, so the file keeps its exact bytes, the line end
  // included.
  EXPECT_EQ(pointerFile(), "~/gone/data\n");
  EXPECT_TRUE(std::filesystem::is_directory(dataRoot() + "/bibles"));
  EXPECT_TRUE(std::filesystem::is_directory(dataRoot() + "/conf"));
  EXPECT_EQ(view_->get_children().size(), 1u) << "the workspace replaced the choice";
}

TEST_F(PointerChoiceTest, TheKeyboardTakesTheChoiceToo) {
  start();
  testing::Keyboard keyboard(*shown_);
  // The first Tab is expected to land on the standard-folder button, not on Quit.
  keyboard.tap(GDK_KEY_Tab);
  ASSERT_TRUE(find<Gtk::Button>(*startup_->root(), "use-standard-folder").is_focus());
  keyboard.tap(GDK_KEY_Return);
  EXPECT_TRUE(pumpUntil([this] { return findByName(*startup_->root(), "workspace") != nullptr; }));
}

TEST_F(PointerChoiceTest, QuitEndsTheProgramWithStatusZero) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The block runs in a child process. If the click on Quit returns, _Exit(3) ends the child with
  // a status that fails the check for 0.
  EXPECT_EXIT(
      {
        Gtk::Widget& choice = start();
        testing::Pointer(*shown_).click(find(choice, "quit"));
        std::_Exit(3);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(StartupTest, ADataRootThatCannotBeHadShowsTheErrorScreen) {
  ::unsetenv("HOME");
  ::testing::internal::CaptureStderr();
  // SetUp built the start-up while HOME was set, so this passes only if HOME is looked up when the
  // start-up runs.
  Gtk::Widget& root = start();
  const std::string terminal = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(findLabels(root, "Lumenar cannot start").size(), 1u);
  EXPECT_EQ(findLabels(root, "HOME is not set.").size(), 1u);
  bool anyButton = false;
  for (Gtk::Widget* w : testing::allWidgets(root)) anyButton = anyButton || dynamic_cast<Gtk::Button*>(w);
  EXPECT_FALSE(anyButton) << "the error screen only reports";
  EXPECT_NE(terminal.find("lumenar: Lumenar cannot start: HOME is not set.\n"), std::string::npos) << terminal;
  shown_->nextFrame(turn());
  const testing::Rgb surface = testing::pixelOf(root, 640, 400);
  EXPECT_TRUE(testing::near(surface, kSurface, 6)) << "the error screen is " << testing::describe(surface);
}

TEST_F(StartupTest, AnUnexpectedFailureShowsItsMessageOnTheErrorScreen) {
  // The layout folders cannot be made where a file stands.
  home_.write(".local/share/lumenar/bibles", "");
  ::testing::internal::CaptureStderr();
  Gtk::Widget& root = start();
  const std::string terminal = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(findLabels(root, "Lumenar cannot start").size(), 1u);
  auto lines = testing::findAllByName(root, "startup-line");
  ASSERT_EQ(lines.size(), 1u);
  const std::string message = dynamic_cast<Gtk::Label&>(*lines[0]).get_text();
  // rfind(text, 0) == 0 asks whether the message starts with the text. The rest depends on the
  // system and the path, so the terminal is compared with the message actually shown.
  EXPECT_EQ(message.rfind("filesystem error", 0), 0u) << message;
  EXPECT_NE(terminal.find("lumenar: Lumenar cannot start: " + message), std::string::npos) << terminal;
}

}  // namespace
}  // namespace lumenar
