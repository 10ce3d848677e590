// The size steps by which a caption is made to fit its box.
#include "ui/caption_fit.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using ui::fit::Area;

TEST(CaptionFitTest, TheNextSizeScalesByTheOvershootAndIsAlwaysSmaller) {
  const Area room{0, 0, 100, 30};
  const struct {
    int inkWidth, inkHeight;
    double pixels;
    int next;
  } rows[] = {
      {101, 20, 20.0, 19},  // a pixel or two over: a pixel smaller, not scaled
      {102, 32, 20.0, 19},  // two over each way
      {102, 20, 13.5, 13},  // a fractional size: the whole size below
      {103, 20, 40.0, 38},  // scaled: 40 × 100/103
      {104, 20, 20.0, 19},  // scaled to 19.2: still at least a pixel smaller
      {200, 20, 20.0, 10},  // twice too wide
      {50, 60, 20.0, 10},   // twice too high
      {125, 60, 20.0, 10},  // both: the tighter way wins
      {1000, 20, 20.0, 6},  // never below the least legible size
      {101, 20, 6.0, 6},    // already there
  };
  for (const auto& row : rows) {
    EXPECT_EQ(ui::fit::smallerSize(row.inkWidth, row.inkHeight, room, row.pixels), row.next)
        << row.inkWidth << "×" << row.inkHeight << " at " << row.pixels;
  }
}

TEST(CaptionFitTest, ADesignedFaceShrinksByAtMostFifteenPercent) {
  const struct { int pixels, least; } rows[] = {{20, 17}, {13, 12}, {7, 6}, {40, 34}};
  for (const auto& row : rows) EXPECT_EQ(ui::fit::leastDesignedPixels(row.pixels), row.least);
}

TEST(CaptionFitTest, TheEstimatedWidthIsTheWidestLineOfRoundedAdvances) {
  const struct {
    std::vector<double> advances;
    int pixels, width;
  } rows[] = {
      {{0.5, 0.5}, 10, 10},
      {{0.25, 0.25}, 10, 6},              // each 2.5 rounds up: 3 + 3
      {{0.5, 0.5, 0, 1.0, 0.5}, 10, 15},  // the second line is the wider
      {{1.0, 0, 0.5}, 10, 10},            // the first is
      {{}, 10, 0},
  };
  for (const auto& row : rows)
    EXPECT_EQ(ui::fit::estimatedWidth(row.advances, row.pixels), row.width);
}

TEST(CaptionFitTest, ALabelsBoxAllowsATenthMoreInWholePixels) {
  const struct {
    int width, height;
    int boxWidth, boxHeight;
  } rows[] = {{100, 30, 110, 33}, {9, 19, 9, 20}, {255, 14, 280, 15}};
  for (const auto& row : rows) {
    const Area box = ui::fit::labelBox({0, 0, row.width, row.height});
    EXPECT_EQ(box.width, row.boxWidth) << row.width;
    EXPECT_EQ(box.height, row.boxHeight) << row.height;
  }
}

}  // namespace
