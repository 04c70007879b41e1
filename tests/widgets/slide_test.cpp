/*
 * Checks the path a sliding box takes and the slide itself. SlidePath turns a start and a target
 * into a list of places, tested from a table; SlideBox then moves an open box along that path with
 * a pause between steps. The box is found on the screen by its background colour 14, and the
 * machine's clock tells how long the slide took.
 */
#include <vector>

#include "support/box_fixture.h"
#include "support/reserve_exchange.h"
#include "widgets/slide_path.h"

namespace temiros {
namespace {

struct SlideCase {
  const char* name;
  int fromX, toX, fromY, toY;
  // The start is left out unless it is also the target. A level slide goes two columns a step with
  // a shorter last one; when both directions change, the shorter distance gives the number of
  // steps. From 6, 9 to 38, 22 that is 13 steps of 32 / 13 columns: 8.46 gives 8, 10.92 gives 11.
  std::vector<SlideStep> path;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SlideCase.
void PrintTo(const SlideCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const SlideCase kSlides[] = {
    {"same place", 10, 10, 5, 5, {{10, 5}}},
    {"horizontal 5 columns", 10, 15, 5, 5, {{12, 5}, {14, 5}, {15, 5}}},
    {"horizontal leftwards", 15, 10, 5, 5, {{13, 5}, {11, 5}, {10, 5}}},
    {"vertical 3 rows up", 4, 4, 9, 6, {{4, 8}, {4, 7}, {4, 6}}},
    {"diagonal", 3, 6, 2, 5, {{4, 3}, {5, 4}, {6, 5}}},
    {"KOL box to the bottom", 6, 38, 9, 22,
     {{8, 10}, {11, 11}, {13, 12}, {16, 13}, {18, 14}, {21, 15}, {23, 16}, {26, 17}, {28, 18},
      {31, 19}, {33, 20}, {36, 21}, {38, 22}}},
    {"reserve exchange", 27, 67, 7, 19, kReserveExchangePath},
    {"steeper than wide", 5, 7, 2, 8, {{6, 5}, {7, 8}}},
    // Halves round to even: 8.5 becomes 8, 9.5 becomes 10, in either direction.
    {"half rounds down to even", 6, 11, 0, 2, {{8, 1}, {11, 2}}},
    {"half rounds up to even", 7, 12, 0, 2, {{10, 1}, {12, 2}}},
    {"half leftwards to even", 11, 6, 2, 0, {{8, 1}, {6, 0}}},
};
// clang-format on

class SlidePathTest : public ::testing::TestWithParam<SlideCase> {};

TEST_P(SlidePathTest, StepsFromTable) {
  const SlideCase& c = GetParam();
  EXPECT_EQ(SlidePath(c.fromX, c.toX, c.fromY, c.toY), c.path);
}

// GoogleTest takes only letters, digits and underscores in these names, and they must differ after
// the replacement too.
INSTANTIATE_TEST_SUITE_P(Slides, SlidePathTest, ::testing::ValuesIn(kSlides), [](const auto& info) {
  std::string name = info.param.name;
  for (char& ch : name) {
    // The cast matters because isalnum is undefined for negative char values.
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return name;
});

struct Shot {
  CellRect at;
  int64_t ms;
};

using SlideBoxTest = BoxTest;

TEST_F(SlideBoxTest, FollowsThePathWithAPauseBetweenSteps) {
  Open(6, 9, 16, 11);
  std::vector<Shot> shots;
  m.OnPresent([&shots](const ScreenCells& cells, int64_t ms) {
    shots.push_back({FindBackground(cells, 14), ms});
  });
  const int64_t start = m.NowMs();
  SlideBox(g, box, 6, 38, 10, 9, 22, 2, 75);

  // Each pause presents the step before it; the last step comes with no pause after it.
  const std::vector<SlideStep> path = SlidePath(6, 38, 9, 22);
  // The path has 13 steps, so 12 pauses are seen, 900 ms in all.
  ASSERT_EQ(shots.size(), path.size() - 1);
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    EXPECT_EQ(shots[i].at, (CellRect{path[i].x, path[i].y, path[i].x + 10, path[i].y + 2}))
        << "step " << i;
  }
  EXPECT_EQ(m.NowMs() - start, 12 * 75);
  EXPECT_EQ(FindBackground(Cells(), 14), (CellRect{38, 22, 48, 24}));
}

TEST_F(SlideBoxTest, ToTheSamePlaceMovesOnceWithoutPause) {
  Open(10, 5, 14, 7);
  const int64_t start = m.NowMs();
  SlideBox(g, box, 10, 10, 4, 5, 5, 2, 75);
  EXPECT_EQ(m.NowMs(), start);
  EXPECT_EQ(FindBackground(Cells(), 14), (CellRect{10, 5, 14, 7}));
}

TEST_F(SlideBoxTest, SlidesTheBoxFromItsGivenStartNotFromWhereItStands) {
  Open(0, 0, 4, 2);
  SlideBox(g, box, 20, 25, 4, 10, 10, 2, 0);
  EXPECT_EQ(FindBackground(Cells(), 14), (CellRect{25, 10, 29, 12}));
}

TEST_F(SlideBoxTest, TargetOffTheScreenDoesNothing) {
  struct Case {
    int toX, width, toY, height;
  };
  // The box ends at toX + width and toY + height; 79 and 24 are the last column and row.
  Open(10, 5, 14, 7);
  // 76 + 4 ends on column 80 and 23 + 2 on row 25, each just past the edge in one direction while
  // the other fits.
  for (const Case c : {Case{76, 4, 5, 2}, Case{10, 4, 23, 2}}) {
    const int64_t start = m.NowMs();
    SlideBox(g, box, 10, c.toX, c.width, 5, c.toY, c.height, 50);
    EXPECT_EQ(m.NowMs(), start);
    EXPECT_EQ(FindBackground(Cells(), 14), (CellRect{10, 5, 14, 7}));
    // The refusal is silent, unlike that of TypeText, which sounds a tone.
    EXPECT_TRUE(m.Tones().empty());
  }
  // Ending exactly on the last column and row is still on the screen.
  SlideBox(g, box, 10, 75, 4, 5, 22, 2, 0);
  EXPECT_EQ(FindBackground(Cells(), 14), (CellRect{75, 22, 79, 24}));
}

}  // namespace
}  // namespace temiros
