// A game whose result line is known, for the tests of lines that cannot be saved.
#pragma once

#include "game.h"

namespace temiros {

inline void PlayShortGame(Game& g) {
  g.results.subjectName = "S07";
  g.flow.gameMinutes = 2;
  g.pacing.minutesElapsed = 2;
  g.results.minuteLog = "_2;16,03,012_";
  g.results.totalDrops = 3;
  g.points.score = 12;
}

inline constexpr const char* kShortGameLine =
    "0,S07_|_2->2;  3+00;  12=   0+  0_|_2;16,03,012_\r\n";

}  // namespace temiros
