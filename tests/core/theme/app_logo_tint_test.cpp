#include "core/theme/model/app_logo_tint.h"

#include <gtest/gtest.h>

namespace lumenar {
namespace {

TEST(AppLogoTintTest, OnlyTheExactInkIsReplaced) {
  const Color tint(0xFF3E3B96);
  EXPECT_EQ(tintAppLogoInk(Color(0xFF1F7A56), tint), tint);
  EXPECT_EQ(tintAppLogoInk(Color(0xFF1F7A57), tint), Color(0xFF1F7A57));
  EXPECT_EQ(tintAppLogoInk(Color(0x801F7A56), tint), Color(0x801F7A56));
  EXPECT_EQ(tintAppLogoInk(Color(0xFFFFFFFF), tint), Color(0xFFFFFFFF));
}

TEST(AppLogoTintTest, SvgColoursEqualToTheInkAreReplaced) {
  const std::string svg =
      R"(<svg><path fill="#1f7a56"/><path style="stroke:#1F7A56;fill:#1f7a57"/>)"
      R"(<rect fill="#1f7a56ff"/><rect fill="#1f7a5680"/><use href="#1f7a56b"/><g fill="#fff"/></svg>)";
  EXPECT_EQ(tintAppLogoSvg(svg, Color(0xFFC2505C)),
            R"(<svg><path fill="#c2505c"/><path style="stroke:#c2505c;fill:#1f7a57"/>)"
            R"(<rect fill="#c2505c"/><rect fill="#1f7a5680"/><use href="#1f7a56b"/><g fill="#fff"/></svg>)");
}

TEST(AppLogoTintTest, TheSpringSeedLeavesTheDrawingAsItIs) {
  const std::string svg = R"(<svg><path fill="#1f7a56"/><circle fill="#F7F4EE"/># #zz</svg>)";
  EXPECT_EQ(tintAppLogoSvg(svg, kAppLogoInk), svg);
  EXPECT_EQ(tintAppLogoSvg("", kAppLogoInk), "");
  EXPECT_EQ(tintAppLogoSvg("#", Color(0xFF000000)), "#");
}

TEST(AppLogoTintTest, TranslucentTintKeepsItsAlpha) {
  EXPECT_EQ(tintAppLogoSvg(R"(fill="#1F7A56")", Color(0x80102030)), R"(fill="#10203080")");
}

}  // namespace
}  // namespace lumenar
