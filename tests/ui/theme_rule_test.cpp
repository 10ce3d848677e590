// The rule that decides between a theme's look and the design's, on the
// colours and insets real themes give (read from them under GTK+ 2).
#include "ui/theme_rule.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ui::Look;
using ui::Rgb;
using ui::Surfaces;

constexpr Rgb rgb(unsigned value) {
  return {static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 8),
          static_cast<unsigned char>(value)};
}

// GTK's own look: window and face, the face under the pointer, the trough.
const Surfaces kDesign{rgb(0xdcdad5), rgb(0xdcdad5), rgb(0xeeebe7), rgb(0xc4c2bd)};

struct Row {
  const char* name;
  Surfaces theme;
  int captionInk;
  Look expected;
};

std::string rowName(const ::testing::TestParamInfo<Row>& info) {
  return info.param.name;
}

class FormsLookTest : public ::testing::TestWithParam<Row> {};

TEST_P(FormsLookTest, KeepsTheThemeOnlyWhereTheFixedColoursAndTheCaptionStayLegible) {
  EXPECT_EQ(ui::formsLook(GetParam().theme, kDesign, GetParam().captionInk), GetParam().expected);
}

constexpr int kUnknown = ui::kInkUnknown;
const Surfaces kMateria{rgb(0xf9f9f9), rgb(0xf9f9f9), rgb(0xf9f9f9), rgb(0xf9f9f9)};

INSTANTIATE_TEST_SUITE_P(
    Themes, FormsLookTest,
    ::testing::Values(Row{"GtksOwn", kDesign, kUnknown, Look::Theme},
                      // light themes, also with white faces and a coloured band (Numix)
                      Row{"Materia", kMateria, kUnknown, Look::Theme},
                      Row{"Arc",
                          {rgb(0xf5f6f7), rgb(0xf5f6f7), rgb(0xfbfbfc), rgb(0xdadee1)},
                          kUnknown,
                          Look::Theme},
                      Row{"Numix",
                          {rgb(0xeeeeee), rgb(0xffffff), rgb(0xffffff), rgb(0xeeeeee)},
                          kUnknown,
                          Look::Theme},
                      Row{"Clearlooks",
                          {rgb(0xedeceb), rgb(0xf6f6f5), rgb(0xfbfbfa), rgb(0xd7d5d3)},
                          kUnknown,
                          Look::Theme},
                      // mid-grey: window and faces darker than GTK's grey
                      Row{"Greybird",
                          {rgb(0xcecece), rgb(0xd2d2d2), rgb(0xdddddd), rgb(0xd7d7d7)},
                          kUnknown,
                          Look::Design},
                      Row{"Oxygen",
                          {rgb(0xd6d2d0), rgb(0xdfdcd9), rgb(0xdfdcd9), rgb(0xd6d2d0)},
                          kUnknown,
                          Look::Design},
                      // coloured: a bluish grey, and a pale yellow that is lighter than GTK's grey
                      Row{"ThinIce",
                          {rgb(0xd3d3dd), rgb(0xd3d3dd), rgb(0xe5e5f7), rgb(0xc1c1cc)},
                          kUnknown,
                          Look::Design},
                      Row{"PaleYellow",
                          {rgb(0xffffe0), rgb(0xffffe0), rgb(0xffffe0), rgb(0xf0f0c0)},
                          kUnknown,
                          Look::Theme},
                      Row{"Dark",
                          {rgb(0x33393b), rgb(0x33393b), rgb(0x33393b), rgb(0x33393b)},
                          kUnknown,
                          Look::Design},
                      // one surface alone is enough
                      Row{"DarkerFaceOnly",
                          {rgb(0xf0f0f0), rgb(0xd0d0d0), rgb(0xf0f0f0), rgb(0xf0f0f0)},
                          kUnknown,
                          Look::Design},
                      Row{"DarkerUnderThePointer",
                          {rgb(0xf0f0f0), rgb(0xf0f0f0), rgb(0xd0d0d0), rgb(0xf0f0f0)},
                          kUnknown,
                          Look::Design},
                      Row{"DarkerTrough",
                          {rgb(0xf0f0f0), rgb(0xf0f0f0), rgb(0xf0f0f0), rgb(0xb0b0b0)},
                          kUnknown,
                          Look::Design},
                      // the fitted caption: 9 pixels of ink at least
                      Row{"CaptionOfNine", kMateria, 9, Look::Theme},
                      Row{"CaptionOfEight", kMateria, 8, Look::Design},
                      Row{"CaptionOfEightOnGtksOwn", kDesign, 8, Look::Design}),
    rowName);

TEST(ContrastRatio, FollowsWcag) {
  EXPECT_NEAR(ui::contrastRatio(rgb(0x000000), rgb(0xffffff)), 21.0, 1e-9);
  EXPECT_NEAR(ui::contrastRatio(rgb(0xffffff), rgb(0x000000)), 21.0, 1e-9);
  EXPECT_NEAR(ui::contrastRatio(rgb(0xff0000), rgb(0xffffff)), 4.0, 0.01);
  // red and green on GTK's own window colour, the levels they are held to
  EXPECT_NEAR(ui::contrastRatio(rgb(0xff0000), rgb(0xdcdad5)), 2.87, 0.01);
  EXPECT_NEAR(ui::contrastRatio(rgb(0x008000), rgb(0xdcdad5)), 3.68, 0.01);
}

TEST(KeptInsets, NoneWiderThanTheDesignsOthersTheThemes) {
  const ui::ButtonInsets design{2, 2, 0, 0, 0, 0, 1, 0};
  // Materia: a frame of 4 and a focus line of 2
  const ui::ButtonInsets materia = ui::keptInsets({4, 4, 0, 0, 0, 0, 2, 0}, design);
  EXPECT_EQ(materia.frameX, 2);
  EXPECT_EQ(materia.frameY, 2);
  EXPECT_EQ(materia.focusLine, 1);
  // a thin frame stays thin; padding and focus padding go
  const ui::ButtonInsets thin = ui::keptInsets({1, 0, 3, 3, 2, 2, 1, 2}, design);
  EXPECT_EQ(thin.frameX, 1);
  EXPECT_EQ(thin.frameY, 0);
  EXPECT_EQ(thin.innerLeft + thin.innerRight + thin.innerTop + thin.innerBottom, 0);
  EXPECT_EQ(thin.focusPadding, 0);
}

TEST(KeepsButtonDrawing, OnlyWhereTheThemesFrameFitsTheDesignsRoom) {
  const ui::ButtonInsets design{2, 2, 0, 0, 0, 0, 1, 0};
  // a wide focus line or padding is taken back without redrawing the frame
  EXPECT_TRUE(ui::keepsButtonDrawing({2, 2, 3, 3, 3, 3, 2, 2}, design));
  EXPECT_TRUE(ui::keepsButtonDrawing({1, 0, 0, 0, 0, 0, 1, 0}, design));
  // Materia and Arc: frames of 4
  EXPECT_FALSE(ui::keepsButtonDrawing({4, 4, 0, 0, 0, 0, 2, 0}, design));
  EXPECT_FALSE(ui::keepsButtonDrawing({2, 3, 0, 0, 0, 0, 1, 0}, design));
}

}  // namespace
