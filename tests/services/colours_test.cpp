// The colour letters, game colour codes, grey codes and their contrasts.
#include "services/colours.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <set>
#include <string>

#include "services/random.h"
#include "support/headless_machine.h"
#include "support/screen_text.h"

namespace temiros {
namespace {

// Checks the lookups that turn a letter or number code into a colour. They answer the colour and
// also keep results in g.colours, so what an earlier call left there matters when a code is
// unknown. Table tests hand rows of code, colour and contrast to ExpectLookups, which uses a fresh
// game for each row; the edge tests make several calls in one game to see what stays.
struct ColourCase {
  int code;
  int16_t colour;
  int16_t contrast;
};

using Lookup = int16_t (*)(Game&, int8_t);

// Runs the lookup on each case in a fresh game whose two results start at 6 and 3, and checks
// the answer and the colour and contrast it leaves in g.colours (a lookup that keeps no contrast
// passes none).
void ExpectLookups(Lookup lookup, int16_t ColourState::*colour, int16_t ColourState::*contrast,
                   std::initializer_list<ColourCase> cases) {
  for (const ColourCase& c : cases) {
    SCOPED_TRACE(c.code);
    HeadlessMachine m;
    Game g(m);
    g.colours.*colour = 6;
    // No row expects a contrast of 3, so a lookup that forgets to set it fails.
    if (contrast != nullptr) g.colours.*contrast = 3;
    EXPECT_EQ(lookup(g, static_cast<int8_t>(c.code)), c.colour);
    EXPECT_EQ(g.colours.*colour, c.colour);
    if (contrast != nullptr) {
      EXPECT_EQ(g.colours.*contrast, c.contrast);
    }
  }
}

TEST(ColourOfLetter, LettersAndColourNumbersWithTheirContrast) {
  // A lambda without captures converts to the plain function pointer Lookup, which has no room for
  // the third argument.
  const Lookup withContrast = [](Game& g, int8_t code) { return ColourOfLetter(g, code, true); };
  ExpectLookups(
      withContrast, &ColourState::letterColour, &ColourState::letterContrast,
      {
          {'N', 0, 15},  {'B', 1, 15}, {'G', 2, 15},  {'2', 2, 15}, {'C', 3, 15}, {'R', 4, 15},
          {'M', 5, 15},  {'K', 6, 15}, {'w', 7, 15},  {'s', 7, 15}, {'S', 8, 7},  {'n', 8, 7},
          {'b', 9, 15},  {'1', 9, 15}, {'g', 10, 15}, {'c', 11, 0}, {'3', 11, 0}, {'r', 12, 15},
          {'m', 13, 15}, {'Y', 14, 0}, {'W', 15, 0},  {0, 0, 15},   {7, 7, 15},   {8, 8, 7},
          {11, 11, 0},   {12, 12, 15}, {14, 14, 0},   {15, 15, 0},
      });
}

TEST(ColourOfLetter, EdgeCodes) {
  HeadlessMachine m;
  Game g(m);
  ColourOfLetter(g, 'r', true);

  // Without contrast the contrast of the previous lookup stays.
  EXPECT_EQ(ColourOfLetter(g, 11, false), 11);
  // Colour 11 would bring contrast 0, so 15 can only be what the lookup of 'r' left.
  EXPECT_EQ(g.colours.letterContrast, 15);

  // A letter outside the table keeps the previous colour and takes its contrast.
  EXPECT_EQ(ColourOfLetter(g, 'x', true), 11);
  EXPECT_EQ(g.colours.letterContrast, 0);
  // 16 is one past the last colour number and is treated like an unknown letter.
  EXPECT_EQ(ColourOfLetter(g, 16, true), 11);

  // A negative code answers 0 and touches nothing.
  g.colours.letterContrast = 5;
  EXPECT_EQ(ColourOfLetter(g, static_cast<int8_t>(0x80), true), 0);
  EXPECT_EQ(ColourOfLetter(g, -1, true), 0);
  EXPECT_EQ(g.colours.letterColour, 11);
  EXPECT_EQ(g.colours.letterContrast, 5);
  // Unknown codes are silent here, whereas GreyOf can buzz for them.
  EXPECT_TRUE(m.Tones().empty());
}

TEST(GameColourOf, PieceCodesAndFrameLetters) {
  // Small numbers are piece codes here, not colour numbers: 4 gives colour 12, whereas
  // ColourOfLetter takes 7 as colour 7 itself.
  ExpectLookups(GameColourOf, &ColourState::cellColour, &ColourState::cellContrast,
                {
                    {1, 9, 15},
                    {2, 2, 15},
                    {3, 11, 0},
                    {4, 12, 15},
                    {5, 5, 15},
                    {6, 14, 0},
                    {'N', 0, 15},
                    {'n', 8, 7},
                    {'w', 7, 15},
                    {'W', 15, 0},
                });
}

TEST(GameColourOf, ZeroAndNegativeCodesChangeNothing) {
  for (const int code : {0, -1, -128}) {
    HeadlessMachine m;
    Game g(m);
    GameColourOf(g, 6);
    // The lookup of 6 left contrast 0; 9 is a value that no table row gives, so finding it
    // afterwards proves that nothing was written.
    g.colours.cellContrast = 9;
    EXPECT_EQ(GameColourOf(g, static_cast<int8_t>(code)), 0);
    EXPECT_EQ(g.colours.cellColour, 14);
    EXPECT_EQ(g.colours.cellContrast, 9);
    EXPECT_EQ(m.NowMs(), 0);
  }
}

TEST(GameColourOf, UnknownCodeReportsItselfWaitsAndKeepsThePreviousColour) {
  struct Case {
    int16_t gameState;
    int64_t waitMs;  // 25 + 1500, or only the pause after, at a fifth, while playing
  };
  for (const Case c : {Case{0, 1525}, Case{2, 1525}, Case{1, 300}}) {
    SCOPED_TRACE(c.gameState);
    HeadlessMachine m;
    Game g(m);
    const WindowId w = g.screen.OpenWindow(0, 0, 79, 24, 7, 0);
    g.screen.GotoXY(3, 2);
    GameColourOf(g, 4);
    g.flow.gameState = GameState{c.gameState};
    // This wipes the 15 left by the lookup of 4, so the 15 expected below must be worked out anew
    // from the kept colour 12.
    g.colours.cellContrast = 3;

    EXPECT_EQ(GameColourOf(g, 'x'), 12);
    EXPECT_EQ(g.colours.cellColour, 12);
    EXPECT_EQ(g.colours.cellContrast, 15);
    EXPECT_EQ(m.NowMs(), c.waitMs);
    EXPECT_TRUE(m.Tones().empty());

    std::string expected = "  ";
    for (int i = 0; i < 10; ++i) expected += " ckl=x";
    // Two blanks and ten times six characters make 62, so 18 blanks fill the line to 80.
    expected += std::string(80 - expected.size(), ' ');
    EXPECT_EQ(ScreenText(g.screen.Compose(), 1), expected);
    g.screen.CloseWindow(w);
  }
}

TEST(ContrastOf, OnlyCyanAndYellowGetBlack) {
  // This rule differs from the contrasts ColourOfLetter leaves: colour 8 gets 15 here but 7 there,
  // and colour 15 gets 15 here but 0 there.
  const ColourCase cases[] = {
      {11, 0, 0}, {14, 0, 0}, {15, 15, 15}, {8, 15, 15}, {0, 15, 15}, {7, 15, 15}, {12, 15, 15},
  };
  for (const ColourCase& c : cases) {
    SCOPED_TRACE(c.code);
    HeadlessMachine m;
    Game g(m);
    g.colours.letterContrast = 4;
    EXPECT_EQ(ContrastOf(g, c.code), c.contrast);
    EXPECT_EQ(g.colours.letterContrast, c.contrast);
  }
}

TEST(GreyOf, CodesAndLetters) {
  // GreyOf is checked without a contrast, so the third number of each row is not looked at.
  ExpectLookups(GreyOf, &ColourState::greyColour, nullptr,
                {
                    {1, 15, 0},
                    {'W', 15, 0},
                    {2, 7, 0},
                    {'w', 7, 0},
                    {3, 8, 0},
                    {'n', 8, 0},
                    {4, 0, 0},
                    {'N', 0, 0},
                });
}

TEST(GreyOf, ZeroPicksARandomGreyOfTheTable) {
  // Indexed by the number drawn, 1 to 4; entry 0 only fills the place, as 0 is the request for a
  // random grey and is never drawn.
  constexpr int16_t kGreyByCode[] = {0, 15, 7, 8, 0};
  HeadlessMachine m;
  Game g(m);
  std::set<int16_t> seen;
  for (int i = 0; i < 200; ++i) {
    const int16_t colour = GreyOf(g, 0);
    // These two are assertions because the number indexes the table next, and one out of range
    // must end the test first.
    ASSERT_GE(g.random.lastRandom, 1);
    ASSERT_LE(g.random.lastRandom, 4);
    EXPECT_EQ(colour, kGreyByCode[g.random.lastRandom]);
    EXPECT_EQ(g.colours.greyColour, colour);
    seen.insert(colour);
    m.AdvanceMs(10);  // the next hundredth of a second reseeds differently
  }
  EXPECT_EQ(seen, (std::set<int16_t>{0, 7, 8, 15}));
}

TEST(GreyOf, UnknownCodeBuzzesAndAnswersLightRed) {
  struct Case {
    int16_t gameState;
    uint8_t soundOn;
    bool buzz;
  };
  for (const Case c : {Case{0, 1, true}, Case{1, 1, false}, Case{0, 0, false}}) {
    SCOPED_TRACE(c.gameState * 10 + c.soundOn);
    HeadlessMachine m;
    Game g(m);
    GreyOf(g, 'n');
    g.flow.gameState = GameState{c.gameState};
    g.pacing.soundOn = c.soundOn;
    EXPECT_EQ(GreyOf(g, 'x'), 12);
    EXPECT_EQ(GreyOf(g, 5), 12);
    // The answer 12 is not stored: 8 is still the result of 'n'.
    EXPECT_EQ(g.colours.greyColour, 8);
    if (c.buzz) {
      // One tone for each of the two unknown codes, and each holds the game for its 5000 ms, which
      // makes 10000.
      ASSERT_EQ(m.Tones().size(), 2u);
      EXPECT_EQ(m.Tones()[0].hz, 25);
      EXPECT_EQ(m.Tones()[0].lengthMs, 5000);
      EXPECT_EQ(m.NowMs(), 10000);
    } else {
      EXPECT_TRUE(m.Tones().empty());
      EXPECT_EQ(m.NowMs(), 0);
    }
  }
}

}  // namespace
}  // namespace temiros
