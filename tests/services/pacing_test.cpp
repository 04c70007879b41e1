// Pauses, tones, the chime and bright backgrounds against the virtual clock and the tone log.
#include "services/pacing.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/headless_machine.h"

namespace temiros {
namespace {

// Checks pauses, tones, the chime and the blink setting by the virtual milliseconds they use up
// and the tones they log. The functions take the game state and the sound switch from the Game, so
// each case sets what it needs before the call. State 1 is the timed game, where unforced waits
// shrink to a fifth.
TEST(Pause, ShrinksToAFifthOnlyInTheTimedGameAndOnlyWhenNotForced) {
  struct Case {
    int16_t gameState;
    int n;
    bool forced;
    int64_t waitMs;
  };
  // The fifth is a whole-number division: 9 gives 1 and 4 gives 0, so a very short pause vanishes
  // in the timed game. A negative length waits for nothing, forced or not.
  const Case cases[] = {
      {1, 150, false, 30}, {1, 150, true, 150}, {1, 4, false, 0},     {1, 5, false, 1},
      {1, 9, false, 1},    {1, 4, true, 4},     {0, 150, false, 150}, {2, 150, false, 150},
      {0, 0, false, 0},    {0, -20, false, 0},  {1, -20, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.gameState << " " << c.n << " " << c.forced);
    HeadlessMachine m;
    Game g(m);
    g.flow.gameState = GameState{c.gameState};
    Pause(g, c.n, c.forced);
    EXPECT_EQ(m.NowMs(), c.waitMs);
  }
}

struct PlayedTone {
  int hz;
  int64_t startMs;
  int64_t lengthMs;
  // The defaulted comparison lets EXPECT_EQ compare whole vectors, so a missing, extra or
  // misplaced tone fails a case.
  bool operator==(const PlayedTone&) const = default;
};

std::vector<PlayedTone> Played(const HeadlessMachine& m) {
  std::vector<PlayedTone> played;
  for (const Tone& t : m.Tones()) played.push_back({t.hz, t.startMs, t.lengthMs});
  return played;
}

TEST(PlaySound, GatesCodesAndLengths) {
  struct Case {
    int16_t gameState;
    uint8_t soundOn;
    // Codes 1 and 2 stand for 1000 and 500 Hz; 25, 50 and 100 are their own frequency.
    int code, length, pauseAfter;
    bool forced;
    std::vector<PlayedTone> tones;
    int64_t totalMs;
  };
  const std::vector<Case> cases = {
      // Outside the timed game everything at full length.
      {0, 1, 1, 2, 100, false, {{1000, 0, 2}}, 102},
      {0, 1, 2, 50, 10, false, {{500, 0, 50}}, 60},
      {0, 1, 25, 200, 0, false, {{25, 0, 200}}, 200},
      {0, 1, 50, 30, 0, false, {{50, 0, 30}}, 30},
      {0, 1, 100, 30, 5, false, {{100, 0, 30}}, 35},
      {2, 1, 2, 50, 10, false, {{500, 0, 50}}, 60},
      // Code 0 sounds nothing but keeps both pauses.
      {0, 1, 0, 25, 1500, false, {}, 1525},
      // The timed game: an unforced tone is silent, only its pause after remains, at a fifth.
      {1, 1, 1, 2, 100, false, {}, 20},
      {1, 0, 1, 2, 100, false, {}, 20},
      {1, 1, 7, 100, 100, false, {}, 20},
      // Sound off silences unforced tones and their pauses.
      {0, 0, 2, 50, 10, false, {}, 0},
      // A forced tone passes both gates; its pauses are ordinary ones.
      {1, 1, 25, 200, 0, true, {{25, 0, 40}}, 40},
      {1, 0, 2, 100, 50, true, {{500, 0, 20}}, 30},
      {0, 0, 25, 200, 0, true, {{25, 0, 200}}, 200},
      // Not a tone code: nothing at all.
      {0, 1, 7, 100, 100, true, {}, 0},
      {0, 1, 7, 100, 100, false, {}, 0},
      {0, 1, -1, 100, 100, true, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << c.gameState << " sound " << int(c.soundOn)
                                    << " code " << c.code << " forced " << c.forced);
    HeadlessMachine m;
    Game g(m);
    g.flow.gameState = GameState{c.gameState};
    g.pacing.soundOn = c.soundOn;
    // In the timed game a forced tone of 100 with a pause of 50 takes 20 + 10 = 30 ms. Code 7
    // unforced still costs its pause there, 100 / 5 = 20, but forced it costs nothing.
    PlaySound(g, c.code, c.length, c.pauseAfter, c.forced);
    EXPECT_EQ(Played(m), c.tones);
    EXPECT_EQ(m.NowMs(), c.totalMs);
  }
}

TEST(PlaySound, NegativeLengthLeavesTheToneOnUntilTheNextSound) {
  HeadlessMachine m;
  Game g(m);
  PlaySound(g, kToneBeep, -1, 100);
  // With a negative length the call returns at once, and even the pause of 100 is left out.
  EXPECT_EQ(m.NowMs(), 0);
  ASSERT_EQ(m.Tones().size(), 1u);
  EXPECT_EQ(m.Tones()[0].lengthMs, -1);

  // The tone sounds on through this pause, and the click that starts at 70 ends it, so its logged
  // length turns from -1 into 70.
  Pause(g, 70);
  PlaySound(g, kToneClick, 3, 0);
  EXPECT_EQ(Played(m), (std::vector<PlayedTone>{{500, 0, 70}, {1000, 70, 3}}));

  // A silent sound switches a tone left on off at its end.
  PlaySound(g, kToneBuzz, -5, 0, true);
  PlaySound(g, kToneNone, 10, 0);
  // Silence adds no entry to the log, so the last one is still the buzz, ended after the 10 ms.
  EXPECT_EQ(m.Tones().back().hz, 25);
  EXPECT_EQ(m.Tones().back().lengthMs, 10);
}

TEST(PlayChime, ThreeNotesShrinkingInTheTimedGameSilencedOnlyBySoundOff) {
  struct Case {
    int16_t gameState;
    uint8_t soundOn;
    std::vector<PlayedTone> tones;
    int64_t totalMs;
  };
  // Each note is divided by itself in the timed game: 99, 201 and 299 become 19, 40 and 59,
  // together 118, where a fifth of the whole 599 would be 119. The closing pause of 1000 becomes
  // 200, and with sound off it is skipped along with the notes.
  const std::vector<Case> cases = {
      {0, 1, {{499, 0, 99}, {2001, 99, 201}, {999, 300, 299}}, 599 + 1000},
      {2, 1, {{499, 0, 99}, {2001, 99, 201}, {999, 300, 299}}, 599 + 1000},
      {1, 1, {{499, 0, 19}, {2001, 19, 40}, {999, 59, 59}}, 118 + 200},
      {0, 0, {}, 0},
      {1, 0, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.gameState << " " << int(c.soundOn));
    HeadlessMachine m;
    Game g(m);
    g.flow.gameState = GameState{c.gameState};
    g.pacing.soundOn = c.soundOn;
    PlayChime(g, 1000);
    EXPECT_EQ(Played(m), c.tones);
    EXPECT_EQ(m.NowMs(), c.totalMs);
  }
}

TEST(SetBrightBackgrounds, StopsBlinkingThenPauses) {
  for (const int16_t state : {0, 1}) {
    HeadlessMachine m;
    Game g(m);
    g.flow.gameState = GameState{state};
    // Blinking must be on at the start, or the check after the call would prove nothing.
    ASSERT_TRUE(m.Blinking());
    SetBrightBackgrounds(g);
    EXPECT_FALSE(m.Blinking());
    EXPECT_EQ(m.NowMs(), state == 1 ? 20 : 100);
  }
}

}  // namespace
}  // namespace temiros
