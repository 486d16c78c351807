/*
 * Checks how an editor's body is divided between a form, a preview and a one pixel divider.
 * editorAvailableBodyHeight first works out the room left in the dialog, and editorBodyLayout then
 * takes that as its upper limit. From a width of 640 on the two parts stand side by side, below
 * that they are stacked.
 */
#include "core/widgets/model/editor_body_layout.h"

#include <gtest/gtest.h>

namespace lumenar {
namespace {

TEST(EditorBodyLayoutTest, AvailableHeightLeavesRoomForTheHeaderAndTheErrorStrip) {
  // The header takes 72, and the error strip 48 more: 752 − 72 = 680, less 48 is 632. An unbounded
  // height stays unbounded rather than being reduced.
  EXPECT_EQ(editorAvailableBodyHeight(752, false), 680);
  EXPECT_EQ(editorAvailableBodyHeight(752, true), 632);
  EXPECT_EQ(editorAvailableBodyHeight(100, true), 0) << "never below 0";
  EXPECT_EQ(editorAvailableBodyHeight(kUnbounded, true), kUnbounded);
}

TEST(EditorBodyLayoutTest, WideBodiesPutTheFormBesideThePreview) {
  const EditorBodyLayout body = editorBodyLayout(900, 680, 100);
  EXPECT_TRUE(body.wide);
  EXPECT_EQ(body.width, 900);
  EXPECT_EQ(body.height, 384) << "a short form still gets 360 + 24";
  // The divider's pixel comes off before the split: 899 × 0.6 = 539.4 for the form and 359.6 for
  // the preview.
  EXPECT_DOUBLE_EQ(body.form.width, 539.4);
  EXPECT_EQ(body.form.height, 384);
  EXPECT_DOUBLE_EQ(body.verticalDivider.x, 539.4);
  EXPECT_EQ(body.verticalDivider.width, 1);
  EXPECT_DOUBLE_EQ(body.preview.x, 540.4);
  EXPECT_DOUBLE_EQ(body.preview.width, 359.6);
  EXPECT_EQ(body.horizontalDivider, Rect{}) << "unused, out of sight";
}

TEST(EditorBodyLayoutTest, NarrowBodiesStackTheFormAboveAShortPreview) {
  const EditorBodyLayout body = editorBodyLayout(639, 680, 100);
  EXPECT_FALSE(body.wide);
  EXPECT_EQ(body.height, 384);
  // The preview keeps 160 and the divider 1, so the form gets 384 − 161 = 223.
  EXPECT_EQ(body.form, (Rect{0, 0, 639, 223}));
  EXPECT_EQ(body.horizontalDivider, (Rect{0, 223, 639, 1}));
  EXPECT_EQ(body.preview, (Rect{0, 224, 639, 160}));
  EXPECT_EQ(body.verticalDivider, Rect{});
  EXPECT_EQ(editorFormWidth(639), 639);
  EXPECT_DOUBLE_EQ(editorFormWidth(640), 383.4) << "wide from 640 on";
}

TEST(EditorBodyLayoutTest, BodyHeightFollowsTheFormUpToWhatIsAvailable) {
  struct Case {
    const char* what;
    double available, formHeight, height;
  };
  // The body is the form's height plus 44, but no more than what is available: 500 gives 544, and
  // 900 would give 944 and is cut to 680.
  const Case cases[] = {
      {"tall form, room enough", 680, 500, 544},
      {"taller than the room", 680, 900, 680},
      {"with an error strip", editorAvailableBodyHeight(752, true), 900, 632},
      {"no height limit", kUnbounded, 900, 944},
      {"no room at all", 0, 500, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(editorBodyLayout(900, c.available, c.formHeight).height, c.height);
  }
  // A narrow body squeezed below the preview's inset gives the preview nothing
  // and never a negative size.
  const EditorBodyLayout squeezed = editorBodyLayout(300, 40, 500);
  EXPECT_EQ(squeezed.preview.height, 0);
  // The divider still takes its pixel out of the 40.
  EXPECT_EQ(squeezed.form.height, 39);
  EXPECT_EQ(editorBodyLayout(-5, 680, 10).width, 0);
}

}  // namespace
}  // namespace lumenar
