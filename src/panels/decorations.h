// The screen frame and its pillars, the typed messages above the board and the banner curtain.
#pragma once

#include <string_view>

#include "game.h"

namespace temiros {

void DrawScreenFrame(Game& g);
void ErodeLeftPillar(Game& g, int k);
void TypeMessage(Game& g, std::string_view text, int delay);
void AnnounceMessage(Game& g, std::string_view text);
void LowerBanner(Game& g, int target, int movePause, int stepPause);
void RaiseBanner(Game& g, int target, int movePause, int stepPause);

}  // namespace temiros
