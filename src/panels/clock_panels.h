// The big clock beside the play field, the LAST box, the announcement of the time of game and
// the countdown of the timed game.
#pragma once

#include <cstdint>

#include "game.h"

namespace temiros {

// Places the clock frame and the two digit panels and draws the LAST box with its K O L box.
void ArrangeClockPanels(Game& g);
// The colon between minutes and seconds, two dots of ch.
void DrawClockColon(Game& g, uint8_t ch);
// Flashes the time of game, then blinks "PressAnyKey" with a growing beep until a key comes;
// the key and any others waiting are taken from the buffer.
void AnnounceGameTime(Game& g);
// Shows the full time and starts the timed game (gameState 1) at the start of a clock second.
void StartClock(Game& g);
// Minutes and seconds in the current style, their areas cleared first.
void DrawClock(Game& g, int minutes, int seconds, int pause);
// Follows the clock while the game waits for a key: ends the time (gameState 2) or redraws
// when a new second has come.
void TickClock(Game& g);
// Shows the remaining time, switching to the bright style at full minutes and the last ten
// seconds.
void RedrawClock(Game& g);
// Flashes 0:00 and takes the seconds panel away.
void ShowTimeOverClock(Game& g);

}  // namespace temiros
