// A recorded game run again through the game itself, on a machine that gives it the answers
// its station gave (see record/replay_machine.h), in a folder of its own that stands for the
// one the game was played in.
#pragma once

#include <string>

#include "results/recorded_games.h"

namespace temiros::results {

struct Replayed {
  std::string line;      // the results line the game wrote, empty when it wrote none
  bool ranOut = false;   // the record ended before the game did, which was then stopped
  bool usedAll = false;  // every answer of the record was asked for
};

Replayed ReplayGame(const RecordedGame& game);

}  // namespace temiros::results
