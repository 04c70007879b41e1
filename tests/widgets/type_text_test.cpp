#include <vector>

#include "support/box_fixture.h"

namespace temiros {
namespace {

struct Shot {
  std::string text;  // screen columns 1..4 of row 0
  bool spinner;      // a black-on-white cell shows
};

class TypeTextTest : public BoxTest {
 protected:
  TypeTextTest() { Open(0, 0, 20, 2); }

  std::vector<Shot> TypeAndWatch(std::string_view text) {
    std::vector<Shot> shots;
    m.OnPresent([&shots](const ScreenCells& cells, int64_t) {
      bool spinner = false;
      for (int x = 1; x <= 4; ++x) {
        spinner |= BackgroundAt(cells, x, 0) == 15 && ForegroundAt(cells, x, 0) == 0;
      }
      shots.push_back({ScreenText(cells, 0, 1, 4), spinner});
    });
    TypeText(g, box, 10, text, 'W', 'B', 2, 1);
    m.OnPresent(nullptr);
    return shots;
  }
};

TEST_F(TypeTextTest, SpinnerThenBlankThenCharacterWithClicksButForUnderscore) {
  const std::vector<Shot> shots = TypeAndWatch("ab_c");
  const std::vector<std::string> expected = {
      "/   ",  "    ", "a   ",  // a: spinner, blank, letter (shown during its click)
      "a-  ",  "a   ", "ab  ",  //
      "ab\\ ", "ab  ", "ab_ ",  // the underscore is shown at its silent pause
      "ab_|",  "ab_ ", "ab_c",
  };
  ASSERT_EQ(shots.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(shots[i].text, expected[i]) << "shot " << i;
    // The spinner is black on white; the typed text is white on blue.
    EXPECT_EQ(shots[i].spinner, i % 3 == 0) << "shot " << i;
  }
  EXPECT_EQ(ScreenColours(Cells(), 1, 0, 4, 0)[0], "1F1F1F1F");

  // Per character: 2 x 10 spinner, 10 blank, a 1 ms click but for "_", then 10.
  ASSERT_EQ(m.Tones().size(), 3u);
  const int64_t starts[] = {30, 71, 152};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(m.Tones()[i].hz, 1000);
    EXPECT_EQ(m.Tones()[i].lengthMs, 1);
    EXPECT_EQ(m.Tones()[i].startMs, starts[i]);
  }
  EXPECT_EQ(m.NowMs(), 163);
}

TEST_F(TypeTextTest, BlankIsTypedSilently) {
  TypeAndWatch("a b");
  EXPECT_EQ(Text(0, 1, 3), "a b");
  EXPECT_EQ(m.Tones().size(), 2u);
}

TEST_F(TypeTextTest, DuringTheGameClicksAreSilentAndPausesAFifth) {
  g.flow.gameState = GameState::kTimedGame;
  TypeAndWatch("ab_c");
  EXPECT_EQ(Text(0, 1, 4), "ab_c");
  EXPECT_TRUE(m.Tones().empty());
  EXPECT_EQ(m.NowMs(), 4 * (4 + 2 + 2));
}

TEST_F(TypeTextTest, OffTheScreenTypesNothing) {
  TypeText(g, box, 10, "abc", 'W', 'B', 2, 25);
  EXPECT_EQ(Text(0, 0, 4), "Er   ");
  ASSERT_EQ(m.Tones().size(), 1u);
  EXPECT_EQ(m.Tones()[0].hz, 25);
  EXPECT_EQ(m.NowMs(), 500);
}

}  // namespace
}  // namespace temiros
