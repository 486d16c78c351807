/*
 * Checks the recolouring of the app logo, in which one exact ink colour is replaced by a tint and
 * other colours stay. Single colours are tried first, then the same rule on SVG text, where a
 * colour can be spelled in several ways. The last test applies it to the shipped drawing, which
 * ties that asset to the spellings the replacement understands.
 */
#include "core/theme/model/app_logo_tint.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace lumenar {
namespace {

TEST(AppLogoTintTest, OnlyTheExactInkIsReplaced) {
  const Color tint(0xFF3E3B96);
  EXPECT_EQ(tintAppLogoInk(Color(0xFF1F7A56), tint), tint);
  // One step of blue away, or the same colour with another alpha, is not the ink: there is no
  // tolerance.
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
  // Replacing the ink by itself must give the same text back. The loose `#` and `#zz` are not
  // colours and have to be copied as they are.
  const std::string svg = R"(<svg><path fill="#1f7a56"/><circle fill="#F7F4EE"/># #zz</svg>)";
  EXPECT_EQ(tintAppLogoSvg(svg, kAppLogoInk), svg);
  EXPECT_EQ(tintAppLogoSvg("", kAppLogoInk), "");
  // A `#` as the last character has no digits after it, so the scan must stop at the end of the
  // text.
  EXPECT_EQ(tintAppLogoSvg("#", Color(0xFF000000)), "#");
}

TEST(AppLogoTintTest, TranslucentTintKeepsItsAlpha) {
  // `Color` has its alpha first (0x80102030) but SVG has it last, so 80 moves to the end.
  EXPECT_EQ(tintAppLogoSvg(R"(fill="#1F7A56")", Color(0x80102030)), R"(fill="#10203080")");
}

// The shipped drawing gives the tint every coloured part: once tinted, its
// only colours are the tint and white, and it names no colour in a form the
// tint would miss.
TEST(AppLogoTintTest, TheShippedDrawingTakesTheTintInEveryColouredPart) {
  std::ifstream file(std::string(LUMENAR_SOURCE_DIR) + "/assets/graphics/LumenarAppLogo.svg");
  ASSERT_TRUE(file) << "no logo drawing in the assets";
  std::stringstream text;
  text << file.rdbuf();
  const std::string svg = text.str();
  // Paint given by attribute, as a hexadecimal colour or none (no colour
  // names, rgb() or styles).
  EXPECT_EQ(svg.find("style="), std::string::npos);
  const std::regex paint("\\b(fill|stroke|stop-color)=\"([^\"]*)\"");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), paint); it != std::sregex_iterator(); ++it) {
    const std::string value = (*it)[2];
    EXPECT_TRUE(value == "none" || std::regex_match(value, std::regex("#[0-9a-fA-F]{6}"))) << it->str();
  }
  const std::string tinted = tintAppLogoSvg(svg, Color(0xFF3E3B96));
  std::set<std::string> colours;
  // Takes the longest run of digits up to a word boundary, so a colour is collected whole and not
  // as a shorter prefix. The set compares text, so white must be spelled in lower case.
  const std::regex hex("#[0-9a-fA-F]{3,8}\\b");
  for (auto it = std::sregex_iterator(tinted.begin(), tinted.end(), hex); it != std::sregex_iterator(); ++it) {
    colours.insert(it->str());
  }
  EXPECT_EQ(colours, (std::set<std::string>{"#3e3b96", "#ffffff"}));
}

}  // namespace
}  // namespace lumenar
