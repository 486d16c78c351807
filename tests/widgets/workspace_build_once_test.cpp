// The workspace is built once: a change of the title-bar choice or of the
// desktop's decoration layout keeps every widget it has (only the caption
// buttons, stateless leaves, are remade), so what a person was doing in a tab
// goes on: the focus, the text typed.

#include <gtkmm/entry.h>

#include <algorithm>
#include <set>

#include "features/app_shell/providers/desktop_title_bar_provider.h"
#include "features/app_shell/screens/desktop_workspace_screen.h"
#include "platform/channel_names.h"
#include "widgets/shell_fixture.h"

namespace lumenar {
namespace {

using testing::find;

class WorkspaceBuildOnceTest : public testing::ShellWidgetTest {
 protected:
  // The workspace with a text field in a tab, focused by a click and typed
  // into.
  void SetUp() override {
    testing::ShellWidgetTest::SetUp();
    if (IsSkipped()) return;
    // The first tab's body is a search field.
    WorkspaceScreens screens;
    screens.tabBodies[WorkspaceTabKind::search] = [this](Container&, int) {
      entry_ = Gtk::make_managed<Gtk::Entry>();
      entry_->set_name("tab-query");
      return entry_;
    };
    auto* workspace = Gtk::make_managed<DesktopWorkspaceScreen>(container(), std::move(screens));
    ASSERT_NE(entry_, nullptr);
    screen_ = &show(*workspace);
    testing::Pointer(*screen_).click(*entry_);
    testing::Keyboard(*screen_).type("John 3");
    ASSERT_TRUE(entry_->is_focus());
    ASSERT_EQ(entry_->get_text(), "John 3");
    before_ = kept();
  }

  // Every widget of the workspace but the caption buttons and their insides.
  std::set<Gtk::Widget*> kept() {
    std::set<Gtk::Widget*> widgets;
    for (Gtk::Widget* w : testing::allWidgets(screen_->content())) {
      bool inButton = false;
      for (Gtk::Widget* p = w; p && !inButton; p = p->get_parent()) inButton = dynamic_cast<CaptionButton*>(p);
      if (!inButton) widgets.insert(w);
    }
    return widgets;
  }

  void expectTabUntouched() {
    EXPECT_EQ(kept(), before_) << "widgets were replaced";
    EXPECT_EQ(entry_->get_parent(), &find(*screen_, "workspace-tab-area"));
    EXPECT_TRUE(entry_->is_focus());
    EXPECT_EQ(entry_->get_text(), "John 3");
    testing::Keyboard(*screen_).type("6");
    EXPECT_EQ(entry_->get_text(), "John 36") << "typing goes on where it was";
    testing::Keyboard(*screen_).tap(GDK_KEY_BackSpace);
  }

  void useSystemTitleBar(bool value) {
    container_->notifier(useSystemTitleBarProvider).setUseSystemTitleBar(value).detach();
    settle();
  }

  testing::TestWindow* screen_ = nullptr;
  Gtk::Entry* entry_ = nullptr;
  std::set<Gtk::Widget*> before_;
};

TEST_F(WorkspaceBuildOnceTest, SwitchingTheTitleBarKeepsTheTabAndItsFocus) {
  useSystemTitleBar(true);
  EXPECT_FALSE(find<HeaderDragRegion>(*screen_, "header-drag-region").enabled());
  EXPECT_FALSE(find<DesktopWindowResizeFrame>(*screen_, "resize-frame").edgesShown());
  expectTabUntouched();

  useSystemTitleBar(false);
  EXPECT_TRUE(find<HeaderDragRegion>(*screen_, "header-drag-region").enabled());
  EXPECT_TRUE(find<DesktopWindowResizeFrame>(*screen_, "resize-frame").edgesShown());
  expectTabUntouched();
}

TEST_F(WorkspaceBuildOnceTest, ANewDecorationLayoutOnlyRemakesTheCaptionButtons) {
  auto& bar = find<BrowserChromeBar>(*screen_, "chrome-bar");
  window_.messenger.deliver(kGtkDecorationLayoutEventsChannel, encodeSuccessEnvelope(CodecValue("close:maximize")));
  settle();
  EXPECT_EQ(bar.leadingButtons().controls(), std::vector<GtkWindowControl>{GtkWindowControl::close});
  EXPECT_EQ(bar.trailingButtons().controls(), std::vector<GtkWindowControl>{GtkWindowControl::maximize});
  EXPECT_TRUE(bar.leadingButtons().get_visible());
  expectTabUntouched();
}

}  // namespace
}  // namespace lumenar
