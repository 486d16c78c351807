// The integrated header as a person uses it: the drag region, the caption
// buttons and the resize frame, with real pointer events, checked by what
// they ask of the window manager.

#include <gtkmm/stack.h>

#include "core/theme/app_theme_stylesheet.h"
#include "features/app_shell/screens/desktop_workspace_screen.h"
#include "features/app_shell/widgets/app_shell_stylesheet.h"
#include "widgets/shell_fixture.h"

namespace lumenar {
namespace {

using testing::Pointer;
using testing::find;
using testing::findAllByName;
using Strings = std::vector<std::string>;

// Drives a DesktopWorkspaceScreen with pointer events and compares the requests that reach the
// fake window. calls() hands over the requests and empties the list, so each check sees only what
// happened since the one before. The fake's maximized, minimized and layout values are set before
// workspace() when the screen has to start with them, and raise() reports a change made later.
class TitleBarTest : public testing::ShellWidgetTest {
 protected:
  // The workspace with the integrated header; what it asked at start-up is
  // forgotten.
  testing::TestWindow& workspace(const std::string& settingsJson = "") {
    testing::TestWindow& shown = show(*Gtk::make_managed<DesktopWorkspaceScreen>(container(settingsJson), WorkspaceScreens{}));
    calls();
    return shown;
  }
};

TEST_F(TitleBarTest, DraggingTheRegionPastTheThresholdStartsTheWindowDragOnce) {
  testing::TestWindow& shown = workspace();
  Gtk::Widget& region = find(shown, "header-drag-region");
  Pointer pointer(shown);
  // On the empty part of the band, past the one tab.
  pointer.moveTo(region, region.get_allocated_width() / 2.0, 20);
  pointer.press();
  // This is about 3.6 pixels from the press, still under the threshold. The next two moves take it
  // to 23 and then 43 pixels across, both past it, yet only one drag may start.
  pointer.moveBy(3, 2);
  EXPECT_EQ(calls(), Strings{}) << "a press that has not moved far is still a click";
  pointer.moveBy(20, 0);
  pointer.moveBy(20, 0);
  pointer.release();
  EXPECT_EQ(calls(), Strings{"startDragging"});

  pointer.click(region);
  EXPECT_EQ(calls(), Strings{}) << "a click alone moves nothing";
}

TEST_F(TitleBarTest, DoubleClickingTheRegionMaximizesAndRestores) {
  testing::TestWindow& shown = workspace();
  Gtk::Widget& region = find(shown, "header-drag-region");
  Pointer pointer(shown);
  pointer.doubleClick(region);
  EXPECT_EQ(calls(), (Strings{"isMaximized", "maximize"}));
  // The fake window changes its own state on the request. The second double click asks for that
  // state again and therefore restores.
  ASSERT_TRUE(window_.maximized);
  pointer.doubleClick(region);
  EXPECT_EQ(calls(), (Strings{"isMaximized", "unmaximize"}));
}

TEST_F(TitleBarTest, TheSecondaryButtonOpensTheWindowMenu) {
  testing::TestWindow& shown = workspace();
  Pointer pointer(shown);
  Gtk::Widget& region = find(shown, "header-drag-region");
  pointer.moveTo(region, region.get_allocated_width() / 2.0, 20);
  // Button 3 is the secondary one in GDK. The menu is expected on the press, before the release.
  pointer.press(3);
  EXPECT_EQ(calls(), Strings{"popUpWindowMenu"});
  pointer.release(3);
}

// The two flags are the window's state before the click, and calls lists the expected requests in
// order. The minimize button asks for the state first, while the maximize button goes by the state
// it already shows.
struct CaptionCase {
  const char* name;
  std::string button;
  bool maximized;
  bool minimized;
  Strings calls;
};

TEST_F(TitleBarTest, EachCaptionButtonAsksForItsAction) {
  const std::vector<CaptionCase> cases = {
      {"minimize", "caption-minimize", false, false, {"isMinimized", "minimize"}},
      {"minimize while minimized", "caption-minimize", false, true, {"isMinimized", "restore"}},
      {"maximize", "caption-maximize", false, false, {"maximize"}},
      {"restore", "caption-maximize", true, false, {"unmaximize"}},
      {"close", "caption-close", false, false, {"close"}},
  };
  for (const CaptionCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before the workspace is built, because the maximize button takes its first state at
    // start-up. Each case gets a new workspace.
    window_.maximized = c.maximized;
    window_.minimized = c.minimized;
    testing::TestWindow& shown = workspace();
    Pointer(shown).click(find(shown, c.button));
    EXPECT_EQ(calls(), c.calls);
  }
}

TEST_F(TitleBarTest, TheMaximizeButtonShowsRestoreWhileTheWindowIsMaximized) {
  testing::TestWindow& shown = workspace();
  auto& button = find<CaptionButton>(shown, "caption-maximize");
  EXPECT_EQ(button.glyph(), CaptionButton::Glyph::maximize);
  // The flag comes before the event, because the screen answers the event by asking the window for
  // its state.
  window_.maximized = true;
  raise("maximize");
  EXPECT_EQ(button.glyph(), CaptionButton::Glyph::restore);
  Pointer(shown).click(button);
  // The isMaximized request comes from handling the event above. The click itself only asks to
  // unmaximize, as in the restore case of the caption button test.
  EXPECT_EQ(calls(), (Strings{"isMaximized", "unmaximize"}));
  raise("unmaximize");
  EXPECT_EQ(button.glyph(), CaptionButton::Glyph::maximize);
}

TEST_F(TitleBarTest, AWindowMaximizedAtTheStartShowsRestoreAtOnce) {
  window_.maximized = true;
  testing::TestWindow& shown = workspace();
  EXPECT_EQ(find<CaptionButton>(shown, "caption-maximize").glyph(), CaptionButton::Glyph::restore);
  // A maximized window has no edges to pull, so the resize frame is off as well.
  EXPECT_FALSE(find<DesktopWindowResizeFrame>(shown, "resize-frame").edgesShown());
}

std::vector<CaptionButton::Glyph> glyphsOf(DesktopWindowCaptionButtons& buttons) {
  std::vector<CaptionButton::Glyph> glyphs;
  for (CaptionButton* button : buttons.buttons()) {
    // Hidden buttons stay in the group's list, so only the visible ones count as shown.
    if (button->get_visible()) glyphs.push_back(button->glyph());
  }
  return glyphs;
}

// In a layout the colon parts the leading side from the trailing one: "close,minimize:maximize"
// puts close and minimize on the left and maximize on the right. The word menu adds no caption
// button. No value means that the desktop gave no answer.
struct LayoutCase {
  const char* name;
  std::optional<std::string> layout;
  std::vector<CaptionButton::Glyph> leading;
  std::vector<CaptionButton::Glyph> trailing;
};

TEST_F(TitleBarTest, CaptionButtonsStandWhereTheDecorationLayoutPutsThem) {
  using G = CaptionButton::Glyph;
  const std::vector<LayoutCase> cases = {
      {"no answer: the default", std::nullopt, {}, {G::minimize, G::maximize, G::close}},
      {"the desktop's default", "menu:minimize,maximize,close", {}, {G::minimize, G::maximize, G::close}},
      {"both ends", "close,minimize:maximize", {G::close, G::minimize}, {G::maximize}},
      {"left only", "close:", {G::close}, {}},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    window_.layout = c.layout;
    testing::TestWindow& shown = workspace();
    auto& bar = find<BrowserChromeBar>(shown, "chrome-bar");
    EXPECT_EQ(glyphsOf(bar.leadingButtons()), c.leading);
    EXPECT_EQ(glyphsOf(bar.trailingButtons()), c.trailing);
    // Each 46 x 40 button at its end of the bar, the drag region between them.
    const int width = bar.get_allocated_width();
    for (std::size_t i = 0; i < c.leading.size(); ++i) {
      EXPECT_EQ(bar.leadingButtons().buttons()[i]->get_allocation().get_x(), static_cast<int>(46 * i));
    }
    for (std::size_t i = 0; i < c.trailing.size(); ++i) {
      Gtk::Allocation a = bar.trailingButtons().buttons()[i]->get_allocation();
      // Counted from the right end: of three buttons the first ends at width - 92, the second at
      // width - 46 and the last at width.
      EXPECT_EQ(a.get_x() + a.get_width(), width - static_cast<int>(46 * (c.trailing.size() - 1 - i)));
      EXPECT_EQ(a.get_width(), 46);
      EXPECT_EQ(a.get_height(), 40);
    }
    // The drag region starts where the leading buttons end, at 92 for two of them and at 0 for
    // none.
    EXPECT_EQ(bar.dragRegion().get_allocation().get_x(), static_cast<int>(46 * c.leading.size()));
  }
}

TEST_F(TitleBarTest, GlyphsAreDrawnInTheTextColourInTheMiddleOfTheirButton) {
  // The glyph covers 18 to 28 across and 15 to 25 down, so 23, 20 is its middle. That point lies
  // on the minimize line and on the crossing of the close glyph, but in the hollow of the maximize
  // square, whose left side is at 18.
  struct GlyphCase {
    const char* button;
    int darkX, darkY;    // on a stroke
    int clearX, clearY;  // inside the glyph's cell, off every stroke
  };
  // In the theme's colours, as the application draws them.
  AppThemeStylesheet theme;
  theme.apply(AppTheme::themeData(ThemeSpec{}, Brightness::light));
  installAppShellStylesheet();
  // The 10-pixel glyph starts at 18, 15 in a 46 x 40 button.
  const std::vector<GlyphCase> cases = {
      {"caption-minimize", 23, 20, 23, 16},
      {"caption-maximize", 18, 20, 23, 20},
      {"caption-close", 23, 20, 23, 16},
  };
  testing::TestWindow& shown = workspace();
  for (const GlyphCase& c : cases) {
    SCOPED_TRACE(c.button);
    Gtk::Widget& button = find(shown, c.button);
    const testing::Rgb stroke = testing::pixelOf(button, c.darkX, c.darkY);
    const testing::Rgb clear = testing::pixelOf(button, c.clearX, c.clearY);
    // The three channels are added up and compared with 330, an average of 110 each: a stroke must
    // be darker and the ground beside it lighter.
    EXPECT_LT(stroke.r + stroke.g + stroke.b, 3 * 110) << testing::describe(stroke);
    EXPECT_GT(clear.r + clear.g + clear.b, 3 * 110) << testing::describe(clear);
  }
}

TEST_F(TitleBarTest, PressingAnEdgeOfTheFrameStartsResizingFromThatEdge) {
  testing::TestWindow& shown = workspace();
  struct EdgeCase {
    const char* edge;
    Strings calls;
  };
  for (const EdgeCase& c : std::vector<EdgeCase>{{"resize-left", {"startResizing(left)"}},
                                                 {"resize-bottomRight", {"startResizing(bottomRight)"}}}) {
    SCOPED_TRACE(c.edge);
    Pointer pointer(shown);
    // Each edge is a widget of its own, and the end of its name is the direction expected in the
    // request.
    pointer.moveToCentre(find(shown, c.edge));
    pointer.press();
    // Lets go of the button, so that the next edge starts with nothing pressed.
    pointer.release();
    EXPECT_EQ(calls(), c.calls);
  }
}

TEST_F(TitleBarTest, WithTheDesktopsTitleBarTheBandIsEmptyAndTheFrameIsOff) {
  testing::TestWindow& shown = workspace(R"({"desktop.useSystemTitleBar": true})");
  auto& bar = find<BrowserChromeBar>(shown, "chrome-bar");
  EXPECT_FALSE(bar.dragRegion().enabled());
  EXPECT_FALSE(bar.leadingButtons().get_visible());
  EXPECT_FALSE(bar.trailingButtons().get_visible());
  // The band keeps its height of 40 although its buttons are hidden and its drag region is
  // disabled.
  EXPECT_EQ(bar.get_allocated_height(), 40);
  EXPECT_FALSE(find<DesktopWindowResizeFrame>(shown, "resize-frame").edgesShown());
  EXPECT_FALSE(find(shown, "resize-left").get_visible());

  Pointer pointer(shown);
  pointer.doubleClick(bar);
  EXPECT_EQ(calls(), Strings{}) << "the desktop's title bar does that";
}

}  // namespace
}  // namespace lumenar
