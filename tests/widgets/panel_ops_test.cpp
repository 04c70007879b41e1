/*
 * Checks how panels are framed, titled, moved, hidden, coloured and blinked by reading back the
 * characters and attributes that end up on the screen. The fixture places one panel; tests that
 * need another take its id from g.windows and place it with MovePanel and ShowPanel before
 * drawing. A panel keeps its frame, title and colours between calls, so later expectations in a
 * test build on earlier calls. An attribute holds the background in its high four bits and the
 * text colour in its low four: 0x70 is black on light grey.
 */
#include "support/panel_fixture.h"

namespace temiros {
namespace {

const std::string kTop = "\u2500";     // ─
const std::string kDouble = "\u2550";  // ═

class PanelOpsTest : public PanelTest {
 protected:
  // The clock frame where the game has it: columns 37..74, rows 6..16, 36 inside.
  PanelOpsTest() {
    frame = g.windows.clockFrameWindow;
    MovePanel(g, frame, 37, 6, 74, 16, 0);
    ShowPanel(g, frame, 0);
  }
  std::string TopLine() const { return Text(6, 37, 74); }
  std::string BottomLine() const { return Text(16, 37, 74); }

  WindowId frame = 0;
};

TEST_F(PanelOpsTest, FramePanelSetsKeepsAndRemovesTheTitle) {
  const std::string bare = "\u250C" + Repeat(kTop, 36) + "\u2510";
  const std::string countDown =
      "\u250C" + Repeat(kTop, 11) + "  COUNT_DOWN  " + Repeat(kTop, 11) + "\u2510";

  // The title's 14 characters leave 22 of the 36 inside columns, 11 on each side. It fills columns
  // 49 to 62, so column 50 reads the title's colour and column 37 the frame's.
  FramePanel(g, frame, kSingleFramePanel, 'W', 'N', "  COUNT_DOWN  ", kTitleTopCentre);
  EXPECT_EQ(TopLine(), countDown);
  EXPECT_EQ(Attr(37, 6), 0x0F);
  EXPECT_EQ(Attr(50, 6), 0x0F);

  // A title that starts with Esc keeps the one there, even with a new frame.
  FramePanel(g, frame, kDoubleFramePanel, 'w', 'N', "\x1BX", kTitleTopCentre);
  EXPECT_EQ(TopLine(),
            "\u2554" + Repeat(kDouble, 11) + "  COUNT_DOWN  " + Repeat(kDouble, 11) + "\u2557");
  EXPECT_EQ(Attr(37, 6), 0x07);

  // Other kinds keep the frame and its colours; "" takes the title away.
  FramePanel(g, frame, 0, 'W', 'W', "", kTitleTopCentre);
  EXPECT_EQ(TopLine(), "\u2554" + Repeat(kDouble, 36) + "\u2557");
  // The letters W and W would have given 0xFF, so 0x07 proves they were ignored.
  EXPECT_EQ(Attr(37, 6), 0x07);

  FramePanel(g, frame, kSingleFramePanel, 'W', 'N', "", kTitleTopCentre);
  EXPECT_EQ(TopLine(), bare);
}

TEST_F(PanelOpsTest, FramePanelPlacesTheTitle) {
  struct Case {
    int place;
    std::string top;
    std::string bottom;
  };
  const std::string plainTop = "\u250C" + Repeat(kTop, 36) + "\u2510";
  const std::string plainBottom = "\u2514" + Repeat(kTop, 36) + "\u2518";
  // ABCD leaves 32 of the 36 columns: 16 on each side when centred, all 32 before it at the right.
  // Place 3 draws no title.
  const Case cases[] = {
      {kTitleTopCentre, "\u250C" + Repeat(kTop, 16) + "ABCD" + Repeat(kTop, 16) + "\u2510",
       plainBottom},
      {kTitleTopRight, "\u250C" + Repeat(kTop, 32) + "ABCD\u2510", plainBottom},
      {kTitleBottomRight, plainTop, "\u2514" + Repeat(kTop, 32) + "ABCD\u2518"},
      {3, plainTop, plainBottom},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.place);
    // Takes away the title of the case before; otherwise the ABCD at the bottom right would still
    // stand when place 3 expects two plain lines.
    FramePanel(g, frame, kSingleFramePanel, 'W', 'N', "", kTitleTopCentre);
    FramePanel(g, frame, kSingleFramePanel, 'W', 'N', "ABCD", c.place);
    EXPECT_EQ(TopLine(), c.top);
    EXPECT_EQ(BottomLine(), c.bottom);
  }
}

TEST_F(PanelOpsTest, HiddenPanelStaysHiddenWhenMovedAndComesBackBlack) {
  const WindowId last = g.windows.lastWindow;
  MovePanel(g, last, 63, 17, 71, 23, 0);
  ShowPanel(g, last, 0);
  ClearPanelTo(g, last, 'w');
  g.screen.PutText("KOL");
  // Without this the backdrop checks after hiding would prove nothing.
  ASSERT_EQ(Attr(63, 17), 0x70);

  HidePanel(g, last, 0);
  EXPECT_EQ(Attr(63, 17), kBackdropAttr);
  EXPECT_EQ(Attr(71, 23), kBackdropAttr);

  MovePanel(g, last, 10, 2, 20, 4, 0);
  EXPECT_EQ(Attr(10, 2), kBackdropAttr);
  EXPECT_EQ(Attr(63, 17), kBackdropAttr);

  ShowPanel(g, last, 0);
  for (int y = 2; y <= 4; ++y) {
    EXPECT_EQ(Text(y, 10, 20), std::string(11, ' '));
    EXPECT_EQ(ScreenColours(Cells(), 10, y, 20, y)[0], Repeat("00", 11));
  }

  // Shown right after hiding, the panel stands on the parking rectangle (on top of the other
  // panels parked there, so it shows in a colour of its own).
  HidePanel(g, last, 0);
  ShowPanel(g, last, 0);
  ClearPanelTo(g, last, 'W');
  // The panel covers columns 74 to 75 and rows 20 to 21, inside a ring of 17. Hiding gave up its
  // place at 10, 2, so a panel must be moved again before it is shown there.
  EXPECT_EQ(ScreenColours(Cells(), 73, 19, 76, 22),
            (std::vector<std::string>{"17171717", "17F0F017", "17F0F017", "17171717"}));
  EXPECT_EQ(Attr(10, 2), kBackdropAttr);
}

TEST_F(PanelOpsTest, LetterZeroTakesTheDefaultsOfTheDrawingState) {
  const WindowId panel = g.windows.bigLeftWindow;
  MovePanel(g, panel, 39, 7, 72, 15, 0);
  ShowPanel(g, panel, 0);
  g.panel.digitTextLetter = 'w';
  g.panel.digitBackLetter = 'n';

  ClearPanelTo(g, panel, 0);
  EXPECT_EQ(BackgroundAt(Cells(), 39, 7), 8);
  SetPanelColours(g, panel, 0, 0);
  g.screen.PutText("A");
  EXPECT_EQ(Attr(39, 7), 0x87);
  SetPanelColours(g, panel, 'N', 'W');
  g.screen.PutText("B");
  EXPECT_EQ(Attr(40, 7), 0xF0);
  // Setting colours redraws nothing.
  EXPECT_EQ(Attr(41, 7), 0x80);
  ClearPanelTo(g, panel, 'w');
  EXPECT_EQ(Attr(39, 7), 0x70);
}

TEST_F(PanelOpsTest, MessagePanelBlinksAndAlarms) {
  const WindowId box = g.windows.escWindow;
  MovePanel(g, box, 5, 4, 13, 8, 0);
  ShowMessagePanel(g, box, "\x1BZZ", 0);
  EXPECT_EQ(Text(4, 5, 13), "\u250C" + Repeat(kTop, 7) + "\u2510");
  EXPECT_EQ(Attr(5, 4), 0x07);
  EXPECT_EQ(Attr(6, 5), 0x70);

  // Five characters in seven inside columns leave one line character on each side; column 8, read
  // below, is the E.
  ShowMessagePanel(g, box, " Esc ", 0);
  EXPECT_EQ(Text(4, 5, 13), "\u250C\u2500 Esc \u2500\u2510");

  // The frame alternates black on light grey and white on black; the title goes with it.
  const int phases[] = {0x70, 0x0F, 0x70};
  for (int attr : phases) {
    const int64_t before = m.NowMs();
    BlinkPanelFrame(g, box, 500);
    EXPECT_EQ(Attr(5, 4), attr);
    EXPECT_EQ(Attr(8, 4), attr);
    EXPECT_EQ(m.NowMs() - before, 500);
  }
  // The phase flips with each blink and is kept in g, so an odd number of blinks ends on the other
  // phase.
  EXPECT_EQ(g.pacing.blinkPhase, 1);

  AlarmPanelFrame(g, box, 30);
  EXPECT_EQ(Text(4, 5, 13), "\u2554\u2550 Esc \u2550\u2557");
  EXPECT_EQ(Attr(13, 8), 0xF0);
  ASSERT_EQ(m.Tones().size(), 1u);
  EXPECT_EQ(m.Tones()[0].hz, 500);
  EXPECT_EQ(m.Tones()[0].lengthMs, 5);
  // The 5 ms tone comes first and the 30 ms pause after it.
  EXPECT_EQ(m.NowMs() - m.Tones()[0].startMs, 35);
}

}  // namespace
}  // namespace temiros
