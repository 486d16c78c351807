// The kit's building blocks for screens: a widget's lifetime on the toolkit's
// side (connections, idle and frame callbacks), the root layer stack and the
// route pages.

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>

#include <optional>
#include <string>
#include <vector>

#include "core/base/error.h"
#include "core/widgets/layer_stack.h"
#include "core/widgets/managed_widget.h"
#include "core/widgets/widget_lifetime.h"
#include "routing/app_router.h"
#include "widgets/harness/input_events.h"
#include "widgets/harness/widget_harness.h"

namespace lumenar {
namespace {

using testing::find;

class WidgetKitTest : public ::testing::Test {
 protected:
  // Runs before each test, so the toolkit check comes ahead of any widget a test makes.
  void SetUp() override { LUMENAR_REQUIRE_GTK(); }
};

// A widget as the kit's header describes it: the lifetime declared last.
class CountingButton : public Gtk::Button {
 public:
  // The log is kept by reference and the callbacks write to it, so it has to outlive the button.
  explicit CountingButton(std::vector<std::string>& log) : log_(log) {
    set_name("counting");
    lifetime_.connect(signal_clicked(), [this] { log_.push_back("clicked"); });
  }
  void later(const std::string& what) {
    // Both calls of later() share pending_, so a call made before the idle has run takes the place
    // of the earlier one.
    lifetime_.idle(pending_, [this, what] { log_.push_back("idle " + what); });
  }
  void nextFrame() {
    lifetime_.afterNextFrame(*this, [this] { log_.push_back("frame"); });
  }

 private:
  std::vector<std::string>& log_;
  Lifetime::Slot pending_;
  // Members are destroyed in reverse order, so this one goes first, while pending_ and log_ still
  // exist. The callbacks it holds capture this and use log_; declared earlier, it would outlast
  // what they use.
  WidgetLifetime lifetime_;
};

TEST_F(WidgetKitTest, ALifetimeEndsItsWidgetsConnectionsAndPendingCalls) {
  std::vector<std::string> log;
  auto* button = Gtk::make_managed<CountingButton>(log);
  testing::TestWindow shown(*button);
  shown.show();
  testing::Pointer(shown).click(*button);
  button->later("first");
  button->later("second");
  testing::pumpPending();
  EXPECT_EQ(log, (std::vector<std::string>{"clicked", "idle second"})) << "a slot keeps the latest call only";

  button->nextFrame();
  shown.nextFrame();
  testing::pumpPending();
  EXPECT_EQ(log.back(), "frame");

  button->later("after the end");
  button->nextFrame();
  // An idle call and a frame callback are both outstanding here, so each has to be dropped by the
  // widget's end. The button pointer must not be used after this line.
  destroyManagedWidget(*button);
  testing::pumpPending();
  shown.window().queue_draw();
  // The condition is never true, so the wait runs to its 100 ms limit and gives a late callback
  // the time to show itself.
  testing::pumpUntil([] { return false; }, {}, std::chrono::milliseconds(100));
  EXPECT_EQ(log.back(), "frame") << "nothing runs once the widget has gone";
  EXPECT_EQ(log.size(), 3u);
}

TEST_F(WidgetKitTest, TheLayerStackPutsTheLatestLayerOnTopAndTellsWhenOneIsShown) {
  auto* base = Gtk::make_managed<Gtk::Entry>();
  auto* stack = Gtk::make_managed<LayerStack>(*base);
  testing::TestWindow shown(*stack, 400, 300);
  shown.show();
  EXPECT_FALSE(stack->layerShown());

  auto* dialog = Gtk::make_managed<Gtk::Button>("dialog");
  auto* toast = Gtk::make_managed<Gtk::Button>("toast");
  dialog->set_name("dialog");
  toast->set_name("toast");
  stack->addLayer(*dialog);
  stack->addLayer(*toast);
  // Layers are listed in the order they were added, the topmost last, without the base.
  EXPECT_EQ(stack->layers(), (std::vector<Gtk::Widget*>{dialog, toast}));
  EXPECT_TRUE(stack->layerShown());
  shown.nextFrame();

  // Both fill the window; the pointer reaches the topmost.
  int dialogClicks = 0;
  int toastClicks = 0;
  dialog->signal_clicked().connect([&] { ++dialogClicks; });
  toast->signal_clicked().connect([&] { ++toastClicks; });
  // The click is aimed at the dialog, but the toast covers the same spot and was added later, so
  // the toast takes it.
  testing::Pointer(shown).click(*dialog);
  EXPECT_EQ(toastClicks, 1);
  EXPECT_EQ(dialogClicks, 0);

  toast->hide();
  EXPECT_TRUE(stack->layerShown());
  bool dialogGone = false;
  dialog->add_destroy_notify_callback(&dialogGone, [](void* flag) {
    *static_cast<bool*>(flag) = true;
    return flag;
  });
  // The dialog is destroyed within this call, which sets the flag before the next line reads it;
  // the pointer is dangling from here on.
  stack->removeLayer(*dialog);
  EXPECT_TRUE(dialogGone);
  // The toast is still in layers() but hidden, so the answer depends on visibility, not on the
  // list being non-empty.
  EXPECT_FALSE(stack->layerShown()) << "only a hidden layer is left";
  EXPECT_EQ(stack->layers(), std::vector<Gtk::Widget*>{toast});
  EXPECT_EQ(&stack->base(), base);
}

TEST_F(WidgetKitTest, EachRoutePageIsMadeOnItsFirstVisitAndKept) {
  std::vector<std::string> made;
  auto page = [&made](const std::string& path) {
    // The path is captured by value because the factory outlives the call that made it; the shared
    // list is captured by reference.
    return [&made, path]() -> Gtk::Widget* {
      made.push_back(path);
      auto* entry = Gtk::make_managed<Gtk::Entry>();
      entry->set_name("page " + path);
      return entry;
    };
  };
  auto* router = Gtk::make_managed<AppRouter>(
      std::vector<AppRouter::Route>{{"/", page("/")}, {"/search", page("/search")}, {"/reader", page("/reader")}});
  testing::TestWindow shown(*router, 400, 300);
  shown.show();
  EXPECT_EQ(made, std::vector<std::string>{"/"});
  EXPECT_EQ(router->get_visible_child(), router->page("/"));
  // Asking for a page does not build it: a route not yet visited gives null.
  EXPECT_EQ(router->page("/search"), nullptr);

  auto& home = find<Gtk::Entry>(shown, "page /");
  testing::Pointer(shown).click(home);
  testing::Keyboard(shown).type("kept");
  router->go("/search");
  EXPECT_EQ(router->location(), "/search");
  EXPECT_EQ(router->get_visible_child(), router->page("/search"));
  router->go("/");
  router->go("/search");
  EXPECT_EQ(made, (std::vector<std::string>{"/", "/search"}));
  router->go("/");
  // The same address shows that the first entry itself was kept, not an equal one made again.
  EXPECT_EQ(&find<Gtk::Entry>(shown, "page /"), &home);
  EXPECT_EQ(home.get_text(), "kept");

  try {
    router->go("/nowhere");
    ADD_FAILURE() << "no error";
  } catch (const InvalidArgumentError& e) {
    EXPECT_STREQ(e.what(), "No route for /nowhere.");
  }
  // A failed go() leaves the location where it was.
  EXPECT_EQ(router->location(), "/");
}

}  // namespace
}  // namespace lumenar
