// The requisites dialog: the experimenter enters the subject and the time of game.
#pragma once

#include <string_view>

#include "game.h"

namespace temiros {

// The title in the frame of the requisites box.
inline constexpr std::string_view kRequisitesTitle = " REQUISITS of ZURI ";

// Runs the dialog in requisitesBox until the experimenter confirms. On return
// g.results.subjectName and g.flow.gameMinutes (2..9) are set and the subject's results file is
// open for appending. A stop asked for from outside ends the dialog early, possibly with neither
// set; the caller checks the machine's StopRequested.
void RequisitesDialog(Game& g);

}  // namespace temiros
