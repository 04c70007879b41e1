// How a run ends: a confirmed Esc in the first minute or later, the end of time with its last
// blow, Esc during the last blow; and a stop asked for from outside (SIGTERM, SIGHUP, SIGQUIT, a
// lost display) at each stage, which ends the run as a confirmed Esc would at that moment.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "frame/program_run.h"

namespace temiros {
namespace {

constexpr KeyWord kEsc = kEscKey;

enum class File { kNone, kEmpty, kLine };

struct Ending {
  const char* name;
  std::function<void(ProgramRun&)> script;  // keys and stops, beyond the requisites
  File file;
  int minutesInLine;  // field 7 of the line; 0 for "the time of game or one more"
  bool timeOver;      // the time-over screens and the last blow come
  bool finalScreen;   // the closing line is shown
};

void PrintTo(const Ending& e, std::ostream* os) { *os << e.name; }

// A stop at the first screen presented at or after a virtual time of the timed game.
void StopAtGameMs(ProgramRun& t, int64_t ms) {
  t.OnEveryScreen([&t, ms](const ScreenCells&, int64_t) {
    if (t.GameStartMs() >= 0 && t.GameMs() >= ms) t.m.RequestStop();
  });
}

void StopOnFirst(ProgramRun& t, const Landmark& l) {
  t.Track(l);
  t.OnEveryScreen([&t, &l](const ScreenCells&, int64_t) {
    if (t.WasShown(l)) t.m.RequestStop();
  });
}

const Ending kEndings[] = {
    {"EscInTheFirstMinute",
     [](ProgramRun& t) {
       t.CueGameMs(30000, kEsc);
       t.CueGameMs(30000, kEsc);
     },
     File::kEmpty, 0, false, false},
    {"EscAfterAMinuteAndAHalf",
     [](ProgramRun& t) {
       t.CueGameMs(2000, '0');
       t.CueGameMs(62000, '0');
       t.CueGameMs(90000, kEsc);
       t.CueGameMs(90000, kEsc);
       t.CueFinalScreen();
     },
     File::kLine, 1, false, true},
    {"TimeOverAfterAnEscNotConfirmed",
     [](ProgramRun& t) {
       t.CueGameMs(2000, '0');
       t.CueGameMs(30000, kEsc);
       t.CueGameMs(30000, kEnterKey);
       t.CueLastBlow('0');
       t.CueFinalScreen();
     },
     File::kLine, 0, true, true},
    {"EscInTheLastBlow",
     [](ProgramRun& t) {
       t.CueLastBlow(kEsc);
       t.CueLastBlow(kEsc);
       t.CueFinalScreen();
     },
     File::kLine, 0, true, true},
    {"StopOnTheOpeningScreen", [](ProgramRun& t) { StopOnFirst(t, kCurtainDown); }, File::kNone, 0,
     false, false},
    // Every key answers Esc once a stop is asked for, and Esc starts the requisites dialog
    // over: wherever the stop comes, the dialog must end all the same.
    {"StopAtTheSubjectField",
     [](ProgramRun& t) {
       static constexpr Landmark kSubjectLabel = {"subject", 19, 25, "Subject"};
       StopOnFirst(t, kSubjectLabel);
     },
     File::kNone, 0, false, false},
    {"StopAtTheNewFileNote",
     [](ProgramRun& t) {
       static constexpr Landmark kNewFile = {"newfile", 19, 44, "<== New File"};
       StopOnFirst(t, kNewFile);
     },
     File::kNone, 0, false, false},
    {"StopAtTheTimeField",
     [](ProgramRun& t) {
       static constexpr Landmark kTimeLabel = {"time", 20, 25, "Time of Game   min"};
       StopOnFirst(t, kTimeLabel);
     },
     File::kEmpty, 0, false, false},
    {"StopAtTheConfirmation",
     [](ProgramRun& t) {
       static constexpr Landmark kConfirmation = {"confirm", 21, 38, "Requisits OK ?"};
       StopOnFirst(t, kConfirmation);
     },
     File::kEmpty, 0, false, false},
    {"StopOnTheStartScreen", [](ProgramRun& t) { StopOnFirst(t, kPressAnyKey); }, File::kEmpty, 0,
     false, false},
    {"StopInTheFirstMinute",
     [](ProgramRun& t) {
       t.CueGameMs(2000, '0');
       t.CueStop([&t] { return t.GameMs() >= 30000; });
     },
     File::kEmpty, 0, false, false},
    {"StopAfterAMinuteAndAHalf",
     [](ProgramRun& t) {
       t.CueGameMs(2000, '0');
       t.CueGameMs(62000, '0');
       t.CueStop([&t] { return t.GameMs() >= 90000; });
     },
     File::kLine, 1, false, true},
    // The Esc box is up across the minute: the clock is not followed meanwhile, yet the minute
    // that has passed is not lost (it is counted in the line, without a record of its own).
    {"StopInTheEscBoxAcrossTheMinute",
     [](ProgramRun& t) {
       t.CueGameMs(2000, '0');
       t.CueGameMs(59500, kEsc);
       StopAtGameMs(t, 61000);
     },
     File::kLine, 1, false, true},
    // ... nor is the end of time that has passed: the run ends as the time-over ending does.
    {"StopInTheEscBoxAcrossTheEndOfTime",
     [](ProgramRun& t) {
       t.CueGameMs(2000, '0');
       t.CueGameMs(118500, kEsc);
       StopAtGameMs(t, 120500);
     },
     File::kLine, 3, true, true},
    {"StopInTheTimeOverScreens", [](ProgramRun& t) { StopOnFirst(t, kTimeIsOver); }, File::kLine, 0,
     true, true},
    {"StopInTheLastBlow", [](ProgramRun& t) { t.CueStop([&t] { return t.WasShown(kLastBlow); }); },
     File::kLine, 0, true, true},
};

class Endings : public ProgramRun, public ::testing::WithParamInterface<Ending> {};

TEST_P(Endings, EndTheRunAsTheyShould) {
  const Ending& e = GetParam();
  m.SetKeyboardFlags(kCapsLock);
  Track(kTimeIsOver);
  Track(kLastBlow);
  Track(kClosing);
  TypeRequisites("S07", 2);
  CueStartKey();
  e.script(*this);

  ASSERT_EQ(Run(), 0);

  EXPECT_EQ(WasShown(kTimeIsOver), e.timeOver);
  EXPECT_EQ(WasShown(kLastBlow), e.timeOver);
  EXPECT_EQ(WasShown(kClosing), e.finalScreen);
  EXPECT_EQ(m.KeyboardFlags(), kCapsLock);
  Screen untouched;
  EXPECT_EQ(g.screen.Compose(), untouched.Compose());

  switch (e.file) {
    case File::kNone:
      EXPECT_FALSE(std::filesystem::exists("S07.tr5"));
      break;
    case File::kEmpty:
      ASSERT_TRUE(std::filesystem::exists("S07.tr5"));
      EXPECT_EQ(FileBytes("S07.tr5"), "");
      break;
    case File::kLine: {
      const std::string line = FileBytes("S07.tr5");
      EXPECT_EQ(line, LineFromCounters());
      if (e.minutesInLine > 0) {
        EXPECT_EQ(line.rfind("0,S07_|_2->" + std::to_string(e.minutesInLine) + ";", 0), 0u) << line;
      } else {
        EXPECT_TRUE(line.rfind("0,S07_|_2->2;", 0) == 0 || line.rfind("0,S07_|_2->3;", 0) == 0)
            << line;
      }
      if (e.timeOver) {
        // The last record is the one the end of time wrote, numbered as field 7.
        EXPECT_NE(line.find("_" + std::to_string(g.pacing.minutesElapsed) + ";"), std::string::npos)
            << line;
        EXPECT_EQ(g.points.score, g.points.scoreAtTimeOver + g.points.lastBlowPoints);
      } else {
        // Left before the end: nothing of an end of time in the line.
        EXPECT_NE(line.find("=   0+  0_|"), std::string::npos) << line;
      }
      break;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Program, Endings, ::testing::ValuesIn(kEndings),
                         [](const ::testing::TestParamInfo<Ending>& info) {
                           return std::string(info.param.name);
                         });

// A stop writes exactly the line a confirmed Esc at the same moment writes: the same scripted
// game, once left with Esc and its confirmation, once stopped from outside, gives the same bytes
// (among them, a minute passed while the piece hovered gets no record either way).
struct EscTwin {
  const char* name;
  std::vector<int64_t> dropsMs;  // '0' at these times of the timed game
  int64_t leaveMs;               // Esc, or the stop, at this time
  const char* lineStart;         // how the line must begin; "" for an empty file
};

void PrintTo(const EscTwin& t, std::ostream* os) { *os << t.name; }

const EscTwin kEscTwins[] = {
    {"InTheFirstMinute", {2000}, 30000, ""},
    {"HoveringPastTheMinute", {2000}, 80000, "0,S07_|_2->1;  0+00;"},
    {"AfterTheMinutesRecord", {2000, 62000}, 90000, "0,S07_|_2->1;  2+00;"},
    {"WithADropOfTheUnloggedMinute", {2000, 62000, 75000}, 100000, "0,S07_|_2->1;  2+00;"},
};

// One run of a twin: Esc Esc, or a stop, at leaveMs. Returns the results file's bytes.
std::string LeaveTwin(const EscTwin& twin, bool stop) {
  struct Twin : ProgramRun {
    void TestBody() override {}
  } run;
  run.SetUp();
  run.TypeRequisites("S07", 2);
  run.CueStartKey();
  for (int64_t ms : twin.dropsMs) run.CueGameMs(ms, '0');
  if (stop) {
    run.CueStop([&run, &twin] { return run.GameMs() >= twin.leaveMs; });
  } else {
    run.CueGameMs(twin.leaveMs, kEsc);
    run.CueGameMs(twin.leaveMs, kEsc);
  }
  run.CueFinalScreen();
  EXPECT_EQ(run.Run(), 0);
  return std::filesystem::exists("S07.tr5") ? FileBytes("S07.tr5") : "(no file)";
}

class EscTwins : public ::testing::TestWithParam<EscTwin> {};

TEST_P(EscTwins, AStopWritesWhatAConfirmedEscWrites) {
  const EscTwin& twin = GetParam();
  const std::string byEsc = LeaveTwin(twin, false);
  const std::string byStop = LeaveTwin(twin, true);
  EXPECT_EQ(byStop, byEsc);
  if (std::string_view(twin.lineStart).empty()) {
    EXPECT_EQ(byEsc, "");
  } else {
    EXPECT_EQ(byEsc.rfind(twin.lineStart, 0), 0u) << byEsc;
    EXPECT_NE(byEsc.find("   0+  0_|"), std::string::npos) << byEsc;
  }
}

INSTANTIATE_TEST_SUITE_P(Program, EscTwins, ::testing::ValuesIn(kEscTwins),
                         [](const ::testing::TestParamInfo<EscTwin>& info) {
                           return std::string(info.param.name);
                         });

// The first minute's Esc ends the program at once: the pause after " KUU " and nothing more.
TEST_F(ProgramRun, EscInTheFirstMinuteEndsTheProgramAtOnce) {
  Track(kKuu);
  TypeRequisites("S07", 2);
  CueStartKey();
  int64_t confirmedMs = -1;
  CueGameMs(20000, kEscKey);
  CueGameMs(20000, kEscKey, [&] { confirmedMs = m.NowMs(); });
  ASSERT_EQ(Run(), 0);
  EXPECT_TRUE(WasShown(kKuu));
  ASSERT_GE(confirmedMs, 0);
  EXPECT_LT(m.NowMs() - confirmedMs, 1000);
  EXPECT_EQ(g.pacing.minutesElapsed, 0);
}

// On the final screen Enter, the blank and the arrows do nothing; "q" ends it as "Q" would, and
// only then does the curtain come down.
TEST_F(ProgramRun, FinalScreenWaitsForEscQOrX) {
  TypeRequisites("S07", 2);
  CueStartKey();
  CueLastBlow('0');
  CueFinalScreen(kEnterKey);
  Cue([] { return true; }, ' ');
  Cue([] { return true; }, kUpKey);
  bool curtainBeforeQ = true;
  Cue([] { return true; }, 'q', [&] { curtainBeforeQ = Shows(g.screen.Compose(), kCurtainDown); });
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(CuesLeft(), 0u);
  EXPECT_FALSE(curtainBeforeQ);
  EXPECT_TRUE(Shows(m.Presented(), kCurtainDown));
}

}  // namespace
}  // namespace temiros
