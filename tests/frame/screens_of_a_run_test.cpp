// A whole two-minute run, watched screen by screen: the opening curtain, the requisites box, the
// start screen, the countdown, the end of time, the final score, the last blow and the closing
// line, in that order; the result line; and the screen and keyboard toggles given back.
#include <gtest/gtest.h>

#include "frame/program_run.h"
#include "frame/texts.h"

namespace temiros {
namespace {

constexpr std::string_view kTagline =
    "__\"TEMiROS\"______PLAYING_STIMULATOR_for_COMPLEX_MENTAL_WORK________\"TEMiROS\"_";
// The subject's label in the requisites box, written once the curtain has risen.
constexpr Landmark kSubjectLabel = {"subject", 19, 25, "Subject"};

class ScreensOfARun : public ProgramRun {};

TEST_F(ScreensOfARun, ShowsEachScreenInOrderAndWritesTheLine) {
  m.SetKeyboardFlags(kCapsLock | kScrollLock);
  uint8_t flagsInPlay = 0xFF;
  OnEveryScreen([&](const ScreenCells&, int64_t) {
    if (GameStartMs() >= 0 && flagsInPlay == 0xFF) flagsInPlay = m.KeyboardFlags();
  });
  const std::vector<const Landmark*> order = {
      &kCurtainDown, &kRequisites, &kSubjectLabel, &kPressAnyKey, &kForward,
      &kCountDown,   &kTimeIsOver, &kScoreTitle,   &kLastBlow,    &kClosing};
  for (const Landmark* l : order) Track(*l);
  TypeRequisites("S07", 2);
  CueStartKey();
  CueGameMs(3000, 'a');
  CueGameMs(4000, '0');
  CueLastBlow('0');
  CueFinalScreen('x');

  ASSERT_EQ(Run(), 0);

  for (size_t i = 0; i < order.size(); ++i) {
    EXPECT_GE(First(*order[i]).ms, 0) << order[i]->name << " never shown";
    if (i > 0) {
      EXPECT_LT(First(*order[i - 1]).ms, First(*order[i]).ms) << order[i]->name;
    }
  }
  EXPECT_EQ(CuesLeft(), 0u);

  // The opening curtain down on row 24: the block-letter title on rows 10..16 from column 9,
  // black on dark grey, with the two accents over columns 43..46 of its fifth and sixth rows.
  const ScreenCells& curtain = First(kCurtainDown).cells;
  for (int i = 0; i < 7; ++i) {
    std::string row = CellBytes(curtain, 10 + i, 9, 62);
    std::string expected = TitleRow(i);
    if (i == 4 || i == 5) {
      EXPECT_EQ(row.substr(34, 4), "\xDC\xDC\xDC\xDC") << "accent on title row " << i;
      row.replace(34, 4, "....");
      expected.replace(34, 4, "....");
    }
    EXPECT_EQ(row, expected) << "title row " << i;
  }
  EXPECT_EQ(ScreenColours(curtain, 9, 10, 10, 10)[0], "8080");
  EXPECT_EQ(ScreenColours(curtain, 43, 14, 43, 15), (std::vector<std::string>{"8F", "9C"}));
  EXPECT_EQ(ScreenText(curtain, 23, 1, 78), std::string(78, '_'));
  EXPECT_EQ(ScreenText(curtain, 24, 1, 1), "‼");

  // The requisites box, yellow on light blue with its double frame, under the risen curtain.
  const ScreenCells& dialog = First(kSubjectLabel).cells;
  EXPECT_EQ(ScreenText(dialog, 17, 22, 31), "╔════════ ");
  EXPECT_EQ(ScreenText(dialog, 23, 22, 22), "╚");
  EXPECT_EQ(ScreenText(dialog, 23, 58, 58), "╝");
  EXPECT_EQ(ScreenColours(dialog, 25, 19, 25, 19)[0], "9E");
  EXPECT_EQ(ScreenText(dialog, 15, 1, 1), "‼");

  // The start screen: the typed tagline on row 1 and the time of game blinking for a key.
  const ScreenCells& start = First(kPressAnyKey).cells;
  EXPECT_EQ(CellBytes(start, 1, 1, 77), kTagline);
  EXPECT_EQ(CellBytes(start, 2, 1, kInstitutionLine.size()), kInstitutionLine);
  EXPECT_EQ(ScreenText(start, 6, 37, 37), "┌");

  // Time over: the two Q cells replace the colour swatch above the middle column.
  const ScreenCells& over = First(kTimeIsOver).cells;
  EXPECT_EQ(ScreenText(over, 5, 27, 28), "QQ");
  EXPECT_EQ(ScreenColours(over, 27, 5, 28, 5)[0], "F0F0");

  // After the glide the board stands on columns 14..27 and the clock frame from column 30.
  const ScreenCells& score = First(kScoreTitle).cells;
  EXPECT_EQ(ScreenText(score, 6, 30, 30), "┌");
  EXPECT_EQ(BackgroundAt(score, 14, 7), 7);
  EXPECT_EQ(BackgroundAt(score, 27, 21), 7);
  EXPECT_EQ(ScreenText(score, 4, 20, 21), "QQ");

  // The final screen lowers the curtain once the subject has pressed X.
  EXPECT_TRUE(Shows(m.Presented(), kCurtainDown));

  const std::string line = FileBytes("S07.tr5");
  EXPECT_EQ(line, LineFromCounters());
  EXPECT_EQ(line.rfind("0,S07_|_2->", 0), 0u) << line;

  // The toggles: Num Lock alone while the program runs, the ones found at start afterwards.
  EXPECT_EQ(flagsInPlay, kNumLock);
  EXPECT_EQ(m.KeyboardFlags(), kCapsLock | kScrollLock);
  // Every window closed: the screen is as it was before the program started.
  Screen untouched;
  EXPECT_EQ(g.screen.Compose(), untouched.Compose());
}

}  // namespace
}  // namespace temiros
