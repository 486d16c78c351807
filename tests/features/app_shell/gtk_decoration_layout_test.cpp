/*
 * Checks how a desktop's button layout string becomes two lists of window controls, one from
 * before the colon and one from after it. Names keep their order and repeats stay, while unknown
 * names and empty entries drop out. If neither side keeps a control, the result is the default
 * layout.
 */
#include "features/app_shell/models/gtk_decoration_layout.h"

#include <gtest/gtest.h>

namespace lumenar {
namespace {

using C = GtkWindowControl;

TEST(ParseGtkDecorationLayoutTest, EveryExampleOfTheDesktop) {
  struct Case {
    const char* value;
    std::vector<C> leading;
    std::vector<C> trailing;
  };
  // The fallback is for the whole layout, not for one side: "close" leaves trailing empty, but
  // "Close:Minimize" loses both names to the case-sensitive match and gets these three.
  const std::vector<C> kDefaultTrailing{C::minimize, C::maximize, C::close};
  const Case cases[] = {
      {":minimize,maximize,close", {}, {C::minimize, C::maximize, C::close}},
      {"close,minimize:", {C::close, C::minimize}, {}},
      {"menu:close", {}, {C::close}},
      {"icon:", {}, kDefaultTrailing},
      {":", {}, kDefaultTrailing},
      {"", {}, kDefaultTrailing},
      {"close", {C::close}, {}},
      {"close,close:", {C::close, C::close}, {}},
      {" minimize , close : maximize", {C::minimize, C::close}, {C::maximize}},
      {"Close:Minimize", {}, kDefaultTrailing},
      {"appmenu:close,extra:stuff", {}, {C::close}},
      {"close,,minimize:", {C::close, C::minimize}, {}},
  };
  for (const auto& c : cases) {
    const GtkDecorationLayout layout = parseGtkDecorationLayout(c.value);
    EXPECT_EQ(layout.leading, c.leading) << '"' << c.value << '"';
    EXPECT_EQ(layout.trailing, c.trailing) << '"' << c.value << '"';
  }
}

TEST(ParseGtkDecorationLayoutTest, DefaultLayoutHasButtonsOnTheRightOnly) {
  const GtkDecorationLayout layout = GtkDecorationLayout::defaultLayout();
  EXPECT_FALSE(layout.hasLeading());
  EXPECT_TRUE(layout.hasTrailing());
  EXPECT_EQ(parseGtkDecorationLayout("menu:"), layout);
}

}  // namespace
}  // namespace lumenar
