#include <gtest/gtest.h>

#include <optional>

#include "field/play_windows.h"
#include "support/headless_machine.h"
#include "support/reserve_exchange.h"
#include "support/screen_text.h"

namespace temiros {
namespace {

struct Place {
  int x, y;
  int64_t atMs;
  bool operator==(const Place&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Place& p) {
  return os << "(" << p.x << "," << p.y << " at " << p.atMs << ")";
}

// The top-left corner of the carrier, found by the yellow blocks of its top row.
std::optional<std::pair<int, int>> CarrierAt(const ScreenCells& screen) {
  for (int y = 0; y < kScreenRows; ++y) {
    for (int x = 0; x < kScreenColumns; ++x) {
      const Cell& cell = screen[static_cast<size_t>(y * kScreenColumns + x)];
      if (cell.ch == 0xDB && cell.attr == 0x0E) return std::pair{x, y};
    }
  }
  return std::nullopt;
}

// A 2 x 3 carrier window standing at (x, y), and every place the screen showed it at while it
// slid: each step is presented while the pause after it runs.
struct SlideFixture : testing::Test {
  HeadlessMachine m;
  Game g{m};
  WindowId& carrier = g.windows.carrierWindow;
  std::vector<Place> shown;

  void StandAt(int x, int y) {
    CreatePlayWindow(g, carrier, x, y, x + 1, y + 2, 0);
    DrawReserveCell(g, carrier, 6, 1, 1);
    m.OnPresent([this](const ScreenCells& screen, int64_t nowMs) {
      if (auto at = CarrierAt(screen)) shown.push_back({at->first, at->second, nowMs});
    });
  }
  std::pair<int, int> FinalPlace() { return CarrierAt(g.screen.Compose()).value(); }
};

struct SlideCase {
  const char* name;
  int fromX, fromY, toX, toY, pause;
  std::vector<SlideStep> steps;  // every corner moved to, the target last
};

void PrintTo(const SlideCase& c, std::ostream* os) { *os << c.name; }

// The way back from the reserve: no step of the way there falls on a half column, so it passes
// the same corners in the other order, ending on the board.
std::vector<SlideStep> BackFromTheReserve() {
  std::vector<SlideStep> back(kReserveExchangePath.rbegin() + 1, kReserveExchangePath.rend());
  back.push_back({27, 7});
  return back;
}

class SlideWindowTest : public SlideFixture, public testing::WithParamInterface<SlideCase> {};

TEST_P(SlideWindowTest, MovesStepByStepWithAPauseAfterAllButTheLast) {
  const SlideCase& c = GetParam();
  StandAt(c.fromX, c.fromY);

  SlideWindow(g, carrier, c.fromX, c.toX, 1, c.fromY, c.toY, 2, c.pause);

  std::vector<Place> expected;
  for (size_t i = 0; i + 1 < c.steps.size(); ++i) {
    expected.push_back({c.steps[i].x, c.steps[i].y, static_cast<int64_t>(i) * c.pause});
  }
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(FinalPlace(), (std::pair{c.steps.back().x, c.steps.back().y}));
  EXPECT_EQ(m.NowMs(), static_cast<int64_t>(c.steps.size() - 1) * c.pause);
}

INSTANTIATE_TEST_SUITE_P(
    Slides, SlideWindowTest,
    testing::Values(SlideCase{"ToItsOwnPlace", 27, 7, 27, 7, 50, {{27, 7}}},
                    // Two columns a step, the last one cut at the target.
                    SlideCase{"FiveColumnsRight", 10, 5, 15, 5, 20, {{12, 5}, {14, 5}, {15, 5}}},
                    SlideCase{"FiveColumnsLeft", 15, 5, 10, 5, 20, {{13, 5}, {11, 5}, {10, 5}}},
                    SlideCase{"ThreeRowsUp", 10, 8, 10, 5, 20, {{10, 7}, {10, 6}, {10, 5}}},
                    // 2.5 columns a step: 12.5 rounds to the even 12.
                    SlideCase{"HalfColumnsRoundToEven", 10, 5, 15, 7, 20, {{12, 6}, {15, 7}}},
                    SlideCase{"ReserveExchange", 27, 7, 67, 19, 50, kReserveExchangePath},
                    SlideCase{"BackFromTheReserve", 67, 19, 27, 7, 50, BackFromTheReserve()}),
    [](const testing::TestParamInfo<SlideCase>& info) { return std::string(info.param.name); });

TEST_F(SlideFixture, TargetOffTheScreenIsIgnored) {
  // The far corner of a 2 x 3 window at these targets lands on column 80 or row 25.
  const std::pair<int, int> targets[] = {{79, 10}, {40, 23}, {79, 23}};
  StandAt(27, 7);
  const uint64_t version = g.screen.Version();
  for (const auto& [toX, toY] : targets) {
    SlideWindow(g, carrier, 27, toX, 1, 7, toY, 2, 50);
  }
  EXPECT_EQ(g.screen.Version(), version);
  EXPECT_EQ(m.NowMs(), 0);
  EXPECT_EQ(FinalPlace(), (std::pair{27, 7}));
}

TEST_F(SlideFixture, TargetTouchingTheScreenEdgeIsReached) {
  StandAt(74, 20);
  SlideWindow(g, carrier, 74, 78, 1, 20, 22, 2, 10);
  EXPECT_EQ(FinalPlace(), (std::pair{78, 22}));
}

}  // namespace
}  // namespace temiros
