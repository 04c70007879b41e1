// The machine core's rules, through the test station's virtual time: what each call returns
// and how long it waits. The clock-read rule is the one the program's cost rests on: an empty
// poll and the first two reads of a second return at once, the third sleeps until a key or the
// next whole second.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/headless_machine.h"

namespace temiros {
namespace {

enum class Call { kClock, kPeek, kTake, kFlush, kDelay, kSound, kNoSound, kStop };

struct Step {
  Call call;
  int argument;    // the pause's units or the tone's frequency
  int64_t result;  // what the call returns (ClockSeconds, PeekKey, TakeKey); ignored otherwise
  int64_t waitMs;  // how much virtual time the call takes
};

struct Typed {
  KeyWord key;
  int64_t atMs;
};

struct CoreCase {
  const char* name;
  int64_t startMs;  // virtual time when the first call is made; the clock reads 1000 at 0 ms
  std::vector<Typed> keys;
  std::vector<Step> steps;
};

constexpr int kNone = 0;

Step Clock(int32_t seconds, int64_t waitMs) { return {Call::kClock, kNone, seconds, waitMs}; }
Step Peek(KeyWord key) { return {Call::kPeek, kNone, key, 0}; }
Step Take(KeyWord key, int64_t waitMs) { return {Call::kTake, kNone, key, waitMs}; }
Step Flush() { return {Call::kFlush, kNone, 0, 0}; }
Step Pause(int units, int64_t waitMs) { return {Call::kDelay, units, 0, waitMs}; }
Step Sound(int hz) { return {Call::kSound, hz, 0, 0}; }
Step Quiet() { return {Call::kNoSound, kNone, 0, 0}; }
Step Stop() { return {Call::kStop, kNone, 0, 0}; }

int64_t Make(HeadlessMachine& m, const Step& step) {
  switch (step.call) {
    case Call::kClock:
      return m.ClockSeconds();
    case Call::kPeek:
      return m.PeekKey();
    case Call::kTake:
      return m.TakeKey();
    case Call::kFlush:
      m.FlushKeys();
      break;
    case Call::kDelay:
      m.Delay(step.argument);
      break;
    case Call::kSound:
      m.Sound(step.argument);
      break;
    case Call::kNoSound:
      m.NoSound();
      break;
    case Call::kStop:
      m.RequestStop();
      break;
  }
  return step.result;
}

void PrintTo(const CoreCase& c, std::ostream* out) { *out << c.name; }

class MachineCoreTest : public ::testing::TestWithParam<CoreCase> {};

TEST_P(MachineCoreTest, EachCallReturnsAndWaitsAsTheRulesSay) {
  const CoreCase& c = GetParam();
  HeadlessMachine m;
  m.SetMaxIdleMs(60'000);
  for (const Typed& typed : c.keys) m.Key(typed.key, typed.atMs);
  m.AdvanceMs(c.startMs);
  int index = 0;
  for (const Step& step : c.steps) {
    SCOPED_TRACE("step " + std::to_string(index++) + " at " + std::to_string(m.NowMs()) + " ms");
    const int64_t before = m.NowMs();
    EXPECT_EQ(Make(m, step), step.result);
    EXPECT_EQ(m.NowMs() - before, step.waitMs);
  }
}

constexpr KeyWord kA = 0x1E61;
constexpr KeyWord kB = 0x3062;
constexpr KeyWord kC = 0x2E63;

INSTANTIATE_TEST_SUITE_P(
    Sequences, MachineCoreTest,
    ::testing::Values(
        // A polling loop: two reads of a second return at once, the third sleeps to the next
        // second. The read that wakes in the new second is its first, so the loop wakes once a
        // second from then on.
        CoreCase{"ThirdReadOfASecondSleepsUntilTheNext",
                 300,
                 {},
                 {Clock(1000, 0), Clock(1000, 0), Clock(1001, 700), Clock(1001, 0),
                  Clock(1002, 1000), Clock(1002, 0), Clock(1003, 1000)}},
        // Empty polls between the reads take no time and do not start the count again.
        CoreCase{"EmptyPollsLeaveTheCountAsItIs",
                 300,
                 {},
                 {Clock(1000, 0), Peek(0), Clock(1000, 0), Peek(0), Peek(0), Clock(1001, 700)}},
        // Anything else (a pause, a tone switch) starts the count again: a caller that reads the
        // clock between its own work never sleeps. Once nothing but reads follows, the second
        // read of the second sleeps.
        CoreCase{"OtherCallsStartTheCountAgain",
                 300,
                 {},
                 {Clock(1000, 0), Clock(1000, 0), Pause(5, 5), Clock(1000, 0), Sound(440),
                  Clock(1000, 0), Quiet(), Clock(1000, 0), Clock(1001, 695)}},
        // A key ends the sleep at once, in the same second, and the count starts again.
        CoreCase{"AKeyEndsTheSleep",
                 300,
                 {{kA, 450}},
                 {Clock(1000, 0), Clock(1000, 0), Clock(1000, 150), Clock(1000, 0), Peek(kA),
                  Peek(kA), Take(kA, 0), Clock(1000, 0), Clock(1001, 550)}},
        // TakeKey waits for the next key; the keys come in order, each at its time.
        CoreCase{"TakeKeyWaitsForTheKey",
                 300,
                 {{kA, 2500}, {kB, 2500}, {kC, 4000}},
                 {Peek(0), Take(kA, 2200), Peek(kB), Take(kB, 0), Peek(0), Take(kC, 1500)}},
        // Pauses take their units in milliseconds; none takes no time.
        CoreCase{"PausesTakeTheirUnits",
                 0,
                 {},
                 {Pause(1, 1), Pause(250, 250), Pause(0, 0), Pause(-5, 0), Clock(1000, 0)}},
        // A flush throws away the keys typed so far, not those still to come.
        CoreCase{"AFlushThrowsAwayTypeAhead",
                 300,
                 {{kA, 0}, {kB, 100}, {kC, 2000}},
                 {Flush(), Peek(0), Take(kC, 1700), Flush(), Peek(0)}},
        // A stop from outside: no wait waits any more, and every key is Esc.
        CoreCase{"AStopEndsEveryWait",
                 300,
                 {{kA, 5000}},
                 {Clock(1000, 0), Stop(), Clock(1000, 0), Clock(1000, 0), Clock(1000, 0),
                  Peek(kEscKey), Take(kEscKey, 0), Pause(1000, 0), Flush(), Take(kEscKey, 0)}}),
    [](const ::testing::TestParamInfo<CoreCase>& info) { return std::string(info.param.name); });

// Tone switches are stamped by the pace clock: a tone lasts the pauses the game made while it
// sounded.
TEST(MachineCoreTones, ATonesLengthIsThePausesItSoundedOver) {
  HeadlessMachine m;
  m.AdvanceMs(40);
  m.Sound(1000);
  m.Delay(1);
  m.NoSound();
  m.Delay(20);
  m.Sound(500);
  m.Delay(3);
  m.Delay(6);
  m.Sound(800);  // a new tone ends the one sounding
  m.Delay(2);
  m.NoSound();
  ASSERT_EQ(m.Tones().size(), 3u);
  const Tone want[] = {{1000, 40, 1}, {500, 61, 9}, {800, 70, 2}};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(m.Tones()[i].hz, want[i].hz);
    EXPECT_EQ(m.Tones()[i].startMs, want[i].startMs);
    EXPECT_EQ(m.Tones()[i].lengthMs, want[i].lengthMs);
  }
}

// A tone for a pause is Sound, Delay and NoSound: the same tones and the same pace after it,
// with its NoSound handed to the station before the pause, stamped at the pause's deadline.
TEST(MachineCoreTones, SoundForIsSoundDelayNoSoundWithTheEndToldAtOnce) {
  struct Telling : HeadlessMachine {
    std::vector<int64_t> offsToldAtMs;
    void SoundBetween(int hz, int64_t onNs, int64_t offNs) override {
      offsToldAtMs.push_back(NowMs());
      HeadlessMachine::SoundBetween(hz, onNs, offNs);
    }
  };
  auto play = [](HeadlessMachine& m, bool together) {
    m.AdvanceMs(40);
    for (const auto& [hz, units] : {std::pair{1000, 1}, {500, 7}, {800, 0}}) {
      if (together) {
        m.SoundFor(hz, units);
      } else {
        m.Sound(hz);
        if (units > 0) m.Delay(units);
        m.NoSound();
      }
      m.Delay(5);
    }
    m.Sound(250);
    m.Delay(3);
    m.NoSound();
  };
  HeadlessMachine apart;
  Telling together;
  play(apart, false);
  play(together, true);
  ASSERT_EQ(together.Tones().size(), apart.Tones().size());
  for (size_t i = 0; i < apart.Tones().size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(together.Tones()[i].hz, apart.Tones()[i].hz);
    EXPECT_EQ(together.Tones()[i].startMs, apart.Tones()[i].startMs);
    EXPECT_EQ(together.Tones()[i].lengthMs, apart.Tones()[i].lengthMs);
  }
  EXPECT_EQ(together.NowMs(), apart.NowMs());
  EXPECT_EQ(together.offsToldAtMs, (std::vector<int64_t>{40, 46})) << "told when the tone starts";
}

}  // namespace
}  // namespace temiros
